// The build's rules for test programs: a program whose sources are missing or whose library has
// been renamed stops the configure with a sentence naming it, instead of dropping out of the
// build or reaching the linker. Each case configures tests/cmake/test_program_project.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

struct RuleCase {
  const char* name;
  const char* projectCase;  // VEX_CASE of the project
  bool configures;
  const char* said;  // what the configure's standard error names ("" when it configures)
};

void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

class TestProgramRule : public testing::TestWithParam<RuleCase> {};

TEST_P(TestProgramRule, ConfiguresOnlyWhenTheProgramIsWhole) {
  const RuleCase& c = GetParam();
  const fs::path dir = vextest::makeDir(c.name);
  const int code = vextest::runProgram(
      {VEX_CMAKE_COMMAND, "-S", TEST_PROGRAM_PROJECT, "-B", (dir / "build").string(), "-G",
       VEX_CMAKE_GENERATOR, "-DVEX_TREE=" + vextest::sourceDir().string(),
       std::string("-DVEX_CASE=") + c.projectCase},
      dir / "out.txt", dir / "err.txt");
  const std::string err = vextest::readFile(dir / "err.txt");
  ASSERT_NE(code, -1) << "cmake could not be started";
  if (c.configures) {
    EXPECT_EQ(code, 0) << err;
    return;
  }
  EXPECT_NE(code, 0);
  EXPECT_NE(err.find(c.said), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TestProgramRule,
    testing::Values(RuleCase{"Whole", "whole", true, ""},
                    RuleCase{"NoSources", "no-sources", false,
                             "test program area_test has no sources"},
                    RuleCase{"RenamedLibrary", "renamed-library", false,
                             "area_test links renamed_library, which is no target of this build"},
                    RuleCase{"RenamedLibraryLinkedLater", "renamed-library-linked-later", false,
                             "area_test links renamed_library, which is no target of this build"}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

}  // namespace
