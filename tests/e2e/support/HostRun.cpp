// Spawns the staged cadhost with posix_spawn (never through a shell), in the test's folder,
// with stdout and stderr sent to files of that folder.
#include "HostRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "vex_process.h"
#include "vex_test_support.h"

// The environment this process was started with, which `environmentFor` copies for the children.
extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

HostFolder::HostFolder(const std::string& name) : dir_(vextest::makeDir(name)) {}

namespace {

// A started cadhost, or its failure to start (pid 0, the reason in `err`).
struct Started {
  // A pid of 0 marks a spawn that failed, with the reason in `err`.
  pid_t pid = 0;
  std::string outPath;
  std::string errPath;
  std::string err;
};

std::vector<std::string> environmentFor(const fs::path& dir, const fs::path& registry,
                                        const std::map<std::string, std::string>& env) {
  std::map<std::string, std::string> variables;
  // Entries without '=' are skipped, and for a repeated name the later entry wins.
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    size_t eq = entry.find('=');
    if (eq != std::string::npos) variables[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // The registry, log and temporary folder are pointed into the test's folder.
  variables["VEXTRA_REGISTRY"] = registry.string();
  variables["VEXTRA_LOG"] = (dir / "vextra.log").string();
  variables["TMPDIR"] = dir.string();
  // The caller's `env` is applied after those three, so it can also replace or remove them. For
  // example, {"HOME": ""} drops HOME and {"VEXTRA_LOG": "x"} replaces the folder's log path.
  for (const auto& [name, value] : env) {
    if (value.empty()) {
      variables.erase(name);
    } else {
      variables[name] = value;
    }
  }
  std::vector<std::string> envText;
  // The map yields the entries sorted by name.
  for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);
  return envText;
}

// `envText` is taken by value because `envp` points into its strings' buffers, which must outlive
// `posix_spawn`.
Started start(const fs::path& dir, std::vector<std::string> envText,
              const std::vector<std::string>& args, const std::string& suffix) {
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string program = (vextest::stageDir() / "cadhost").string();
  // argv[0] is the program's own path, followed by the caller's arguments.
  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  Started started;
  started.outPath = (dir / ("stdout" + suffix + ".txt")).string();
  started.errPath = (dir / ("stderr" + suffix + ".txt")).string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child changes into the test's folder, and its stdout and stderr are truncated files there.
  // The suffix keeps concurrent runs from sharing files.
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, started.outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, started.errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // `posix_spawn` returns the error number instead of setting errno, which is why `strerror` is
  // given `spawned`.
  int spawned =
      posix_spawn(&started.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    started.pid = 0;
    started.err = std::string("cannot start cadhost: ") + std::strerror(spawned);
  }
  return started;
}

// For a spawn that failed, `exitCode` stays -1 and `err` carries the reason.
HostRun finish(const Started& started) {
  HostRun result;
  if (started.pid == 0) {
    result.err = started.err;
    return result;
  }
  int status = 0;
  struct rusage usage {};
  // The wait is retried when a signal interrupts it.
  while (wait4(started.pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // A normal exit gives its status, and a death by signal gives 128 plus the signal number, so
  // SIGKILL yields 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.peakKilobytes = usage.ru_maxrss;
  // The files are read only after the child has been reaped, so they hold all of its output.
  result.out = vextest::readFile(started.outPath);
  result.err = vextest::readFile(started.errPath);
  return result;
}

}  // namespace

HostRun HostFolder::run(const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env) const {
  // Removing the old log first means `result.log` holds only this run's lines.
  fs::remove(dir_ / "vextra.log");
  HostRun result = finish(start(dir_, environmentFor(dir_, registryFile(), env), args, ""));
  result.log = vextest::readFile(dir_ / "vextra.log");
  return result;
}

std::vector<HostRun> HostFolder::runTogether(const std::vector<std::vector<std::string>>& runs,
                                             const std::map<std::string, std::string>& env) const {
  std::vector<std::string> envText = environmentFor(dir_, registryFile(), env);
  std::vector<Started> started;
  // Every child is started before any is waited for, so they run at the same time. Their output
  // files get the suffixes -0, -1 and so on.
  for (size_t i = 0; i < runs.size(); ++i)
    started.push_back(start(dir_, envText, runs[i], "-" + std::to_string(i)));
  std::vector<HostRun> results;
  for (const Started& s : started) results.push_back(finish(s));
  return results;
}

bool HostFolder::setUserOptions(const std::map<std::string, unsigned long>& numbers) const {
  // VEXTRA_REGISTRY points at this folder's registry file while the key is written.
  vextest::ScopedEnv registry("VEXTRA_REGISTRY", registryFile().c_str());
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vextra\\PROEOptions", 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  bool stored = true;
  for (const auto& [name, number] : numbers) {
    // Each number is truncated to a 32-bit DWORD.
    DWORD value = static_cast<DWORD>(number);
    // The write is evaluated before `stored`, so the remaining values are still written after one
    // fails.
    stored = RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                            sizeof value) == ERROR_SUCCESS &&
             stored;
  }
  RegCloseKey(key);
  return stored;
}

fs::path HostFolder::pluginCopy(const std::vector<std::string>& languageLibraries) const {
  fs::path stage = vextest::stageDir();
  fs::path copy = dir_ / "plugin";
  fs::create_directories(copy / "lang");
  // Without options, `copy_file` reports an error when the target already exists, so this expects
  // a folder that has no plug-in copy yet.
  fs::copy_file(stage / "vexcad.dll", copy / "vexcad.dll");
  fs::copy(stage / "text", copy / "text", fs::copy_options::recursive);
  for (const auto& library : languageLibraries) {
    fs::copy_file(stage / "lang" / library, copy / "lang" / library);
  }
  fs::copy_file(stage / "protk.dat", copy / "protk.dat");
  return copy / "protk.dat";
}

std::unique_ptr<HostFolder> folderForThisTest(const std::vector<std::string>& examples) {
  // The folder is named after the test alone, not its suite.
  auto folder =
      std::make_unique<HostFolder>(testing::UnitTest::GetInstance()->current_test_info()->name());
  for (const std::string& name : examples)
    fs::copy_file(vextest::sourceDir() / "examples" / name, folder->dir() / name);
  return folder;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // `rfind(prefix, 0) == 0` is a starts-with test. `getline` strips '\n' but keeps any '\r', and
    // an empty prefix returns every line.
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

nlohmann::json dumpedScene(const fs::path& file, const fs::path& printed) {
  // vexdump's output goes to `printed`, and a non-zero exit is recorded as a non-fatal failure.
  int code =
      vextest::runProgram({(vextest::stageDir() / "vexdump").string(), file.string()}, printed);
  EXPECT_EQ(code, 0) << file;
  // Parsed without exceptions. When the parsed object has no "scene", `operator[]` yields null.
  return nlohmann::json::parse(vextest::readFile(printed), nullptr, false)["scene"];
}

}  // namespace e2e
