// The host's command line as the plug-in reads it at load: the headless switch (the whole
// argument, any case) and the input and output paths (any case of the prefix, quotes removed).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "HostEntry.h"

namespace {

// One row of the table: the argv passed to the scanner, and the switch state and the two paths it
// must report. An expected "" means the scanner must give an empty string, not a null pointer,
// because EXPECT_STREQ treats null and "" as different.
struct ArgumentCase {
  const char* name;
  std::vector<const char*> argv;
  bool headless;
  const char* input;
  const char* output;
};

// gtest calls this to print a parameter in test output; printing only the name keeps failure
// messages short instead of dumping the argv pointers.
void PrintTo(const ArgumentCase& c, std::ostream* os) {
  *os << c.name;
}

class HostArgumentScan : public testing::TestWithParam<ArgumentCase> {};

TEST_P(HostArgumentScan, FindsSwitchAndPaths) {
  const ArgumentCase& c = GetParam();
  std::vector<char*> argv;
  // The scanner takes a char** like main's argv, so the string literals are cast to that type; the
  // scanner must not write into them.
  for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
  // argc is the vector's size, so it counts a nullptr entry too. The NullEndsTheScan case
  // therefore shows that the scan stops at the first null even though argc reaches "+batchvdrw"
  // after it.
  HostArguments found = scanHostArguments(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(found.headless, c.headless);
  EXPECT_STREQ(found.inputPath, c.input);
  EXPECT_STREQ(found.outputPath, c.output);
}

// Each test is named after its case's name field, so names must be unique and made only of
// letters, digits and underscores. Traced cases: "+batchvdrwX" is not the switch because the whole
// argument must match it. A later "+input=b.prt" replaces "a.prt" while "x" stays as the output
// path. "+in" and "+output" lack the '=' of their prefixes, so they read nothing.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, HostArgumentScan,
    testing::Values(
        ArgumentCase{"Interactive", {"cadhost"}, false, "", ""},
        ArgumentCase{"SwitchInAnyCase", {"cadhost", "+BatchVDRW"}, true, "", ""},
        ArgumentCase{"SwitchWithMoreIsNotTheSwitch", {"cadhost", "+batchvdrwX"}, false, "", ""},
        ArgumentCase{"QuotedInputKeepsItsCase",
                     {"cadhost", "+batchvdrw", "+INPUT=\"C:\\A b\\Box.PRT\""},
                     true,
                     "C:\\A b\\Box.PRT",
                     ""},
        ArgumentCase{"OutputPath", {"cadhost", "+Output=C:\\out\\Box"}, false, "", "C:\\out\\Box"},
        ArgumentCase{
            "PrefixAloneGivesEmptyPath", {"cadhost", "+input=", "+output="}, false, "", ""},
        ArgumentCase{"LaterOccurrenceWins",
                     {"cadhost", "+input=a.prt", "+output=x", "+input=b.prt"},
                     false,
                     "b.prt",
                     "x"},
        ArgumentCase{
            "ShortArgumentsReadNothing", {"cadhost", "+", "+in", "", "+output"}, false, "", ""},
        ArgumentCase{"NullEndsTheScan", {"cadhost", nullptr, "+batchvdrw"}, false, "", ""}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

}  // namespace
