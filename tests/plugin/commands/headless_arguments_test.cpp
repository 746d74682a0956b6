// The option arguments of a headless start and of a J-Link call, the quality a record asks for,
// and the model type of a file name.
#include <ProToolkitDll.h>
#include <ProValue.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "BatchArguments.h"
#include "HeadlessModels.h"
#include "JlinkEntry.h"
#include "SaveVextra.h"

namespace {

// The record as the command line leaves it, with the fields a case changes.
struct Expected {
  // Defaults for a record with no matching switch. Every export flag is 0, while bomTopLevelOnly,
  // maintainAspectRatio, doNotResize and useDefaultQuality are 1. A case that changes nothing
  // expects exactly these values.
  int measure = 0, exportSTL = 0, exportShaded = 0, exportHidden = 0, exportConfigs = 0;
  int stamp = 0, exportDatums = 0, datumsWithNode = 0, exportMass = 0, exportBOM = 0;
  int bomTopLevelOnly = 1, exportAsPart = 0, maintainAspectRatio = 1, doNotResize = 1;
  int useDefaultQuality = 1;
  double quality = -1.0;  // the caller's value
  int stampAlignment = 0;
  const char* stampFile = nullptr;
};

// version and saveType are checked against fixed values in every case, because the parse and the
// J-Link entry must both leave version 300 and saveType 0. The ASSERT_NE returns before
// EXPECT_STREQ, so a null stampFile is never compared as text.
void expectRecord(const PublishOptions& o, const Expected& e) {
  EXPECT_EQ(o.version, 300);
  EXPECT_EQ(o.saveType, 0);
  EXPECT_EQ(o.measure, e.measure);
  EXPECT_EQ(o.exportSTL, e.exportSTL);
  EXPECT_EQ(o.exportShaded, e.exportShaded);
  EXPECT_EQ(o.exportHidden, e.exportHidden);
  EXPECT_EQ(o.exportConfigs, e.exportConfigs);
  EXPECT_EQ(o.stamp, e.stamp);
  EXPECT_EQ(o.exportDatums, e.exportDatums);
  EXPECT_EQ(o.datumsWithNode, e.datumsWithNode);
  EXPECT_EQ(o.exportMass, e.exportMass);
  EXPECT_EQ(o.exportBOM, e.exportBOM);
  EXPECT_EQ(o.bomTopLevelOnly, e.bomTopLevelOnly);
  EXPECT_EQ(o.exportAsPart, e.exportAsPart);
  EXPECT_EQ(o.maintainAspectRatio, e.maintainAspectRatio);
  EXPECT_EQ(o.doNotResize, e.doNotResize);
  EXPECT_EQ(o.useDefaultQuality, e.useDefaultQuality);
  EXPECT_DOUBLE_EQ(o.quality, e.quality);
  EXPECT_EQ(o.stampAlignment, e.stampAlignment);
  if (e.stampFile) {
    ASSERT_NE(o.stampFile, nullptr);
    EXPECT_STREQ(o.stampFile, e.stampFile);
  } else {
    EXPECT_EQ(o.stampFile, nullptr);
  }
}

// One parameterized case: the name printed for it, the arguments that follow the two fixed ones,
// and the record they must produce.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  Expected expected;
};

// googletest prints a failing parameter with this overload, so a failure shows the case's name
// rather than the struct's bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.name;
}

// Starts from the default Expected and applies change. A captureless lambda converts to this
// function pointer, which lets each case list only the fields it alters.
Expected with(void (*change)(Expected&)) {
  Expected e;
  change(e);
  return e;
}

class CommandLineOptions : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineOptions, SetTheRecord) {
  const CommandLineCase& c = GetParam();
  // Each argument in its own exact-size buffer, so that reading past its end is caught.
  std::vector<std::vector<char>> texts;
  // The parse also reads argv[0], as the walk test below shows. This program name and this first
  // switch are therefore read too, and a case with Expected{} proves that neither one changes the
  // record.
  texts.push_back({'c', 'a', 'd', 'h', 'o', 's', 't', '\0'});
  texts.push_back({'+', 'b', 'a', 't', 'c', 'h', 'v', 'd', 'r', 'w', '\0'});
  for (const std::string& a : c.arguments) {
    // The range constructor copies the characters without a terminator, so the next line adds it.
    // Each buffer is then exactly the argument plus one byte.
    texts.emplace_back(a.begin(), a.end());
    texts.back().push_back('\0');
  }
  std::vector<char*> argv;
  for (auto& t : texts) argv.push_back(t.data());
  // The trailing null is not counted, because argc below is size() - 1.
  argv.push_back(nullptr);
  // Every option field starts "wrong", as in a record the caller filled with other values.
  PublishOptions options;
  // version and reserved1 start at values the parse must keep. expectRecord checks the version,
  // and the check after the parse checks reserved1.
  options.version = 300;
  options.reserved1 = options.reserved2 = 1;
  options.quality = -1.0;
  // Setting these fields to 1 or 7, and stampFile to a text, means a parse that only writes the
  // switches it sees would fail. Each expected 0 or null requires the parse to reset the field.
  options.measure = options.exportSTL = options.exportShaded = options.exportConfigs = 1;
  options.exportBOM = options.exportMass = options.stampAlignment = 7;
  options.stampFile = "left over";
  // The parse returns true even for unknown or malformed arguments, as the first case shows.
  EXPECT_TRUE(parseBatchArguments(static_cast<int>(argv.size()) - 1, argv.data(), &options));
  expectRecord(options, c.expected);
  EXPECT_EQ(options.reserved1, 1);
  // The parse must leave the password null, though this test never sets it.
  EXPECT_EQ(options.password, nullptr);
}

// Names are matched whole and with their sign, so "+measures" and "-stl" in the first case change
// nothing. Switch names match in any letter case. Option values after a separator keep their own
// case.
INSTANTIATE_TEST_SUITE_P(
    Headless, CommandLineOptions,
    testing::Values(
        CommandLineCase{"UnknownArgumentsLeaveTheDefaults",
                        {"+input=C:\\m\\box.prt", "+output=C:\\o\\box", "+measures", "-stl"},
                        Expected{}},
        CommandLineCase{"EverySwitchInAnyCase",
                        {"+MEASURE", "+stl", "+Shaded", "+hIdden", "+Config", "+STAMP", "+Datums",
                         "+DatumsWithNode", "+mass", "+Bom", "+AllParts", "+expPART",
                         "-aspectratio", "-DoNotResizeImage"},
                        with([](Expected& e) {
                          // Each "+" switch sets its flag to 1. "+AllParts", "-aspectratio" and
                          // "-DoNotResizeImage" clear the three fields that default to 1.
                          e.measure = e.exportSTL = e.exportShaded = e.exportHidden = 1;
                          e.exportConfigs = e.stamp = e.exportDatums = e.datumsWithNode = 1;
                          e.exportMass = e.exportBOM = e.exportAsPart = 1;
                          e.bomTopLevelOnly = e.maintainAspectRatio = e.doNotResize = 0;
                        })},
        CommandLineCase{
            "TessellationFifty", {"+Measure", "+STL", "+tessellation=50"}, with([](Expected& e) {
              // A tessellation value is a percentage: 50 becomes 0.5, and giving one at all sets
              // useDefaultQuality to 0.
              e.measure = e.exportSTL = 1;
              e.useDefaultQuality = 0;
              e.quality = 0.5;
            })},
        CommandLineCase{"TessellationZeroInCapitals", {"+TESSELLATION:0"}, with([](Expected& e) {
                          e.useDefaultQuality = 0;
                          // A value of 0 gives 0.25, as letters and a missing value also do (the
                          // next cases), not 0.0.
                          e.quality = 0.25;
                        })},
        CommandLineCase{"TessellationLetters", {"+tessellation=fine"}, with([](Expected& e) {
                          e.useDefaultQuality = 0;
                          e.quality = 0.25;
                        })},
        CommandLineCase{
            "TessellationAnySeparatorNoRangeCheck", {"+tessellation#150"}, with([](Expected& e) {
              e.useDefaultQuality = 0;
              // Any single character serves as the separator, and the value is not clamped: 150
              // gives 1.5.
              e.quality = 1.5;
            })},
        CommandLineCase{"TessellationWithoutValue", {"+tessellation"}, with([](Expected& e) {
                          e.useDefaultQuality = 0;
                          e.quality = 0.25;
                        })},
        CommandLineCase{"TessellationHugeNumberSaturates",
                        {"+tessellation=99999999999999999999"},
                        with([](Expected& e) {
                          e.useDefaultQuality = 0;
                          // Digits beyond the int range saturate at INT_MAX before the division.
                          // 2147483647 / 100.0 gives 21474836.47.
                          e.quality = std::numeric_limits<int>::max() / 100.0;
                        })},
        CommandLineCase{"StampFileKeepsItsCaseAndTurnsNothingOn",
                        {"+StampFile=C:\\Img\\Logo.BMP", "+stampalignment= -3"},
                        with([](Expected& e) {
                          // The value after the separator may start with a blank: " -3" gives -3.
                          // A stamp file alone leaves the stamp flag at 0.
                          e.stampFile = "C:\\Img\\Logo.BMP";
                          e.stampAlignment = -3;
                        })},
        CommandLineCase{"StampFileWithoutValueIsEmpty", {"+stampfile"}, with([](Expected& e) {
                          // Without a value, stampFile is an empty text rather than null.
                          e.stampFile = "";
                        })},
        CommandLineCase{"StampFileWithSeparatorOnlyIsEmpty", {"+stampfile="}, with([](Expected& e) {
                          e.stampFile = "";
                        })},
        CommandLineCase{"StampAlignmentWithoutValueIsZero", {"+stampalignment"}, Expected{}},
        CommandLineCase{"LaterArgumentWins",
                        {"+stampfile=C:\\a.bmp", "+stampfile=C:\\b.bmp", "+tessellation=10",
                         "+tessellation=20"},
                        with([](Expected& e) {
                          // A repeated option overwrites the earlier one, so the last stamp file
                          // and 20 / 100 = 0.2 remain.
                          e.stampFile = "C:\\b.bmp";
                          e.useDefaultQuality = 0;
                          e.quality = 0.2;
                        })}));

// The parse reads from index 0 and stops at a null entry even though the count is 3, so "+STL"
// after the null is never seen. A count of 0 still resets every field, which clears measure again.
TEST(CommandLineOptionsWalk, StopsAtTheCountAndAtANullText) {
  char measure[] = "+Measure";
  char stl[] = "+STL";
  char* argv[] = {measure, nullptr, stl};
  PublishOptions options;
  parseBatchArguments(3, argv, &options);
  EXPECT_EQ(options.measure, 1);
  EXPECT_EQ(options.exportSTL, 0);
  parseBatchArguments(0, argv, &options);
  EXPECT_EQ(options.measure, 0);
}

// ---- J-Link

struct NamedArgument {
  // The label is wide, as ProArgument's label is. The value is narrow, and the type selects which
  // union member the test fills.
  std::wstring label;
  std::string value;
  int type = PRO_VALUE_TYPE_STRING;
};

struct JlinkCase {
  const char* name;
  std::vector<NamedArgument> arguments;
  Expected expected;
  const char* input = nullptr;
  const char* output = nullptr;
};

void PrintTo(const JlinkCase& c, std::ostream* os) {
  *os << c.name;
}

// The J-Link entry's defaults differ from the command line's. Measure, STL, shaded, configurations
// and BOM are 1, and quality is 0.0 rather than the caller's -1.
Expected jlink(void (*change)(Expected&) = nullptr) {
  Expected e;
  e.measure = e.exportSTL = e.exportShaded = e.exportConfigs = e.exportBOM = 1;
  e.quality = 0.0;
  if (change) change(e);
  return e;
}

class JlinkArguments : public testing::TestWithParam<JlinkCase> {};

TEST_P(JlinkArguments, FillTheRecord) {
  const JlinkCase& c = GetParam();
  std::vector<std::vector<char>> values;
  for (const NamedArgument& a : c.arguments) {
    values.emplace_back(a.value.begin(), a.value.end());
    values.back().push_back('\0');
  }
  std::vector<ProArgument> arguments(c.arguments.size());
  for (size_t i = 0; i < arguments.size(); ++i) {
    ProArgument& arg = arguments[i];
    // The vector value-initialises each ProArgument, so the last wide character stays zero and the
    // label is terminated even when the copy fills PRO_NAME_SIZE - 1 characters.
    wcsncpy(arg.label, c.arguments[i].label.c_str(), PRO_NAME_SIZE - 1);
    arg.value.type = c.arguments[i].type;
    // The string points into values, which lives until the end of the test. An INT argument gets 1
    // so that the test can show the entry ignores it.
    if (arg.value.type == PRO_VALUE_TYPE_STRING) arg.value.v.s = values[i].data();
    if (arg.value.type == PRO_VALUE_TYPE_INT) arg.value.v.i = 1;
  }
  PublishOptions options;
  options.exportMass = 9;  // the entry must set it, not keep whatever was there
  // "unset" is overwritten by the entry in every case. It becomes the matching path, or null when
  // no label matches.
  const char* input = "unset";
  const char* output = "unset";
  readJlinkArguments(arguments.data(), static_cast<int>(arguments.size()), &options, &input,
                     &output);
  expectRecord(options, c.expected);
  // The test never sets reserved1 or reserved2, so the entry itself must store 1 in both.
  EXPECT_EQ(options.reserved1, 1);
  EXPECT_EQ(options.reserved2, 1);
  EXPECT_EQ(options.password, nullptr);
  if (c.input)
    EXPECT_STREQ(input, c.input);
  else
    EXPECT_EQ(input, nullptr);
  if (c.output)
    EXPECT_STREQ(output, c.output);
  else
    EXPECT_EQ(output, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Jlink, JlinkArguments,
    testing::Values(
        JlinkCase{"NoArgumentsGiveTheDefaults", {}, jlink()},
        JlinkCase{"PathsAreMatchedExactly",
                  {{L"inputFile", "C:\\m\\a.prt"},
                   {L"outputfile", "C:\\o\\x"},
                   {L"outputFile", "C:\\o\\a"}},
                  jlink(),
                  "C:\\m\\a.prt",
                  "C:\\o\\a"},
        JlinkCase{"AnyOtherMeasureValueTurnsItOff", {{L"measure", "foo"}}, jlink([](Expected& e) {
                    // A switch is on only when its value is the switch text. Any other value,
                    // including "no" or an empty text, turns it off, even where the J-Link default
                    // is 1.
                    e.measure = 0;
                  })},
        JlinkCase{"SwitchValuesInAnyCase",
                  {{L"MASS", "+mass"},
                   {L"Datums", "+DATUMS"},
                   {L"allparts", "+AllParts"},
                   {L"AspectRatio", "-aspectratio"},
                   {L"ExpPart", "+ExpPart"},
                   {L"Config", "no"},
                   {L"BOM", ""}},
                  jlink([](Expected& e) {
                    // "+mass", "+DATUMS", "+AllParts" and "+ExpPart" turn their flags on. "no" and
                    // "" turn configurations and BOM off from their default of 1.
                    e.exportMass = e.exportDatums = e.exportAsPart = 1;
                    e.bomTopLevelOnly = e.maintainAspectRatio = 0;
                    e.exportConfigs = e.exportBOM = 0;
                  })},
        JlinkCase{"LaterArgumentOverrides",
                  {{L"STL", "no"}, {L"STL", "+STL"}, {L"Stamp", "+Stamp"}, {L"Stamp", "off"}},
                  jlink()},
        JlinkCase{"OtherValueTypesAreIgnored",
                  {{L"Measure", "", PRO_VALUE_TYPE_INT}, {L"inputFile", "", PRO_VALUE_TYPE_INT}},
                  jlink()},
        JlinkCase{"CommandLineFormValues",
                  {{L"tessellation", "+tessellation=40"},
                   {L"StampFile", "+stampfile=C:\\s.png"},
                   {L"stampalignment", "+stampalignment=4"}},
                  jlink([](Expected& e) {
                    // Tessellation and stamp values are read in their command-line form
                    // "+name=value". 40 becomes 0.4.
                    e.useDefaultQuality = 0;
                    e.quality = 0.4;
                    e.stampFile = "C:\\s.png";
                    e.stampAlignment = 4;
                  })},
        JlinkCase{
            "ShortValuesAreEmpty",
            {{L"tessellation", "+tess"}, {L"stampfile", "+stampfile"}, {L"stampalignment", "x"}},
            jlink([](Expected& e) {
              // "+tess" is shorter than the option, so its value is empty and gives 0.25.
              // "+stampfile" gives an empty file, and "x" leaves the alignment at 0.
              e.useDefaultQuality = 0;
              e.quality = 0.25;
              e.stampFile = "";
            })}));

// ---- Quality of a record

struct QualityCase {
  int useDefault;
  double fraction;
  int setting;
};

void PrintTo(const QualityCase& c, std::ostream* os) {
  *os << c.useDefault << " " << c.fraction;
}

class RecordQuality : public testing::TestWithParam<QualityCase> {};

// qualityOfRecord maps the record to a whole-number setting. The cases below fix its rules.
TEST_P(RecordQuality, IsTruncatedWithinTheUsersRange) {
  PublishOptions options;
  options.useDefaultQuality = GetParam().useDefault;
  options.quality = GetParam().fraction;
  EXPECT_EQ(qualityOfRecord(options), GetParam().setting);
}

// Any nonzero useDefault gives 25 whatever the fraction. Otherwise the fraction is scaled by 100,
// truncated and clamped to 0..100. For example, 0.29 * 100 is just under 29 in double, so it
// truncates to 28, and 1.5 or infinity clamps to 100. A NaN fraction falls back to 25.
INSTANTIATE_TEST_SUITE_P(
    Headless, RecordQuality,
    testing::Values(QualityCase{1, 0.9, 25}, QualityCase{2, 0.9, 25}, QualityCase{0, 0.5, 50},
                    QualityCase{0, 0.29, 28}, QualityCase{0, 0.25, 25}, QualityCase{0, 1.5, 100},
                    QualityCase{0, -0.05, 0}, QualityCase{0, 1e300, 100},
                    QualityCase{0, std::nan(""), 25},
                    QualityCase{0, std::numeric_limits<double>::infinity(), 100}));

// ---- Model files

struct TypeCase {
  const char* path;
  int type;
};

void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << c.path;
}

class ModelFileType : public testing::TestWithParam<TypeCase> {};

TEST_P(ModelFileType, FollowsTheExtension) {
  // The message after << repeats the path, so a failure names the file that failed.
  EXPECT_EQ(getModelTypeFromFile(GetParam().path), GetParam().type) << GetParam().path;
}

// The extension matches in any case. A trailing dot or an all-digit suffix after it is skipped.
// "box.5", a doubled dot, an unknown extension and a suffix holding bytes above 0x7F all give -1.
INSTANTIATE_TEST_SUITE_P(Headless, ModelFileType,
                         testing::Values(TypeCase{"C:\\m\\box.prt", 2},
                                         TypeCase{"C:\\m\\box.PRT", 2},
                                         TypeCase{"C:\\m\\box.prt.7", 2},
                                         TypeCase{"C:\\m\\box.prt.", 2}, TypeCase{"box.asm.3", 1},
                                         TypeCase{"C:\\m\\sheet.Drw", 4}, TypeCase{"box.5", -1},
                                         TypeCase{"box", -1}, TypeCase{"box.txt", -1},
                                         TypeCase{"box..5", -1}, TypeCase{"C:\\m\\box.stp", -1},
                                         TypeCase{"box.prt.\xB2", -1}));

struct NameCase {
  const char* path;
  const char* name;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.path;
}

class ModelFileName : public testing::TestWithParam<NameCase> {};

// The host names a model up to the last dot of its file name, after a version suffix.
TEST_P(ModelFileName, EndsAtTheLastDot) {
  EXPECT_STREQ(getModelNameFromFile(GetParam().path), GetParam().name) << GetParam().path;
}

// Both slash kinds end the folder, and a dot in a folder name ("m.d") is not used. A path ending
// in a separator gives an empty name.
INSTANTIATE_TEST_SUITE_P(Headless, ModelFileName,
                         testing::Values(NameCase{"C:\\m\\box.prt", "box"},
                                         NameCase{"C:/m/my.plate.prt", "my.plate"},
                                         NameCase{"C:\\m\\my.plate.prt.3", "my.plate"},
                                         NameCase{"my.plate.prt.", "my.plate"},
                                         NameCase{"C:\\m.d\\face.sample.stp", "face.sample"},
                                         NameCase{"box.5", "box"}, NameCase{"box", "box"},
                                         NameCase{"C:/m/", ""}));

TEST(ModelFileDigits, OnlyDecimalDigitsCount) {
  // An empty text counts as all digits, so callers that need at least one digit must check length
  // themselves.
  EXPECT_TRUE(isAllDigits(""));
  EXPECT_TRUE(isAllDigits("0123456789"));
  EXPECT_FALSE(isAllDigits("12a"));
  EXPECT_FALSE(isAllDigits("-1"));
  // Bytes above 0x7F (negative chars) are no digits, and never reach a ctype lookup.
  EXPECT_FALSE(isAllDigits("\xB2"));
  // A digit followed by bytes above 0x7F is still rejected. One non-digit byte anywhere is enough.
  EXPECT_FALSE(isAllDigits("1\xD9\xA3"));
}

// Blanks, tabs, CR and LF go at both ends, while the blank inside "a b.prt" stays. A text of
// blanks only becomes empty.
TEST(ModelFileTrim, RemovesWhiteSpaceAtBothEnds) {
  ProEString text(" \t C:\\m\\a b.prt \r\n");
  trimString(text);
  EXPECT_STREQ(text, "C:\\m\\a b.prt");
  ProEString blank("   ");
  trimString(blank);
  EXPECT_TRUE(blank.IsEmpty());
}

}  // namespace
