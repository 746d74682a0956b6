// Spawns the staged cadhost with posix_spawn (never through a shell), in the test's folder,
// with stdout and stderr sent to files of that folder.
#include "HostRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "vex_test_support.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

HostFolder::HostFolder(const std::string& name) : dir_(vextest::makeDir(name)) {}

HostRun HostFolder::run(const std::vector<std::string>& args,
                        const std::map<std::string, std::string>& env) const {
  std::map<std::string, std::string> variables;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    size_t eq = entry.find('=');
    if (eq != std::string::npos) variables[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  variables["VEXTRA_REGISTRY"] = registryFile().string();
  variables["VEXTRA_LOG"] = (dir_ / "vextra.log").string();
  variables["TMPDIR"] = dir_.string();
  for (const auto& [name, value] : env) {
    if (value.empty()) {
      variables.erase(name);
    } else {
      variables[name] = value;
    }
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);

  std::string program = (vextest::stageDir() / "cadhost").string();
  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  fs::remove(dir_ / "vextra.log");
  std::string outPath = (dir_ / "stdout.txt").string();
  std::string errPath = (dir_ / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  HostRun result;
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.err = std::string("cannot start cadhost: ") + std::strerror(spawned);
    return result;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = vextest::readFile(outPath);
  result.err = vextest::readFile(errPath);
  result.log = vextest::readFile(dir_ / "vextra.log");
  return result;
}

fs::path HostFolder::pluginCopy(const std::vector<std::string>& languageLibraries) const {
  fs::path stage = vextest::stageDir();
  fs::path copy = dir_ / "plugin";
  fs::create_directories(copy / "lang");
  fs::copy_file(stage / "vexcad.dll", copy / "vexcad.dll");
  fs::copy(stage / "text", copy / "text", fs::copy_options::recursive);
  for (const auto& library : languageLibraries) {
    fs::copy_file(stage / "lang" / library, copy / "lang" / library);
  }
  fs::copy_file(stage / "protk.dat", copy / "protk.dat");
  return copy / "protk.dat";
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

}  // namespace e2e
