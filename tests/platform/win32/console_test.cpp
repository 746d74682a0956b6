// Ctrl-C as the console control handlers see it: on a thread of their own, newest first, while
// the interrupted thread waits; a handler that takes the event lets the program go on.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <thread>
#include <vector>

#include "windows.h"

namespace {

std::vector<int> called;
std::thread::id calledOn;

BOOL WINAPI passesOn(DWORD event) {
  called.push_back(1);
  return FALSE;
}

BOOL WINAPI takesIt(DWORD event) {
  called.push_back(event == CTRL_C_EVENT ? 2 : -2);
  calledOn = std::this_thread::get_id();
  return TRUE;
}

TEST(ConsoleCtrlHandler, NewestFirstOnAThreadOfTheirOwnUntilOneTakesIt) {
  ASSERT_TRUE(SetConsoleCtrlHandler(passesOn, TRUE));
  ASSERT_TRUE(SetConsoleCtrlHandler(takesIt, TRUE));
  raise(SIGINT);
  // The program goes on only once the handlers are done.
  EXPECT_EQ(called, (std::vector<int>{2}));
  EXPECT_NE(calledOn, std::this_thread::get_id());
  EXPECT_TRUE(SetConsoleCtrlHandler(takesIt, FALSE));
  EXPECT_FALSE(SetConsoleCtrlHandler(takesIt, FALSE));
  EXPECT_TRUE(SetConsoleCtrlHandler(passesOn, FALSE));
}

TEST(ConsoleCtrlHandlerDeathTest, NoHandlerTakingItEndsTheProgramAsInterrupted) {
  // A fresh process: the dispatching thread does not survive a fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetConsoleCtrlHandler(passesOn, TRUE);
        raise(SIGINT);
      },
      testing::KilledBySignal(SIGINT), "");
}

}  // namespace
