// What the option readers tell the user about texts they ignore or read otherwise than written:
// the exact lines, so that a slip of the keyboard is named and the publish still goes on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "OptionWarnings.h"

namespace {

// The arguments go to the scanner exactly as listed; the lines are the exact warnings expected, in
// order.
struct WarningCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> lines;
};

void PrintTo(const WarningCase& c, std::ostream* os) {
  *os << c.name;
}

// Converts each ProEString through GetString so whole lists compare with EXPECT_EQ and print on a
// mismatch.
std::vector<std::string> texts(const std::vector<ProEString>& lines) {
  std::vector<std::string> out;
  for (const ProEString& line : lines) out.emplace_back(line.GetString());
  return out;
}

class HeadlessWarnings : public testing::TestWithParam<WarningCase> {};

TEST_P(HeadlessWarnings, NameEachTextReadOtherwise) {
  const WarningCase& c = GetParam();
  // A mutable copy is needed because argv needs char*; the pointers point into this copy, so it
  // must outlive argv.
  std::vector<std::string> arguments = c.arguments;
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  EXPECT_EQ(texts(headlessArgumentWarnings(static_cast<int>(argv.size()), argv.data())), c.lines);
}

// Traced cases: "+MASS", "+tessellation= -0", "+stampalignment=+3", and arguments not starting
// with a single '+' produce no line. A slip such as "+Masss" names the nearest option, while "+x"
// is too far and is ignored. A quality that is not a number uses 25, but "12mm" uses its leading
// 12 and still warns. Qualities of 150 and -5 are clamped to 100 and 0, and 99999999999 is
// reported as no whole number with 100 used. An output ending in ".ZIP" gets the package warning.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, HeadlessWarnings,
    testing::Values(
        WarningCase{"OptionsAsWrittenSayNothing",
                    {"+batchvdrw", "+input=a.prt", "+output=o/a", "+MASS", "-aspectratio",
                     "+tessellation=60", "+tessellation= -0", "+stampalignment=+3", "--host-own",
                     "plain"},
                    {}},
        WarningCase{"SlipNamesTheNearestOption",
                    {"+Masss", "+Datum", "+ouput=o/a", "+batchvdr"},
                    {"+Masss is no option; did you mean +Mass?",
                     "+Datum is no option; did you mean +Datums?",
                     "+ouput=o/a is no option; did you mean +output=?",
                     "+batchvdr is no option; did you mean +batchvdrw?"}},
        WarningCase{"FarFromAnyOptionIsIgnored", {"+x", "+Colours"},
                    {"+x is no option; ignored", "+Colours is no option; ignored"}},
        WarningCase{"QualityNotANumberUsesTheDefault",
                    {"+tessellation=abc", "+tessellation", "+tessellation=12mm"},
                    {"+tessellation=abc: 'abc' is no whole number; quality 25 used",
                     "+tessellation: '' is no whole number; quality 25 used",
                     "+tessellation=12mm: '12mm' is no whole number; quality 12 used"}},
        WarningCase{"QualityOutsideItsRangeIsKeptToIt",
                    {"+tessellation=150", "+tessellation=-5", "+tessellation=99999999999"},
                    {"+tessellation=150: the quality goes from 0 to 100; 100 used",
                     "+tessellation=-5: the quality goes from 0 to 100; 0 used",
                     "+tessellation=99999999999: '99999999999' is no whole number; quality 100 "
                     "used"}},
        WarningCase{"StampAlignmentNotANumberOrNegative",
                    {"+stampalignment=left", "+stampalignment=-2"},
                    {"+stampalignment=left: 'left' is no whole number; stamp alignment 0 used",
                     "+stampalignment=-2: the stamp alignment is 0 or more; 0 used"}},
        WarningCase{"OutputAskingForAPackage",
                    {"+output=o/a.ZIP"},
                    {"+output=o/a.ZIP: a publish without a user writes a viewer file (its type's "
                     "extension is added), not a package"}},
        WarningCase{"StampWithoutImage",
                    {"+Stamp"},
                    {"+Stamp: no stamp image is given (+stampfile=FILE); the file is published "
                     "without a stamp"}},
        WarningCase{"StampImageMissing",
                    {"+Stamp", "+stampfile=/nonexistent/logo.png"},
                    {"+Stamp: the stamp image /nonexistent/logo.png does not exist; the file is "
                     "published without a stamp"}}),
    [](const testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

// One argument name and its value as given to the J-Link reader, plus the exact warnings expected.
struct JlinkWarningCase {
  const char* name;
  const char* argument;
  const char* value;
  std::vector<std::string> lines;
};

void PrintTo(const JlinkWarningCase& c, std::ostream* os) {
  *os << c.name;
}

class JlinkWarnings : public testing::TestWithParam<JlinkWarningCase> {};

// This reader takes a name and value pair instead of an argv, so its warnings start with
// "name=value" when the value is at fault.
TEST_P(JlinkWarnings, NameEachArgumentReadOtherwise) {
  const JlinkWarningCase& c = GetParam();
  EXPECT_EQ(texts(jlinkArgumentWarnings(c.argument, c.value)), c.lines);
}

// "outputfile" is refused and "outputFile" is suggested, yet "Tessellation" is accepted and only
// its value is warned about. A number is read from the value as on the command line, so "fine"
// without the "+tessellation=" part yields an empty number text. An output ending in ".exe" also
// gets the package warning.
INSTANTIATE_TEST_SUITE_P(
    Jlink, JlinkWarnings,
    testing::Values(
        JlinkWarningCase{"PathAsWritten", "inputFile", "a.prt", {}},
        JlinkWarningCase{"OptionAsWritten", "mass", "+Mass", {}},
        JlinkWarningCase{"Slip", "Masss", "+Mass", {"Masss is no option; did you mean Mass?"}},
        JlinkWarningCase{
            "PathNameInAnotherCase", "outputfile", "o/a", {"outputfile is no option; did you mean outputFile?"}},
        // A value is read as on the command line: the number after the name and a separator.
        JlinkWarningCase{"QualityAsWritten", "tessellation", "+tessellation=40", {}},
        JlinkWarningCase{"StampAlignmentAsWritten", "stampalignment", "+stampalignment=4", {}},
        JlinkWarningCase{
            "QualityNotANumber",
            "tessellation",
            "+tessellation=fine",
            {"tessellation=+tessellation=fine: 'fine' is no whole number; quality 25 used"}},
        JlinkWarningCase{"QualityWithoutTheCommandLineName",
                         "tessellation",
                         "fine",
                         {"tessellation=fine: '' is no whole number; quality 25 used"}},
        JlinkWarningCase{"QualityAboveItsRange",
                         "Tessellation",
                         "+tessellation=150",
                         {"Tessellation=+tessellation=150: the quality goes from 0 to 100; 100 "
                          "used"}},
        JlinkWarningCase{"OutputAskingForAPackage",
                         "outputFile",
                         "o/a.exe",
                         {"outputFile=o/a.exe: a publish without a user writes a viewer file "
                          "(its type's extension is added), not a package"}}),
    [](const testing::TestParamInfo<JlinkWarningCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
