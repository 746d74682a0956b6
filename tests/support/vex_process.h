// Running other programs from a test: spawned from an argument vector (never through a shell)
// with their output in files, and the Khronos glTF validator's report of a viewer file.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "vex_test_support.h"

extern char** environ;

namespace vextest {

// Runs a program from an argument vector (the PATH is searched when args[0] has no slash), its
// standard output into `out` and, when `err` is given, its standard error into `err`. `env` is
// the whole environment of the program (this process's when null); `dir`, when given, its
// working folder (a relative args[0] is found from there). Returns its exit code, or -1 when it
// could not be started or did not exit.
inline int runProgram(const std::vector<std::string>& args, const std::filesystem::path& out,
                      const std::filesystem::path& err = {},
                      const std::vector<std::string>* env = nullptr,
                      const std::filesystem::path& dir = {}) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  if (env) {
    for (const auto& e : *env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!err.empty())
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                                   env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the glTF validator (platform/vexcore/tools/validate-gltf.mjs) said of a file.
struct GltfReport {
  int code = -1;        // 0 no errors and no warnings, 1 the report has some
  std::string text;     // the report as printed
  nlohmann::json json;  // ... and parsed
};

// Runs the validator on `file`, its report into `reportFile` (its standard error beside it, with
// the ending ".err"). Fails the test and returns nothing when the validator is not installed or
// could not check the file.
inline std::optional<GltfReport> validateGltf(const std::filesystem::path& file,
                                              const std::filesystem::path& reportFile) {
  const char* tools = std::getenv("VEXTRA_TOOLS");
  if (!tools) {
    ADD_FAILURE() << "VEXTRA_TOOLS names the folder of the glTF validator";
    return std::nullopt;
  }
  if (!std::filesystem::exists(std::filesystem::path(tools) / "node_modules/gltf-validator")) {
    ADD_FAILURE() << "the glTF validator is missing under " << tools
                  << " (scripts/setup installs it)";
    return std::nullopt;
  }
  const auto script = sourceDir() / "platform/vexcore/tools/validate-gltf.mjs";
  const auto err = std::filesystem::path(reportFile).replace_extension(".err");
  GltfReport report;
  report.code = runProgram({"node", script.string(), file.string()}, reportFile, err);
  if (report.code == -1) {
    ADD_FAILURE() << "node could not be started";
    return std::nullopt;
  }
  if (report.code == 2) {
    ADD_FAILURE() << readFile(err);
    return std::nullopt;
  }
  report.text = readFile(reportFile);
  report.json = nlohmann::json::parse(report.text);
  return report;
}

}  // namespace vextest
