// Screenless windows: the state a placement reports after each show command, kept through
// hiding, as Windows keeps it (a hidden maximised window is restored maximised).
#include <gtest/gtest.h>
#include <vexwin/window_table.h>
#include <windows.h>

namespace {

// command is passed to ShowWindow. reported is the showCmd GetWindowPlacement must give right
// after it and again after SW_HIDE.
struct ShowCase {
  int command;
  UINT reported;
};

class PlacementState : public testing::TestWithParam<ShowCase> {};

TEST_P(PlacementState, FollowsTheShowCommandAndSurvivesHiding) {
  HWND window = vexwin::createWindow(nullptr);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_TRUE(GetWindowPlacement(window, &placement));
  EXPECT_EQ(placement.showCmd, UINT(SW_SHOWNORMAL));  // a new window is in its normal state
  ShowWindow(window, GetParam().command);
  ASSERT_TRUE(GetWindowPlacement(window, &placement));
  EXPECT_EQ(placement.showCmd, GetParam().reported);
  // Hiding changes visibility only; the state reported before it stays.
  ShowWindow(window, SW_HIDE);
  ASSERT_TRUE(GetWindowPlacement(window, &placement));
  EXPECT_EQ(placement.showCmd, GetParam().reported);
  EXPECT_FALSE(IsWindowVisible(window));
  DestroyWindow(window);
}

// SW_SHOW and SW_RESTORE report SW_SHOWNORMAL. SW_SHOWMINNOACTIVE and SW_MINIMIZE report
// SW_SHOWMINIMIZED.
INSTANTIATE_TEST_SUITE_P(
    Commands, PlacementState,
    testing::Values(ShowCase{SW_SHOWNORMAL, SW_SHOWNORMAL}, ShowCase{SW_SHOW, SW_SHOWNORMAL},
                    ShowCase{SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED},
                    ShowCase{SW_SHOWMINIMIZED, SW_SHOWMINIMIZED},
                    ShowCase{SW_SHOWMINNOACTIVE, SW_SHOWMINIMIZED},
                    ShowCase{SW_MINIMIZE, SW_SHOWMINIMIZED}, ShowCase{SW_RESTORE, SW_SHOWNORMAL}));

TEST(PlacementState, SetPlacementMinimisedReportsMinimisedWithItsFlags) {
  HWND window = vexwin::createWindow(nullptr);
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  // Set as the non-activating minimise, this reads back as plain SW_SHOWMINIMIZED, while flags and
  // the normal rectangle come back as given.
  placement.showCmd = SW_SHOWMINNOACTIVE;
  placement.flags = WPF_RESTORETOMAXIMIZED;
  // The fields are left, top, right and bottom, so right is 3.
  placement.rcNormalPosition = {1, 2, 3, 4};
  ASSERT_TRUE(SetWindowPlacement(window, &placement));
  WINDOWPLACEMENT read{};
  ASSERT_TRUE(GetWindowPlacement(window, &read));
  EXPECT_EQ(read.showCmd, UINT(SW_SHOWMINIMIZED));
  EXPECT_EQ(read.flags, UINT(WPF_RESTORETOMAXIMIZED));
  EXPECT_EQ(read.rcNormalPosition.right, 3);
  DestroyWindow(window);
}

}  // namespace
