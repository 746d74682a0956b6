// Running the staged host program: each run in a folder of its own with its own registry file,
// spawned from an argument vector, its output kept for the test to read.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vex_test_support.h"

namespace e2e {

struct HostRun {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
  std::string log;  // the Logger file (VEXTRA_LOG)
  long peakKilobytes = 0;  // the host's largest resident size
};

// A test's folder: a fresh working folder with its own registry file.
class HostFolder {
 public:
  explicit HostFolder(const std::string& name);

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path registryFile() const { return dir_ / "registry.json"; }

  // Runs `cadhost` of the stage with the arguments in this folder. `env` sets (a value) or
  // removes (an empty value) variables on top of this process's environment.
  HostRun run(const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env = {}) const;
  // Starts one `cadhost` per argument list at once in this folder, all with the same environment,
  // and waits for them all. Their logs share one file and are not read.
  std::vector<HostRun> runTogether(const std::vector<std::vector<std::string>>& runs,
                                   const std::map<std::string, std::string>& env = {}) const;

  // Sets REG_DWORD values of the user's export options (Software\Vextra\PROEOptions) in this
  // folder's registry file, as the user left them; false when the store refused one.
  bool setUserOptions(const std::map<std::string, unsigned long>& numbers) const;

  // A copy of the stage's plug-in, its text folder and the named language libraries, with a
  // registration file for it (for --registration).
  std::filesystem::path pluginCopy(const std::vector<std::string>& languageLibraries) const;

 private:
  std::filesystem::path dir_;
};

// The folder of the running test (named after it), with copies of the named example models.
std::unique_ptr<HostFolder> folderForThisTest(const std::vector<std::string>& examples);

// The lines of `text` that start with `prefix`, with the prefix removed.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix);

// The scene of a viewer file as the staged vexdump prints it (its output kept in `printed`); a
// test failure, and null, when it cannot be read.
nlohmann::json dumpedScene(const std::filesystem::path& file, const std::filesystem::path& printed);

// The Windows form of an absolute POSIX path, as a user types it ("Z:\\tmp\\a" for /tmp/a).
using vextest::windowsForm;

}  // namespace e2e
