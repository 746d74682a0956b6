// The main frame's placement in the profile: restored when the frame is activated, stored when
// it is destroyed, through the hiding in between; rectangles as four numbers.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <vexwin/window_table.h>

#include "CFlintorApp.h"
#include "CPersistFrameImpl.h"
#include "converter_support.h"

namespace {

using convertertest::ConverterTest;

// One row: the stored profile values (a null rectangle is not written at all), followed by the
// expected show command, the placement flags, the normal rectangle, and the three values stored
// back.
struct PlacementCase {
  const char* name;
  const char* rectangle;  // stored text (null: none)
  int iconized;
  int maximized;
  // expected
  int showCommand;
  UINT flags;
  RECT normal;
  const char* savedRectangle;
  int savedIconized;
  int savedMaximized;
};

class Placements : public ConverterTest, public testing::WithParamInterface<PlacementCase> {};

// The profile is written before the frame exists. The frame's own rectangle, 10,20,810,620, is
// what stays when the stored text is rejected.
TEST_P(Placements, AreRestoredAndStoredAgainThroughTheHiddenRun) {
  const PlacementCase& c = GetParam();
  CFlintorApp app;
  app.m_pszAppName = strdup("VexWrap");
  app.SetRegistryKey("Zarvonic Applications");
  if (c.rectangle) app.WriteProfileString("Main Frame", "Rectangle", c.rectangle);
  app.WriteProfileInt("Main Frame", "Iconized", c.iconized);
  app.WriteProfileInt("Main Frame", "Maximized", c.maximized);

  // Created with new because an MFC CFrameWnd deletes itself once its window is destroyed, which
  // happens at the end of the test.
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 20, 810, 620),
                            nullptr, 0));
  CPersistFrameImpl placement(frame, "Main Frame");
  // Reads the profile, sets the window's placement and chooses the show command kept in
  // m_nShowCmd. The window is not shown here.
  placement.loadPlacement();
  EXPECT_EQ(placement.m_nShowCmd, c.showCommand);
  vexwin::WindowState state;
  ASSERT_TRUE(vexwin::windowState(frame->m_hWnd, &state));
  EXPECT_EQ(state.placement.flags, c.flags);
  EXPECT_EQ(state.placement.rcNormalPosition.left, c.normal.left);
  EXPECT_EQ(state.placement.rcNormalPosition.top, c.normal.top);
  EXPECT_EQ(state.placement.rcNormalPosition.right, c.normal.right);
  EXPECT_EQ(state.placement.rcNormalPosition.bottom, c.normal.bottom);

  // The frame is shown as restored and then hidden before saving. The stored values must therefore
  // come from the placement, not from the hidden window; a minimised row still stores Iconized 1.
  frame->ShowWindow(c.showCommand);
  frame->ShowWindow(SW_HIDE);  // the converter hides its frame before it works
  placement.savePlacement();
  // Each number is written with at least four characters, zero-padded after any sign: 10 becomes
  // "0010", -1 becomes "-001", and -1920 stays "-1920".
  EXPECT_STREQ(app.GetProfileString("Main Frame", "Rectangle"), c.savedRectangle);
  EXPECT_EQ(int(app.GetProfileInt("Main Frame", "Iconized", -1)), c.savedIconized);
  EXPECT_EQ(int(app.GetProfileInt("Main Frame", "Maximized", -1)), c.savedMaximized);
  frame->DestroyWindow();
}

// A stored Maximized gives WPF_RESTORETOMAXIMIZED, and any other row gives WPF_SETMINPOSITION. A
// stored Iconized gives SW_SHOWMINNOACTIVE. Three kinds of text are rejected and keep
// 10,20,810,620, which is stored back as "0010 0020 0810 0620": an empty string, only two numbers,
// and four numbers followed by more text.
INSTANTIATE_TEST_SUITE_P(
    Rows, Placements,
    testing::Values(
        PlacementCase{"Normal", "0100 0050 0900 0650", 0, 0, SW_SHOWNORMAL, WPF_SETMINPOSITION,
                      {100, 50, 900, 650}, "0100 0050 0900 0650", 0, 0},
        PlacementCase{"Maximised", "0100 0050 0900 0650", 0, 1, SW_SHOWMAXIMIZED,
                      WPF_RESTORETOMAXIMIZED, {100, 50, 900, 650}, "0100 0050 0900 0650", 0, 1},
        // Flags that are not 0 store "Maximized" with a minimised window, as the frame always did.
        PlacementCase{"Minimised", "0100 0050 0900 0650", 1, 0, SW_SHOWMINNOACTIVE,
                      WPF_SETMINPOSITION, {100, 50, 900, 650}, "0100 0050 0900 0650", 1, 1},
        PlacementCase{"MinimisedFromMaximised", "0100 0050 0900 0650", 1, 1, SW_SHOWMINNOACTIVE,
                      WPF_RESTORETOMAXIMIZED, {100, 50, 900, 650}, "0100 0050 0900 0650", 1, 1},
        PlacementCase{"SmallestAndLargestFourDigitNumbers", "-999 -999 9999 9999", 0, 0,
                      SW_SHOWNORMAL, WPF_SETMINPOSITION, {-999, -999, 9999, 9999},
                      "-999 -999 9999 9999", 0, 0},
        PlacementCase{"LeftHandMonitor", "-1920 0000 -001 1080", 0, 0, SW_SHOWNORMAL,
                      WPF_SETMINPOSITION, {-1920, 0, -1, 1080}, "-1920 0000 -001 1080", 0, 0},
        PlacementCase{"EmptyRectangleKeepsTheWindows", "", 0, 0, SW_SHOWNORMAL,
                      WPF_SETMINPOSITION, {10, 20, 810, 620}, "0010 0020 0810 0620", 0, 0},
        PlacementCase{"ShortRectangleKeepsTheWindows", "12 34", 0, 0, SW_SHOWNORMAL,
                      WPF_SETMINPOSITION, {10, 20, 810, 620}, "0010 0020 0810 0620", 0, 0},
        PlacementCase{"TextIsNoRectangle", "0100 0050 0900 0650 x", 0, 0, SW_SHOWNORMAL,
                      WPF_SETMINPOSITION, {10, 20, 810, 620}, "0010 0020 0810 0620", 0, 0}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
