// Starting programs: the C runtime's argument splitting, direct spawning without a shell, record
// sizes, standard handles, waiting with a time limit, exit codes, and the scaled Sleep.
#include "vexwin/processes.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vex_control.h"
#include "vex_test_support.h"
#include "vexwin/paths.h"

namespace fs = std::filesystem;

namespace {

struct SplitCase {
  const char* name;
  const char* text;
  std::vector<std::string> args;
};

class CommandLineSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineSplit, FollowsTheCRuntimeRules) {
  // The whole text is split as arguments, with no program name taken off first.
  EXPECT_EQ(vexwin::splitArguments(GetParam().text), GetParam().args);
}

// Inside quotes, a doubled quote gives one literal quote: "T""" gives T". A quote left open runs
// to the end and keeps a trailing blank. Backslashes are literal unless a quote follows. Before a
// quote, 2n backslashes give n and the quote opens or closes quoting, while 2n+1 give n and a
// literal quote.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineSplit,
    testing::Values(SplitCase{"doubled_quote_stays_quoted", "\"T\"\"\" \"P", {"T\"", "P"}},
                    SplitCase{"converter_parameters",
                              "\"C:\\T\\VxTemp\\m.vPRT\"\"\" \"C:\\out dir\\m.zip",
                              {"C:\\T\\VxTemp\\m.vPRT\"", "C:\\out dir\\m.zip"}},
                    SplitCase{"blanks_in_both",
                              "\"C:\\my tmp\\a b.vPRT\"\"\" \"C:\\o  d\\x y.zip",
                              {"C:\\my tmp\\a b.vPRT\"", "C:\\o  d\\x y.zip"}},
                    SplitCase{"trailing_blank_in_target",
                              "\"t\"\"\" \"C:\\o\\x.zip ",
                              {"t\"", "C:\\o\\x.zip "}},
                    SplitCase{"empty_target", "\"tmp\"\"\" \"", {"tmp\"", ""}},
                    SplitCase{"blank_runs_and_tabs", "  a \t b   c ", {"a", "b", "c"}},
                    SplitCase{"empty_quoted_argument", "a \"\" b", {"a", "", "b"}},
                    SplitCase{"backslashes_without_quote", "C:\\a\\\\b\\", {"C:\\a\\\\b\\"}},
                    SplitCase{"even_backslashes_before_quote", "\"a\\\\\" b", {"a\\", "b"}},
                    SplitCase{"odd_backslashes_before_quote", "a\\\"b c", {"a\"b", "c"}},
                    SplitCase{"three_backslashes_in_quotes", "\"a\\\\\\\"b\"", {"a\\\"b"}},
                    SplitCase{"quotes_join_words", "x\"y z\"w", {"xy zw"}},
                    SplitCase{"nothing", "   ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Quoting then splitting must give back every argument, including the empty one, a trailing
// backslash and backslash-quote runs.
TEST(CommandLineSplit, QuotingGivesEveryArgumentBack) {
  std::vector<std::string> args = {"plain",  "",       "with blank", "quote\"inside",
                                   "tail\\", "a\\\"b", "x\\\\ y\\"};
  std::string text;
  for (const auto& a : args) text += vexwin::quoteArgument(a) + " ";
  EXPECT_EQ(vexwin::splitArguments(text), args);
}

TEST(CommandLineSplit, CommandLineOfThisProcessSplitsBackIntoItsArguments) {
  std::string rest;
  // The program name is taken off the front of this process's command line and comes in Windows
  // form. The rest must split into argv[1] onwards.
  std::string program = vexwin::splitProgramName(GetCommandLineA(), &rest);
  EXPECT_EQ(program.substr(0, 3), "Z:\\");
  ASSERT_GE(__argc, 1);
  std::vector<std::string> expected(__argv + 1, __argv + __argc);
  EXPECT_EQ(vexwin::splitArguments(rest), expected);
}

// The helper ends each argument with a zero byte, so "a\0b\0" gives {"a", "b"}. A last piece with
// no zero byte after it is dropped.
std::vector<std::string> readArgs(const fs::path& file) {
  std::string all = vextest::readFile(file);
  std::vector<std::string> args;
  size_t start = 0;
  for (size_t zero; (zero = all.find('\0', start)) != std::string::npos; start = zero + 1)
    args.push_back(all.substr(start, zero - start));
  return args;
}

// The helper program copied into a folder whose name a shell would act on.
fs::path hostileHelper(const fs::path& dir) {
  // Any shell that read this folder name would run the touch commands and create files named
  // pwned. The test checks that none appear.
  fs::path folder = dir / "odd; $(touch pwned) `touch pwned2` dir";
  fs::create_directories(folder);
  fs::copy_file(WIN32_TEST_HELPER, folder / "helper.exe", fs::copy_options::overwrite_existing);
  return folder / "helper.exe";
}

TEST(Spawn, ShellExecuteStartsTheProgramDirectlyWithArgumentsFromTheParameterText) {
  fs::path dir = vextest::makeDir("spawn-shell");
  fs::path program = hostileHelper(dir);
  fs::path out = dir / "args.bin";
  vextest::ScopedEnv helperOut("VEXWIN_HELPER_OUT", out.c_str());
  std::string target = vexwin::toWindowsPath(dir.string()) + "\\x; $(touch pwned) y\\m.zip";
  // The parameters are one quoted argument ending in a doubled quote, then a target with an open
  // quote that holds blanks and a semicolon. It must arrive as exactly two arguments.
  std::string params = "\"C:\\T\\VxTemp\\m.vPRT\"\"\" \"" + target;
  std::string file = vexwin::toWindowsPath(program.string());
  SHELLEXECUTEINFOA info{};
  info.cbSize = 60;  // the size callers pass from the 32-bit layout
  info.fMask = 0x240;
  info.lpVerb = "open";
  info.lpFile = file.c_str();
  info.lpParameters = params.c_str();
  info.nShow = SW_HIDE;
  ASSERT_TRUE(ShellExecuteExA(&info)) << GetLastError();
  ASSERT_NE(info.hProcess, nullptr);
  // By ShellExecute's convention, an hInstApp above 32 means success.
  EXPECT_GT(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
  ASSERT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_EQ(readArgs(out), (std::vector<std::string>{"C:\\T\\VxTemp\\m.vPRT\"", target}));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
  // Each spawn is recorded. The last record names the program by its POSIX path, not the Windows
  // text that was passed.
  auto records = vexwin::spawnedProcesses();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().program, program.string());
}

TEST(Spawn, ShellExecuteRefusesWrongRecordSizesAndMissingPrograms) {
  SHELLEXECUTEINFOA info{};
  // A record size of 12 is refused with ERROR_INVALID_PARAMETER.
  info.cbSize = 12;
  info.lpFile = "Z:\\bin\\true";
  EXPECT_FALSE(ShellExecuteExA(&info));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  std::string missing =
      vexwin::toWindowsPath(vextest::makeDir("nothing").string()) + "\\VexWrap.exe";
  info.lpFile = missing.c_str();
  EXPECT_FALSE(ShellExecuteExA(&info));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // On failure no process handle is given, and hInstApp stays at 32 or below.
  EXPECT_EQ(info.hProcess, nullptr);
  EXPECT_LE(reinterpret_cast<INT_PTR>(info.hInstApp), 32);
}

TEST(Spawn, OnlyTheStandardStreamsReachTheChild) {
  fs::path dir = vextest::makeDir("spawn-fds");
  fs::path out = dir / "fds.txt";
  vextest::ScopedEnv helperOut("VEXWIN_HELPER_OUT", out.c_str());
  // Opened without O_CLOEXEC, so the child inherits it unless the spawn closes it. The helper's
  // --fds run counts descriptors above 2 and must write "0".
  int leaked = ::open(dir.c_str(), O_RDONLY);  // inheritable on purpose
  ASSERT_GE(leaked, 0);
  std::string file = vexwin::toWindowsPath(WIN32_TEST_HELPER);
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = file.c_str();
  info.lpParameters = "--fds";
  ASSERT_TRUE(ShellExecuteExA(&info));
  WaitForSingleObject(info.hProcess, INFINITE);
  CloseHandle(info.hProcess);
  ::close(leaked);
  EXPECT_EQ(vextest::readFile(out), "0");
}

// The program path is not quoted and holds a blank ("add in"), yet it must be found. The two
// blanks before -O are collapsed.
TEST(Spawn, CreateProcessFindsAnUnquotedProgramWithBlanksAndPassesItsArguments) {
  fs::path dir = vextest::makeDir("spawn create");
  fs::create_directories(dir / "add in");
  fs::copy_file(WIN32_TEST_HELPER, dir / "add in" / "vexraster.exe");
  fs::path out = dir / "args.bin";
  vextest::ScopedEnv helperOut("VEXWIN_HELPER_OUT", out.c_str());
  std::string addin = vexwin::toWindowsPath((dir / "add in").string());
  std::string src = "C:\\tex tures\\wood.png";
  std::string bmp = "Z:\\tmp\\bmp1.tmp.bmp";
  std::string commandLine = addin + "\\vexraster.exe \"" + src + "\"  -O BMP " + bmp;
  STARTUPINFOA si{};
  // No output handle is set although STARTF_USESTDHANDLES is given. Only the input and error
  // handles are passed.
  si.cb = 68;  // the size callers pass from the 32-bit layout
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &si, &pi))
      << GetLastError();
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 99;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // The helper gets src without its quotes, and the remaining words as separate arguments.
  EXPECT_EQ(readArgs(out), (std::vector<std::string>{src, "-O", "BMP", bmp}));
}

TEST(Spawn, CreateProcessReportsAMissingProgramAndInjectedFailures) {
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::string missing =
      vexwin::toWindowsPath(vextest::makeDir("none").string()) + "\\vexraster.exe a b";
  EXPECT_FALSE(CreateProcessA(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &si, &pi));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

  std::string helper = vexwin::toWindowsPath(WIN32_TEST_HELPER) + " --exit 0";
  vexctl::clearInjections();
  // The helper exists and would exit with 0, so the failure seen comes from the injection.
  vexctl::injectFailure("CreateProcessA", 1, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_FALSE(CreateProcessA(nullptr, helper.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &si, &pi));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  vexctl::clearInjections();
}

TEST(Spawn, WaitGivesUpAfterItsTimeLimitAndTheExitCodeComesLater) {
  std::string commandLine = vexwin::toWindowsPath(WIN32_TEST_HELPER) + " --wait";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &si, &pi));
  // The helper waits forever, so a 20 ms wait times out, and its exit code reads STILL_ACTIVE
  // while it runs.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, DWORD(STILL_ACTIVE));
  ASSERT_TRUE(TerminateProcess(pi.hProcess, 7));
  // The thread handle is signalled once the terminated process has ended, and the exit code is
  // then the 7 given to TerminateProcess.
  EXPECT_EQ(WaitForSingleObject(pi.hThread, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 7u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // Both handles were closed just before, so a wait on the process handle fails.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_FAILED);
}

TEST(Spawn, ExitCodeOfAClosedHandleIsStillCollected) {
  std::string file = vexwin::toWindowsPath(WIN32_TEST_HELPER);
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.lpFile = file.c_str();
  // SEE_MASK_NOCLOSEPROCESS is not set, so no handle comes back. The exit code is collected by the
  // pid in the last spawn record instead.
  info.lpParameters = "--exit 3";
  ASSERT_TRUE(ShellExecuteExA(&info));
  EXPECT_EQ(info.hProcess, nullptr);  // not asked for
  int code = -1;
  ASSERT_TRUE(vexwin::waitSpawned(vexwin::spawnedProcesses().back().pid, -1, &code));
  EXPECT_EQ(code, 3);
}

TEST(Time, SleepIsScaledAndLogged) {
  fs::path log = vextest::makeDir("sleep") / "sleep.log";
  // Each Sleep call adds a line to the log with the milliseconds asked for, in call order.
  vextest::ScopedEnv scale("VEXTRA_TIME_SCALE", "0");
  vextest::ScopedEnv logEnv("VEXTRA_SLEEP_LOG", log.c_str());
  Sleep(25000);
  Sleep(15000);
  EXPECT_EQ(vextest::readFile(log), "Sleep 25000\nSleep 15000\n");
}

}  // namespace
