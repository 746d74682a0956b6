// The README's commands, run as a newcomer runs them: in order, from a fresh copy of the tree
// (the files git has, no build/ and nothing beside the tree), each exiting as the README says.
// The copy's build/stage is the stage of this build, and scripts/publish-sample uses it as it is
// (VEXTRA_STAGE), so nothing is built again; the commands that build or install (cmake, and the
// setup, test, fuzz, sweep and render scripts) are asked for their usage only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ReadmeCommands.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// Commands that build, install or take minutes: the README's build and CI run them; here their
// usage must work.
const std::set<std::string> kUsageOnly = {"scripts/setup",        "scripts/test",
                                          "scripts/fuzz",         "scripts/inject-sweep",
                                          "scripts/render",       "scripts/render-examples"};

// The files git keeps of the tree (committed or not yet added), copied into `into`.
void copyTree(const fs::path& source, const fs::path& into, const fs::path& work) {
  const fs::path list = work / "files.txt";
  ASSERT_EQ(vextest::runProgram({"git", "-C", source.string(), "ls-files", "-z", "--cached",
                                 "--others", "--exclude-standard"},
                                list, work / "git.err"),
            0)
      << vextest::readFile(work / "git.err");
  const std::string names = vextest::readFile(list);
  size_t copied = 0;
  for (size_t start = 0; start < names.size();) {
    size_t end = names.find('\0', start);
    if (end == std::string::npos) end = names.size();
    const fs::path name = names.substr(start, end - start);
    start = end + 1;
    if (!fs::is_regular_file(source / name)) continue;  // removed, not yet committed
    fs::create_directories((into / name).parent_path());
    fs::copy_file(source / name, into / name);
    ++copied;
  }
  ASSERT_GT(copied, 0u);
}

std::vector<std::string> environmentWith(const std::vector<std::string>& assignments) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const std::string& a : assignments) {
    const std::string name = a.substr(0, a.find('=') + 1);
    env.erase(std::remove_if(env.begin(), env.end(),
                             [&](const std::string& e) { return e.rfind(name, 0) == 0; }),
              env.end());
    env.push_back(a);
  }
  return env;
}

std::string tail(const std::string& text) {
  return text.size() > 3000 ? "..." + text.substr(text.size() - 3000) : text;
}

TEST(ReadmeCommands, RunFromAFreshCopyOfTheTree) {
  const fs::path work = vextest::makeDir("readme");
  const fs::path tree = work / "tree";  // nothing beside it: no ../shared
  copyTree(vextest::sourceDir(), tree, work);
  if (HasFatalFailure()) return;
  fs::create_directories(tree / "build");
  fs::create_directory_symlink(vextest::stageDir(), tree / "build/stage");

  const auto commands =
      readme::readCommands(vextest::readFile(tree / "README.md"), tree.string());
  ASSERT_GE(commands.size(), 15u);
  int run = 0;
  for (const readme::Command& c : commands) {
    SCOPED_TRACE("README.md:" + std::to_string(c.line) + ": " + c.text);
    ASSERT_TRUE(c.error.empty()) << c.error;
    if (c.args[0] == "cmake") continue;
    std::vector<std::string> args = c.args;
    if (kUsageOnly.count(args[0])) args = {args[0], "--help"};
    const std::vector<std::string> env = environmentWith(c.env);
    const fs::path out = work / ("out" + std::to_string(run) + ".txt");
    const fs::path err = work / ("err" + std::to_string(run) + ".txt");
    ++run;
    EXPECT_EQ(vextest::runProgram(args, out, err, &env, tree), kUsageOnly.count(c.args[0]) ? 0 : c.exitCode)
        << "standard output:\n"
        << tail(vextest::readFile(out)) << "\nstandard error:\n"
        << tail(vextest::readFile(err));
  }
  // What the first command promises is there.
  EXPECT_TRUE(fs::is_regular_file(tree / "build/sample/plate.vPRT"));
}

struct SplitCase {
  std::string text;
  std::vector<std::string> env;
  std::vector<std::string> args;
  int exitCode;
  bool refused;
};

TEST(ReadmeCommands, SplitAsTheShellDoes) {
  const std::vector<SplitCase> cases = {
      {"scripts/publish-sample", {}, {"scripts/publish-sample"}, 0, false},
      {"a  'b c'  \"d $PWD\" e\\ f   # exits 3", {}, {"a", "b c", "d /t", "e f"}, 3, false},
      {"X=1 Y='2 3' prog --opt=\"$PWD/x\"", {"X=1", "Y=2 3"}, {"prog", "--opt=/t/x"}, 0, false},
      {"prog 'VIEWER\"' pkg # a comment", {}, {"prog", "VIEWER\"", "pkg"}, 0, false},
      {"prog a#b", {}, {"prog", "a#b"}, 0, false},
      {"prog | grep x", {}, {}, 0, true},
      {"prog > file", {}, {}, 0, true},
      {"a && b", {}, {}, 0, true},
      {"prog $HOME", {}, {}, 0, true},
      {"prog \"$(date)\"", {}, {}, 0, true},
      {"prog 'open", {}, {}, 0, true},
      {"X=1", {}, {}, 0, true},
  };
  for (const SplitCase& k : cases) {
    SCOPED_TRACE(k.text);
    const readme::Command c = readme::splitCommand(k.text, "/t");
    EXPECT_EQ(!c.error.empty(), k.refused) << c.error;
    EXPECT_EQ(c.env, k.env);
    EXPECT_EQ(c.args, k.args);
    EXPECT_EQ(c.exitCode, k.exitCode);
  }
}

TEST(ReadmeCommands, FoundInShellBlocksAndTableCellsOnly) {
  const std::string markdown =
      "Text `scripts/not-a-command` in prose.\n"
      "```sh\n"
      "# a comment line\n"
      "scripts/one \\\n"
      "    --two\n"
      "```\n"
      "```text\n"
      "scripts/output-only\n"
      "```\n"
      "| task | command |\n"
      "|---|---|\n"
      "| run | `build/stage/cadhost --help` and `+Mass` |\n"
      "| folders | `scripts/`, `build/` |\n";
  const auto commands = readme::readCommands(markdown, "/t");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].args, (std::vector<std::string>{"scripts/one", "--two"}));
  EXPECT_EQ(commands[0].line, 4);
  EXPECT_EQ(commands[1].args, (std::vector<std::string>{"build/stage/cadhost", "--help"}));
  EXPECT_EQ(commands[1].line, 12);
}

}  // namespace
