// Failure injection: the N-th call fails, throws or kills the process, other calls pass and are
// counted; injections also come as text (the form a test hands to the programs it runs).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "vex_control.h"

// Clears the injections before each test, so one test's injections and call counts do not reach
// the next.
class FailureInjection : public testing::Test {
 protected:
  void SetUp() override { vexctl::clearInjections(); }
};

TEST_F(FailureInjection, OnlyTheNthCallFails) {
  // With a count of 2, only the second call reports a failure, setting the status to -4. The third
  // call passes again, and all three calls are counted.
  vexctl::injectFailure("ProMdlLoad", 2, -4);
  int status = 0;
  EXPECT_FALSE(vexctl::injected("ProMdlLoad", &status));
  EXPECT_TRUE(vexctl::injected("ProMdlLoad", &status));
  EXPECT_EQ(status, -4);
  EXPECT_FALSE(vexctl::injected("ProMdlLoad", &status));
  EXPECT_EQ(vexctl::callCount("ProMdlLoad"), 3);
}

TEST_F(FailureInjection, ZeroMeansEveryCall) {
  // A count of 0 makes every call fail.
  vexctl::injectFailure("write", 0, 28);
  int status = 0;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(vexctl::injected("write", &status));
}

TEST_F(FailureInjection, ThrowsEitherKind) {
  // CString throws the text as a const char*, while StdException throws a std::runtime_error.
  vexctl::injectThrow("a", 1, vexctl::ThrowKind::CString, "boom");
  vexctl::injectThrow("b", 1, vexctl::ThrowKind::StdException, "bang");
  try {
    vexctl::injected("a", nullptr);
    FAIL() << "no throw";
  } catch (const char* text) {
    EXPECT_STREQ(text, "boom");
  }
  EXPECT_THROW(vexctl::injected("b", nullptr), std::runtime_error);
}

TEST_F(FailureInjection, KillEndsTheProcessAtTheCall) {
  // EXPECT_EXIT runs the block in a child process. The second call must kill it with SIGKILL, and
  // the stderr message proves the first call returned. Reaching `std::exit(0)` would fail the
  // test.
  EXPECT_EXIT(
      {
        vexctl::injectKill("ProPartTessellate", 2);
        vexctl::injected("ProPartTessellate", nullptr);
        std::fputs("first call passed\n", stderr);
        vexctl::injected("ProPartTessellate", nullptr);
        std::exit(0);
      },
      testing::KilledBySignal(SIGKILL), "first call passed");
}

TEST_F(FailureInjection, TextAddsEachEntry) {
  std::string error;
  ASSERT_TRUE(
      vexctl::injectionsLoad("ProMdlLoad:2:-4; a:1:throw;VXScene::serialize:0:throw-std", &error))
      << error;
  int status = 0;
  EXPECT_FALSE(vexctl::injected("ProMdlLoad", &status));
  EXPECT_TRUE(vexctl::injected("ProMdlLoad", &status));
  EXPECT_EQ(status, -4);
  EXPECT_THROW(vexctl::injected("a", nullptr), const char*);
  EXPECT_THROW(vexctl::injected("VXScene::serialize", nullptr), std::runtime_error);
}

// `name` names the test instance, `text` is the bad entry, and `reason` is a phrase the error must
// contain.
struct BadText {
  const char* name;
  const char* text;
  const char* reason;
};

class MalformedInjectionText : public testing::TestWithParam<BadText> {};

TEST_P(MalformedInjectionText, IsRefusedWholeWithTheEntryNamed) {
  vexctl::clearInjections();
  // A valid entry comes before the bad one. Because the whole text is refused, the valid entry is
  // not injected either: with a count of 1 it would have made the first call fail.
  std::string text = std::string("ProMdlLoad:1:-1;") + GetParam().text;
  std::string error;
  EXPECT_FALSE(vexctl::injectionsLoad(text, &error));
  EXPECT_NE(error.find(GetParam().text), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_FALSE(vexctl::injected("ProMdlLoad", nullptr));
}

// The last argument names each instance after its `name` field.
INSTANTIATE_TEST_SUITE_P(
    Entries, MalformedInjectionText,
    testing::Values(BadText{"NoFields", "ProMdlLoad", "CALL:N:WHAT"},
                    BadText{"NoCall", ":1:-1", "no call name"},
                    BadText{"NotANumber", "ProMdlLoad:x:-1", "count of calls"},
                    BadText{"Negative", "ProMdlLoad:-2:-1", "count of calls"},
                    BadText{"UnknownWhat", "ProMdlLoad:1:maybe", "neither a status"}),
    [](const testing::TestParamInfo<BadText>& info) { return info.param.name; });
