// Tests of the host program: start-up from the registration file, the plug-in's arguments with
// converted paths, commands, the end request and exit codes, and unloading at exit.
#include <gtest/gtest.h>
#include <vex_process.h>
#include <vex_test_support.h>
#include <vexwin/paths.h>

#include <string>
#include <vector>

// Read by run() to copy this process's environment into the host's, so the host runs with the same
// variables apart from the fake plug-in's own.
extern char** environ;

namespace {

// The outcome of one host run: its exit code, its captured output, and the fake plug-in's report
// split into lines; code stays -1 only if run() never set it.
struct HostRun {
  int code = -1;
  std::string out;
  std::vector<std::string> report;  // the fake plug-in's lines
};

// Splits text at each '\n' and drops the newline; a final newline adds no empty last line because
// pos then lands on text.size(). For example "a\nb\n" gives {"a", "b"}, "a\n\nb" gives {"a", "",
// "b"}, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // A last line with no newline runs to the end of the text.
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

// Each test gets its own directory with a registration file pointing at the fake plug-in and a
// text folder; run() starts the host program against that file and collects what it and the
// plug-in produced.
class CadhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vextest::makeDir("cadhost");
    // The folder named by text_dir in the registration; tests put message files and dialog
    // resources here.
    std::filesystem::create_directories(dir_ / "text");
    writeRegistration(FAKE_PLUGIN);
  }

  // Rewrites the registration with one application whose exec_file is `exec`; tests call it again
  // to point the host at a missing library or one without an entry point.
  void writeRegistration(const std::string& exec) {
    vextest::writeFile(dir_ / "protk.dat",
                       "name fake\nstartup dll\nexec_file " + exec + "\ntext_dir text\nend\n");
  }

  // Runs cadhost with the registration file of this test and `mode` for the fake plug-in.
  HostRun run(std::vector<std::string> args, const std::string& mode = "",
              const std::string& say = "") {
    // The host program first, then the registration option, then the test's own arguments in their
    // order.
    std::vector<std::string> argv{CADHOST, "--registration", (dir_ / "protk.dat").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env;
    // Every variable is copied except those starting with FAKE_PLUGIN_, so nothing from the outer
    // environment can reach the fake plug-in; the three pushed below are its only settings.
    for (char** e = environ; *e; ++e) {
      std::string s = *e;
      // rfind with position 0 only matches at the start, so this is a starts-with test.
      if (s.rfind("FAKE_PLUGIN_", 0) != 0) env.push_back(s);
    }
    auto report = dir_ / "report.txt";
    auto out = dir_ / "out.txt";
    // Removed before each run so a run whose plug-in never loads leaves no report from an earlier
    // run; the missing-library test checks for an empty report.
    std::filesystem::remove(report);
    env.push_back("FAKE_PLUGIN_REPORT=" + report.string());
    // Set even when empty, so the plug-in always finds the variable.
    env.push_back("FAKE_PLUGIN_MODE=" + mode);
    env.push_back("FAKE_PLUGIN_SAY=" + say);
    HostRun r;
    // The host's output is captured into out.txt and read back below.
    r.code = vextest::runProgram(argv, out, {}, &env);
    r.out = vextest::readFile(out);
    r.report = lines(vextest::readFile(report));
    return r;
  }

  std::filesystem::path dir_;
};

// Matches whole lines only, not substrings of a line.
bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// With no plug-in arguments the plug-in sees argc 1; the expected order shows terminate runs
// before the library's static destructors, that is, before it is unloaded.
TEST_F(CadhostTest, InteractiveStartRunsInitializeThenTerminateThenUnloads) {
  HostRun r = run({"--host-version", "28", "--host-build", "2021340"});
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> expected = {"argc 1", "version 28 build 2021340",
                                       "exec " + vexwin::toWindowsPath(FAKE_PLUGIN), "terminate",
                                       "static destructor"};
  EXPECT_EQ(r.report, expected);
}

// Plus-arguments holding paths are converted: a relative path is made absolute against the working
// directory the host inherits, quotes stay around a converted path, and a path already in Windows
// form is left as it is. Mode "end:0" makes the plug-in end the host during start-up.
TEST_F(CadhostTest, PlusArgumentsReachThePluginWithWindowsPaths) {
  HostRun r = run({"+batchvdrw", "+input=models/plate.prt", "+OUTPUT=\"/tmp/out dir/p.vPRT\"",
                   "+stampfile=/tmp/s.png", "+input=C:\\keep\\this.prt", "--command", "x"},
                  "end:0");
  ASSERT_EQ(r.code, 0) << r.out;
  std::string cwd = std::filesystem::current_path().string();
  // Five plus-arguments plus the one seen on an interactive start; --command and its value stay
  // with the host.
  EXPECT_TRUE(contains(r.report, "argc 6"));
  EXPECT_TRUE(contains(r.report, "arg +batchvdrw"));
  EXPECT_TRUE(contains(r.report, "arg +input=" + vexwin::toWindowsPath(cwd + "/models/plate.prt")))
      << ::testing::PrintToString(r.report);
  EXPECT_TRUE(
      contains(r.report, "arg +OUTPUT=\"" + vexwin::toWindowsPath("/tmp/out dir/p.vPRT") + "\""));
  EXPECT_TRUE(contains(r.report, "arg +stampfile=" + vexwin::toWindowsPath("/tmp/s.png")));
  EXPECT_TRUE(contains(r.report, "arg +input=C:\\keep\\this.prt"));
  EXPECT_FALSE(contains(r.report, "command ran")) << "an ended host runs no command";
}

// The host keeps its own options ("--...") and hands the plug-in every other argument, in order.
TEST_F(CadhostTest, EveryArgumentThatIsNotTheHostsOwnReachesThePlugin) {
  // The host takes its own --host-version together with its value; single-dash and plain words are
  // not host options and pass through.
  HostRun r = run({"+batchvdrw", "-AspectRatio", "--host-version", "28", "-DoNotResizeImage",
                   "plain", "+output=/tmp/out/"},
                  "end:0");
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> args;
  for (const std::string& line : r.report)
    if (line.rfind("arg ", 0) == 0) args.push_back(line);
  std::vector<std::string> expected = {"arg +batchvdrw", "arg -AspectRatio",
                                       "arg -DoNotResizeImage", "arg plain",
                                       "arg +output=" + vexwin::toWindowsPath("/tmp/out") + "\\"};
  EXPECT_EQ(args, expected);
  // Four passed arguments plus the plus-arguments gives five, plus the one always counted, gives
  // 6.
  EXPECT_TRUE(contains(r.report, "argc 6")) << ::testing::PrintToString(r.report);
}

// One ending of start-up: the fake plug-in's mode and the exit code the host must give.
struct EndCase {
  std::string mode;
  int code;
};

class CadhostEndTest : public CadhostTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CadhostEndTest, EndedHostExitsWithTheStartupResult) {
  HostRun r = run({"+batchvdrw"}, GetParam().mode);
  EXPECT_EQ(r.code, GetParam().code);
  // Whatever the result, unloading still comes last.
  EXPECT_EQ(r.report.back(), "static destructor");
}

// "end:-1" gives 255 because a process exit status keeps only the low 8 bits; "fail" gives 68, the
// host's own code, listed in its help.
INSTANTIATE_TEST_SUITE_P(Results, CadhostEndTest,
                         ::testing::Values(EndCase{"end:0", 0}, EndCase{"end:1", 1},
                                           EndCase{"end:3", 3}, EndCase{"end:-1", 255},
                                           EndCase{"fail", 68}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           // Test names may only hold letters, digits and '_': "end:-1" with code
                           // 255 becomes "end__1_exits_255".
                           std::string name = info.param.mode;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name + "_exits_" + std::to_string(info.param.code);
                         });

// A registered command runs and is listed as a button by --summary; FAKE_LOCKED and a command not
// registered at all both give exit 69.
TEST_F(CadhostTest, CommandRunsWhenAvailableAndFailsOtherwise) {
  HostRun r = run({"--command", "FAKE_CMD", "--summary"});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(contains(r.report, "command ran"));
  EXPECT_NE(r.out.find("button FAKE_CMD"), std::string::npos) << r.out;
  EXPECT_EQ(run({"--command", "FAKE_LOCKED"}).code, 69);
  EXPECT_EQ(run({"--command", "NO_SUCH"}).code, 69);
}

// One run of FAKE_SAY: the test name, the comma-separated message keys it shows, and the exit code
// expected.
struct SayCase {
  const char* name;
  const char* say;  // the message keys the command shows
  int code;
};

class CadhostCommandMessages : public CadhostTest, public ::testing::WithParamInterface<SayCase> {};

// A command that showed an error did not do what it was asked: the host exits 73 and runs no
// further command. Warnings, information and prompts leave the exit at 0.
TEST_P(CadhostCommandMessages, AnErrorShownDecidesTheExit) {
  // Each key's text starts with a marker that gives its class, as the case names show: IDS_FAIL an
  // error, IDS_WARN a warning, IDS_ASK a prompt; IDS_INFO has none and counts as information.
  vextest::writeFile(dir_ / "text" / "pm_messages.txt",
                     "IDS_FAIL\n%CE The %0s file could not be written.\n"
                     "IDS_WARN\n%CW Left out of %0s.\n"
                     "IDS_ASK\n%CP Enter a name:\n"
                     "IDS_INFO\nThe %0s file was written.\n");
  // FAKE_CMD comes after FAKE_SAY, so "command ran" shows whether the host went on after the
  // messages.
  HostRun r = run({"--command", "FAKE_SAY", "--command", "FAKE_CMD"}, "", GetParam().say);
  EXPECT_EQ(r.code, GetParam().code) << r.out;
  // The second command runs exactly when the exit stays 0.
  EXPECT_EQ(contains(r.report, "command ran"), GetParam().code == 0);
}

// The last two cases show that neither a later information message nor a "clear" undoes an error
// already shown: the exit stays 73.
INSTANTIATE_TEST_SUITE_P(
    Classes, CadhostCommandMessages,
    ::testing::Values(SayCase{"Nothing", "", 0}, SayCase{"Information", "IDS_INFO", 0},
                      SayCase{"Prompt", "IDS_ASK", 0}, SayCase{"Warning", "IDS_WARN", 0},
                      SayCase{"Error", "IDS_FAIL", 73},
                      SayCase{"ErrorThenSuccess", "IDS_FAIL,IDS_INFO", 73},
                      SayCase{"ErrorCleared", "IDS_FAIL,clear", 73}),
    [](const ::testing::TestParamInfo<SayCase>& info) { return std::string(info.param.name); });

// Each "show" line in the script starts the events for one showing of fake_dlg, used in order. The
// first showing presses btnOK and gives status 1, and the second closes and gives 2.
TEST_F(CadhostTest, UiScriptFilePlaysTheUserInEachShowing) {
  // The resource lives in the registration's text folder and is found by the dialog's name.
  vextest::writeFile(dir_ / "text" / "fake_dlg.res", "pushbutton btnOK text=OK\n");
  auto script = dir_ / "script.txt";
  vextest::writeFile(script, "show fake_dlg\npress btnOK\nshow fake_dlg\nclose\n");
  HostRun r = run({"--ui-script", script.string(), "--command", "FAKE_DIALOG", "--command",
                   "FAKE_DIALOG", "--command", "FAKE_DIALOG", "--ui-record"});
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> statuses;
  for (const auto& line : r.report)
    if (line.rfind("dialog status", 0) == 0) statuses.push_back(line);
  // The third showing has nothing queued: the user closes the window.
  EXPECT_EQ(statuses,
            (std::vector<std::string>{"dialog status 1", "dialog status 2", "dialog status 2"}));
  // --ui-record writes each showing and its exit status into the host's output.
  EXPECT_NE(r.out.find("shown dialog fake_dlg exit 1"), std::string::npos) << r.out;
}

// config.pro in the working directory is read with '!' comments removed, including those after a
// value, and runs of spaces collapsed; the option name is reported in upper case. --option names
// it in any case, so "color" overrides COLOR.
TEST_F(CadhostTest, ConfigProOfTheWorkingDirectorySetsOptionsAndOptionOverrides) {
  auto work = dir_ / "work";
  std::filesystem::create_directories(work);
  vextest::writeFile(work / "config.pro",
                     "! host options\nCOLOR   NO  ! no colours\ntexture yes\n");
  HostRun r = run({"--workdir", work.string()});
  EXPECT_TRUE(contains(r.report, "option COLOR NO")) << ::testing::PrintToString(r.report);
  r = run({"--workdir", work.string(), "--option", "color=YES"});
  EXPECT_TRUE(contains(r.report, "option COLOR YES")) << ::testing::PrintToString(r.report);
}

TEST_F(CadhostTest, ModeAndMenuOptionsShapeWhatThePluginSees) {
  // The --mode number reaches the plug-in's view as "mode: 2".
  HostRun r = run({"--mode", "2", "--summary"});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("mode: 2\n"), std::string::npos) << r.out;
  // --remove-menu takes only the named menu out of the menubar; Help and the plug-in's own command
  // stay.
  r = run({"--remove-menu", "Utilities", "--menus"});
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("menubar menu Utilities"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("menubar menu Help"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("command FAKE_CMD "), std::string::npos) << r.out;
  // Non-numbers, negatives, trailing letters and an empty value are all refused with 64.
  for (const char* bad : {"x", "-1", "2y", ""}) EXPECT_EQ(run({"--mode", bad}).code, 64) << bad;
}

// Each host failure has its own code: 64 bad option, 66 library missing, 67 library without entry
// point, 65 no registration file, 71 UI script missing, 70 file to open missing, 72 unknown task.
TEST_F(CadhostTest, HostFailuresHaveTheirOwnExitCodes) {
  EXPECT_EQ(run({"--no-such-option"}).code, 64);
  writeRegistration((dir_ / "missing.dll").string());
  HostRun missing = run({});
  EXPECT_EQ(missing.code, 66);
  // The plug-in never loaded, so it wrote no report.
  EXPECT_TRUE(missing.report.empty());
  writeRegistration(LIB_WITHOUT_ENTRY);
  EXPECT_EQ(run({}).code, 67);
  std::filesystem::remove(dir_ / "protk.dat");
  EXPECT_EQ(run({}).code, 65);
  // Restored so the last three failures come from their own options, not from a bad library.
  writeRegistration(FAKE_PLUGIN);
  EXPECT_EQ(run({"--ui-script", (dir_ / "none.txt").string()}).code, 71);
  EXPECT_EQ(run({"--open", (dir_ / "none.xyz").string()}).code, 70);
  EXPECT_EQ(run({"--task", "noSuchTask"}).code, 72);
}

// --task-arg takes name=value and, with no type, passes a string; path values are converted as
// plus-arguments are. The fake task ends with its result argument as the exit code, so result=5
// exits 5.
TEST_F(CadhostTest, TaskGetsStringArgumentsAndGivesTheExitCode) {
  HostRun r = run({"--task", "fakeTask", "--task-arg", "inputFile=/tmp/a b.prt", "--task-arg",
                   "result=5", "--task-arg", "outputFile=/tmp/out/"});
  EXPECT_EQ(r.code, 5);
  EXPECT_TRUE(contains(r.report, "task inputFile=" + vexwin::toWindowsPath("/tmp/a b.prt")))
      << ::testing::PrintToString(r.report);
  // A folder stays a folder.
  EXPECT_TRUE(contains(r.report, "task outputFile=" + vexwin::toWindowsPath("/tmp/out") + "\\"))
      << ::testing::PrintToString(r.report);
  EXPECT_TRUE(contains(r.report, "task result=5"));
}

// A typed argument is name:type=value. A double is reported with six decimals, 0.5 as 0.500000,
// and an explicit string is reported like an untyped one, without its type.
TEST_F(CadhostTest, TaskArgumentsCarryOtherValueTypes) {
  HostRun r = run({"--task", "fakeTask", "--task-arg", "n:int=-7", "--task-arg", "q:double=0.5",
                   "--task-arg", "on:bool=1", "--task-arg", "w:wstring=/tmp/x", "--task-arg",
                   "s:string=+Mass"});
  EXPECT_EQ(r.code, 0);
  for (std::string line : {"task n:int=-7", "task q:double=0.500000", "task on:bool=1",
                           "task s=+Mass"})
    EXPECT_TRUE(contains(r.report, line)) << line << ::testing::PrintToString(r.report);
  EXPECT_TRUE(contains(r.report, "task w:wstring=" + vexwin::toWindowsPath("/tmp/x")));
  // A number with trailing letters, an empty int, a word for a double, "yes" for a bool and an
  // unknown type are each refused with 64.
  for (const char* bad : {"n:int=7x", "n:int=", "q:double=half", "on:bool=yes", "x:blob=1"})
    EXPECT_EQ(run({"--task", "fakeTask", "--task-arg", bad}).code, 64) << bad;
}

// Help lists each code on its own line, indented by two spaces and followed by a space.
TEST_F(CadhostTest, HelpDocumentsTheExitCodes) {
  HostRun r = run({"--help"});
  EXPECT_EQ(r.code, 0);
  for (const char* code : {"64", "65", "66", "67", "68", "69", "70", "71", "72", "73"})
    EXPECT_NE(r.out.find(std::string("\n  ") + code + " "), std::string::npos) << code;
}

}  // namespace
