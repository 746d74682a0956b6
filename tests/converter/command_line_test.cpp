// The converter's command line: the writer's parameter text split as the C runtime splits it,
// a target in several arguments, flags, one argument and none.
#include <afxwin.h>
#include <gtest/gtest.h>
#include <vexwin/processes.h>

#include "CFlintorApp.h"
#include "converter_support.h"

namespace {

// One row: the arguments after the program name, the input expected in the command-line info's
// file name ("" for none), the output the application holds, and the shell command expected.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* input;
  const char* output;
  int shellCommand;
};

class CommandLines : public testing::TestWithParam<CommandLineCase> {};

// ScopedArguments swaps __argc and __argv for this scope, so ParseCommandLine reads only the
// case's arguments. The input and shell command are read back from the info, and the output from
// the application's m_strOutput.
TEST_P(CommandLines, GiveTheInputTheOutputAndTheShellCommand) {
  const CommandLineCase& c = GetParam();
  convertertest::ScopedArguments command(c.arguments);
  CFlintorApp app;
  CCommandLineInfo info;
  app.ParseCommandLine(info);
  EXPECT_STREQ(info.m_strFileName, c.input);
  EXPECT_STREQ(app.m_strOutput, c.output);
  EXPECT_EQ(info.m_nShellCommand, c.shellCommand);
}

// The writer's text: a quote, the temporary file, three quotes, a blank, a quote, the target.
std::vector<std::string> writerLine(const std::string& temp, const std::string& target) {
  // For temp "C:\t m\a b.vPRT" and target "D:\out dir\a b.zip", the text is "C:\t m\a b.vPRT"""
  // "D:\out dir\a b.zip, with the target's quote never closed. The arguments are whatever
  // vexwin::splitArguments makes of that text.
  return vexwin::splitArguments("\"" + temp + "\"\"\" \"" + target);
}

// The rows show that a quote ending the first argument is dropped, and that a leading '-' or '/'
// turns the first argument into a flag with no input; the slash case also shows "/D:\a.zip" giving
// output "D:\a.zip". A target spread over several arguments is joined with single blanks. One
// argument gives FileOpen, while any other count gives FileNew.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLines,
    testing::Values(
        CommandLineCase{"WritersLineWithBlanksInBothPaths",
                        writerLine("C:\\t m\\VxTemp\\a b.vPRT", "D:\\out dir\\a b.zip"),
                        "C:\\t m\\VxTemp\\a b.vPRT", "D:\\out dir\\a b.zip",
                        CCommandLineInfo::FileNew},
        CommandLineCase{"TargetInSeveralArgumentsIsJoinedWithBlanks",
                        {"C:\\t\\a.vPRT\"", "D:\\out", "dir\\a", "b.zip"}, "C:\\t\\a.vPRT",
                        "D:\\out dir\\a b.zip", CCommandLineInfo::FileNew},
        CommandLineCase{"LeadingDashMakesArgumentOneAFlag",
                        {"-C:\\t\\a.vPRT\"", "D:\\a.zip"}, "", "D:\\a.zip",
                        CCommandLineInfo::FileNew},
        CommandLineCase{"LeadingSlashMakesArgumentOneAFlag",
                        {"/C:\\t\\a.vPRT\"", "/D:\\a.zip"}, "", "D:\\a.zip",
                        CCommandLineInfo::FileNew},
        CommandLineCase{"OneArgumentOpensTheFile", {"C:\\t\\a.vPRT\""}, "C:\\t\\a.vPRT", "",
                        CCommandLineInfo::FileOpen},
        CommandLineCase{"EmptyFirstArgumentGivesNoInput", {"", "D:\\a.zip"}, "", "D:\\a.zip",
                        CCommandLineInfo::FileNew},
        CommandLineCase{"NoArgumentsMakeANewDocument", {}, "", "", CCommandLineInfo::FileNew}),
    [](const testing::TestParamInfo<CommandLineCase>& info) { return std::string(info.param.name); });

}  // namespace
