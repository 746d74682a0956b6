// The numbers the entries turn a publish result into: the host's command results and the exit
// codes of the headless saves, which callers outside the plug-in read.
#include <gtest/gtest.h>

#include "PublishResult.h"

namespace {

struct ResultCase {
  const char* name;
  PublishResult result;
  int exitCode;
  int commandResult;
};

class ResultNumbers : public testing::TestWithParam<ResultCase> {};

TEST_P(ResultNumbers, AreTheOnesCallersRead) {
  EXPECT_EQ(exitCodeOf(GetParam().result), GetParam().exitCode);
  EXPECT_EQ(commandResultOf(GetParam().result), GetParam().commandResult);
}

INSTANTIATE_TEST_SUITE_P(
    Results, ResultNumbers,
    testing::Values(ResultCase{"Written", PublishResult::kWritten, 0, 0},
                    ResultCase{"NotWritten", PublishResult::kNotWritten, 1, 0},
                    ResultCase{"NoVersionStamp", PublishResult::kNoVersionStamp, 2, 0},
                    ResultCase{"BadArguments", PublishResult::kBadArguments, 3, 0},
                    ResultCase{"PasswordRefused", PublishResult::kPasswordRefused, 7, 0},
                    ResultCase{"NotRun", PublishResult::kNotRun, 1, -1},
                    ResultCase{"Abandoned", PublishResult::kAbandoned, 1, 1},
                    ResultCase{"ThrewText", PublishResult::kThrewText, 1, 1},
                    ResultCase{"ThrewOther", PublishResult::kThrewOther, 1, 2}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.name); });

}  // namespace
