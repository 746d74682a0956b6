// What the converter tests share: the viewer control registered for the test process, viewer
// files to convert, the control's call log, and running the converter's entry in process with
// a command line of its own.
#pragma once

#include <gtest/gtest.h>
#include <vexwin/paths.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vex_control.h"
#include "vex_test_support.h"

class CFlintorApp;

namespace convertertest {

namespace fs = std::filesystem;

inline std::string windowsForm(const fs::path& path) {
  return vexwin::toWindowsPath(path.string());
}

// The smallest viewer file the control opens: a glTF binary header of its own length.
inline std::string viewerFileBytes() {
  std::string bytes = "glTF";
  for (uint32_t v : {2u, 12u})
    for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
  return bytes;
}

// Lines of a text file.
inline std::vector<std::string> linesOf(const fs::path& path) {
  std::vector<std::string> lines;
  std::string text = vextest::readFile(path);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Gives the process the command line "VexWrap.exe <arguments>" (__argc, __argv) for one scope.
class ScopedArguments {
 public:
  explicit ScopedArguments(const std::vector<std::string>& arguments)
      : store_{"VexWrap.exe"}, oldCount_(__argc), oldValues_(__argv) {
    store_.insert(store_.end(), arguments.begin(), arguments.end());
    for (auto& a : store_) pointers_.push_back(a.data());
    pointers_.push_back(nullptr);
    __argc = int(store_.size());
    __argv = pointers_.data();
  }
  ~ScopedArguments() {
    __argc = oldCount_;
    __argv = oldValues_;
  }
  ScopedArguments(const ScopedArguments&) = delete;
  ScopedArguments& operator=(const ScopedArguments&) = delete;

 private:
  std::vector<std::string> store_;
  std::vector<char*> pointers_;
  int oldCount_;
  char** oldValues_;
};

// A test with its own folder, the staged viewer control registered under its class id, and
// the control's calls and the sleeps logged.
class ConverterTest : public testing::Test {
 protected:
  void SetUp() override {
    vexctl::clearInjections();
    vexctl::uiRecordClear();
    work = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    registerControl(true);
    // The profile of an earlier test of this process is not this one's.
    for (const char* section : {"Recent File List", "Main Frame"})
      RegDeleteKeyA(HKEY_CURRENT_USER,
                    (std::string("Software\\Zarvonic Applications\\VexWrap\\") + section).c_str());
  }
  void TearDown() override { vexctl::clearInjections(); }

  void registerControl(bool on) {
    const char* key = "CLSID\\{5A1B7C3E-2D4F-4E8A-9B6C-0F1E2D3C4B5A}\\InprocServer32";
    if (!on) {
      RegDeleteKeyA(HKEY_CLASSES_ROOT, key);
      return;
    }
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    std::string library = windowsForm(vextest::stageDir() / "vexview.ocx");
    RegSetValueExA(handle, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(library.c_str()),
                   DWORD(library.size() + 1));
    RegCloseKey(handle);
  }

  // Runs the converter's program entry with these arguments; its exit code.
  int run(const std::vector<std::string>& arguments);
  // Sets the application up as the converter does (profile, recent files, template) and, when
  // asked, makes its frame with the view and the control as a new document would.
  void start(CFlintorApp& app, bool withFrame);

  std::vector<std::string> controlLog() { return linesOf(work / "control.log"); }
  std::vector<std::string> sleeps() { return linesOf(work / "sleep.log"); }

  fs::path work;
  vextest::ScopedEnv controlLog_{"VEXTRA_CONTROL_LOG", nullptr};
  vextest::ScopedEnv sleepLog_{"VEXTRA_SLEEP_LOG", nullptr};
};

}  // namespace convertertest
