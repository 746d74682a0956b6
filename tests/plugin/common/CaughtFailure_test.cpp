// A failure caught where it must stop is logged with the place and what was thrown, whatever
// was thrown.
#include "CaughtFailure.h"

#include <gtest/gtest.h>
#include <vexcore/Logger.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One way to throw something, with the single log line that must result.
struct ThrownCase {
  const char* name;
  std::function<void()> raise;
  const char* line;
};

std::ostream& operator<<(std::ostream& out, const ThrownCase& c) {
  return out << c.name;
}

class CaughtFailure : public testing::TestWithParam<ThrownCase> {};

TEST_P(CaughtFailure, IsLoggedWithWhatWasThrown) {
  Logger::clearRecords();
  try {
    GetParam().raise();
  } catch (...) {
    // logCaughtFailure gets only the place; what was thrown it takes from the exception being
    // handled, so it is called inside the catch block.
    logCaughtFailure("Place");
  }
  // Exactly one line in the "default" log, and it must match the expected text.
  EXPECT_EQ(Logger::texts("default"), std::vector<std::string>{GetParam().line});
}

// Three kinds: a std::exception gives its what() text, a thrown C string is used as it is, and
// anything else becomes "an exception".
INSTANTIATE_TEST_SUITE_P(
    Thrown, CaughtFailure,
    testing::Values(ThrownCase{"StdException", [] { throw std::runtime_error("disk gone"); },
                               "Place: disk gone (not passed on)"},
                    ThrownCase{"Text", [] { throw "no window"; },
                               "Place: no window (not passed on)"},
                    ThrownCase{"Other", [] { throw 42; }, "Place: an exception (not passed on)"}),
    [](const testing::TestParamInfo<ThrownCase>& info) { return info.param.name; });

}  // namespace
