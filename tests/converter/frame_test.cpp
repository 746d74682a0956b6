// The converter's frame and view without a conversion: the splash while the control is hidden,
// the grey background, mouse input passed through, and File > Close.
#include <afxwin.h>
#include <gtest/gtest.h>

#include "CFlintorApp.h"
#include "CFlintorView.h"
#include "CMainFrame.h"
#include "Resource.h"
#include "converter_support.h"

namespace {

using convertertest::ConverterTest;

// Each test starts from a frame whose view exists and whose control was created. TearDown closes
// the main window only if a test left it open, then ends the application.
class Frame : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    start(app, true);
    frame = static_cast<CMainFrame*>(app.GetMainWnd());
    view = frame->getView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->m_bControlCreated);
  }
  void TearDown() override {
    if (app.GetMainWnd()) SendMessageA(app.GetMainWnd()->m_hWnd, WM_CLOSE, 0, 0);
    app.ExitInstance();
    ConverterTest::TearDown();
  }
  // Keeps only the "draw " lines of the UI record, so that other recorded events leave the
  // comparisons alone.
  static std::vector<std::string> drawn() {
    std::vector<std::string> lines;
    for (const auto& line : vexctl::uiRecorded())
      if (line.rfind("draw ", 0) == 0) lines.push_back(line);
    return lines;
  }
  CFlintorApp app;
  CMainFrame* frame = nullptr;
  CFlintorView* view = nullptr;
};

// The view is 1000 by 600 and the splash is drawn at 127,97 with size 746 by 406. (1000-746)/2 =
// 127 and (600-406)/2 = 97, so the splash is centred. The record is cleared after MoveWindow, so
// only the drawing caused by the move and the erase is compared; the grey fill covers the whole
// client area.
TEST_F(Frame, SplashIsDrawnCentredAndTheBackgroundGreyWhileTheControlIsHidden) {
  view->MoveWindow(0, 0, 1000, 600);
  vexctl::uiRecordClear();
  view->SendMessage(WM_MOVE, 0, 0);
  view->SendMessage(WM_ERASEBKGND, 0, 0);
  std::vector<std::string> expected{
      "draw BitBlt 127 97 746 406 rop " + std::to_string(SRCCOPY),
      "draw FillSolidRect 0 0 1000 600 color " + std::to_string(RGB(192, 192, 192))};
  EXPECT_EQ(drawn(), expected);
}

// Once the control is shown, the erase still reports TRUE, as if done, but draws nothing. The
// paint also draws no splash over the control.
TEST_F(Frame, ShownControlIsNeitherErasedNorCoveredBySplash) {
  view->m_bControlShown = 1;
  vexctl::uiRecordClear();
  EXPECT_EQ(view->SendMessage(WM_ERASEBKGND, 0, 0), TRUE);
  view->SendMessage(WM_PAINT, 0, 0);
  EXPECT_TRUE(drawn().empty());
}

// HTTRANSPARENT sends mouse input on to the window beneath the view instead of keeping it.
TEST_F(Frame, MouseInputPassesThroughTheView) {
  EXPECT_EQ(view->SendMessage(WM_NCHITTEST, 0, 0), HTTRANSPARENT);
}

// File > Close closes the control's file, hides it and unticks "Display sheet" in the nested
// popup; a control that refuses to close changes nothing and ends nothing.
TEST_F(Frame, FileCloseClosesTheViewerFileAndSwallowsARefusal) {
  // Submenu 1 holds the "Display sheet" item. It is ticked first so that the close can be seen to
  // untick it.
  CMenu* view_menu = frame->GetMenu()->GetSubMenu(1);
  ASSERT_NE(view_menu, nullptr);
  view_menu->CheckMenuItem(ID_VIEW_DISPLAY_SHEET, MF_BYCOMMAND | MF_CHECKED);
  view->m_bControlShown = 1;
  frame->m_strCurrentFile = "x.vPRT";
  frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE_VIEWER_FILE, 0);
  EXPECT_EQ(controlLog(), std::vector<std::string>{"close \"\""});
  EXPECT_EQ(view->m_bControlShown, 0);
  EXPECT_TRUE(frame->m_strCurrentFile.IsEmpty());
  EXPECT_EQ(view_menu->GetMenuState(ID_VIEW_DISPLAY_SHEET, MF_BYCOMMAND), UINT(MF_UNCHECKED));

  // Going by the uses in these tests, a count of 0 makes every close fail from now on, here with
  // status 5. The same close command must then leave the file name, the tick and the main window
  // as they were.
  vexctl::injectFailure("ViewerControl.close", 0, 5);
  view_menu->CheckMenuItem(ID_VIEW_DISPLAY_SHEET, MF_BYCOMMAND | MF_CHECKED);
  frame->m_strCurrentFile = "x.vPRT";
  frame->SendMessage(WM_COMMAND, ID_FILE_CLOSE_VIEWER_FILE, 0);
  EXPECT_EQ(frame->m_strCurrentFile, "x.vPRT");
  EXPECT_EQ(view_menu->GetMenuState(ID_VIEW_DISPLAY_SHEET, MF_BYCOMMAND), UINT(MF_CHECKED));
  EXPECT_EQ(app.GetMainWnd(), frame);
}

}  // namespace
