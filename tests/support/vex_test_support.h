// Small helpers shared by the test programs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace vextest {

// The private folder of this test process (removed when the process ends).
const std::filesystem::path& processDir();

// A fresh empty folder under the process folder.
inline std::filesystem::path makeDir(const std::string& name) {
  auto dir = processDir() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The stage folder of the build (where vexcad.dll, cadhost ... are).
inline std::filesystem::path stageDir() {
  const char* stage = std::getenv("VEXTRA_STAGE");
  return stage ? stage : "";
}

inline std::filesystem::path sourceDir() {
  const char* src = std::getenv("VEXTRA_SOURCE");
  return src ? src : "";
}

// The Windows form the platform reads of a POSIX path: drive Z: is the POSIX root.
inline std::string windowsForm(const std::filesystem::path& path) {
  std::string text = "Z:" + path.string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

// A colour value of the host (sRGB, 0..1) in glTF's linear space: the sRGB transfer function,
// the reference the viewer file's colours are checked against.
inline double srgbToLinear(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A third-party STEP model of the shared data folder beside the checkout (../shared/data/step).
// A user's machine has none: tests skip when the file does not exist.
inline std::filesystem::path sharedStepFile(const std::string& name) {
  return (sourceDir() / ".." / "shared" / "data" / "step" / name).lexically_normal();
}

// Sets an environment variable for one scope and restores the old value after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace vextest
