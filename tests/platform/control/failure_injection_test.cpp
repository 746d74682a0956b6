// Failure injection: the N-th call fails or throws, other calls pass and are counted.
#include <gtest/gtest.h>

#include <stdexcept>

#include "vex_control.h"

class FailureInjection : public testing::Test {
 protected:
  void SetUp() override { vexctl::clearInjections(); }
};

TEST_F(FailureInjection, OnlyTheNthCallFails) {
  vexctl::injectFailure("ProMdlLoad", 2, -4);
  int status = 0;
  EXPECT_FALSE(vexctl::injected("ProMdlLoad", &status));
  EXPECT_TRUE(vexctl::injected("ProMdlLoad", &status));
  EXPECT_EQ(status, -4);
  EXPECT_FALSE(vexctl::injected("ProMdlLoad", &status));
  EXPECT_EQ(vexctl::callCount("ProMdlLoad"), 3);
}

TEST_F(FailureInjection, ZeroMeansEveryCall) {
  vexctl::injectFailure("write", 0, 28);
  int status = 0;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(vexctl::injected("write", &status));
}

TEST_F(FailureInjection, ThrowsEitherKind) {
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
