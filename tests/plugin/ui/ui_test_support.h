// Shared set-up of the dialog tests: a fresh host session whose text folder is a copy of the
// stage's (so a test may add or remove resources), a working folder per test, idle settings, and
// readers of what the user was shown.
#pragma once

#include <ProMdl.h>
#include <gtest/gtest.h>
#include <host/Session.h>
#include <ui/DialogHost.h>
#include <vex_control.h>
#include <vexcore/Logger.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProEExportSettings.h"
#include "ProEObjectRegistry.h"
#include "vex_test_support.h"

namespace uitest {

namespace fs = std::filesystem;
using vexctl::UiEvent;
using vexctl::UiEventKind;

inline std::string windowsForm(const fs::path& path) {
  std::string text = "Z:" + path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

inline UiEvent set(const std::string& component, const std::string& value) {
  return {UiEventKind::Set, component, value};
}
inline UiEvent press(const std::string& component) {
  return {UiEventKind::Press, component, ""};
}
inline UiEvent type(const std::string& component, const std::string& text) {
  return {UiEventKind::Type, component, text};
}
inline UiEvent closeWindow() {
  return {UiEventKind::Close, "", ""};
}
inline void answer(const std::string& dialog, const std::string& line) {
  vexctl::uiScriptAdd(dialog, {{UiEventKind::Answer, "", line}});
}

class UiTest : public testing::Test {
 protected:
  void SetUp() override {
    ProEObjectRegistry::getInstance().deleteAll();
    vexhost::Session::instance().reset();
    vexctl::clearInjections();
    vexctl::uiScriptClear();
    vexctl::uiRecordClear();
    Logger::clearRecords();
    work = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    text = work / "text";
    fs::copy(vextest::stageDir() / "text", text, fs::copy_options::recursive);
    vexhost::Session::instance().setPlugin((vextest::stageDir() / "vexcad.dll").string(),
                                           text.string());
    ASSERT_TRUE(SetCurrentDirectoryA(windowsForm(work).c_str()));
    ASSERT_TRUE(vexhost::Session::instance().changeWorkingDirectory(windowsForm(work) + "\\"));
    settings = ProEExportSettings::getInstance();
    settings->setExportMode(-1);
    settings->setUsePassword(false);
    settings->setPassword("");
    settings->setExportAsPart(false);
    settings->setOutputFileName("");
  }
  void TearDown() override {
    ProEObjectRegistry::getInstance().deleteAll();
    vexctl::clearInjections();
    vexctl::uiScriptClear();
    vexhost::Session::instance().reset();
  }

  // Adds a resource to the text folder, or takes one away.
  void writeResource(const std::string& name, const std::string& body) const {
    vextest::writeFile(text / "resource" / (name + ".res"), body);
  }
  void removeResource(const std::string& name) const {
    fs::remove(text / "resource" / (name + ".res"));
  }

  // Copies an example model into the working folder, loads it and shows it in a new current
  // window.
  ProMdl openExample(const std::string& name) {
    fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / name, work / name,
                  fs::copy_options::overwrite_existing);
    std::wstring path = std::wstring(L"Z:") + (work / name).wstring();
    ProMdl model = nullptr;
    EXPECT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProMdlDisplay(model), PRO_TK_NO_ERROR);
    return model;
  }

  // The message keys shown, "(clear)" for a clearing, in order.
  static std::vector<std::string> messageKeys() {
    std::vector<std::string> keys;
    for (const auto& e : vexhost::Session::instance().messages().log())
      keys.push_back(e.kind == vexhost::MessageEntry::Kind::Clear ? "(clear)" : e.key);
    return keys;
  }
  static bool shown(const std::string& key) {
    std::vector<std::string> keys = messageKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }
  // The text of the last message shown under `key`; empty when none.
  static std::string messageText(const std::string& key) {
    std::wstring text;
    for (const auto& e : vexhost::Session::instance().messages().log())
      if (e.key == key) text = e.text;
    return std::string(ProEString(text.c_str()).GetString());
  }
  // The dialogs the user was shown, in order (message boxes and file dialogs included).
  static std::vector<std::string> dialogsShown() {
    std::vector<std::string> names;
    for (const std::string& line : vexctl::uiRecorded()) {
      if (line.rfind("dialog ", 0) == 0 && line.find(' ', 7) == std::string::npos)
        names.push_back(line.substr(7));
      if (line.rfind("CFileDialog save", 0) == 0) names.push_back("CFileDialog");
    }
    return names;
  }
  static bool recorded(const std::string& part) {
    for (const std::string& line : vexctl::uiRecorded())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  static bool logged(const std::string& text) {
    for (const Logger::Record& record : Logger::records())
      if (record.text == text) return true;
    return false;
  }
  // The state of a component as the dialog's last showing left it.
  static const vexhost::Component* lastShownComponent(const std::string& dialog,
                                                      const std::string& component) {
    const auto* components = vexhost::Session::instance().ui().lastShown(dialog);
    if (!components) return nullptr;
    for (const auto& c : *components)
      if (c.name == component) return &c;
    return nullptr;
  }

  // A number or text of the user's options in the registry; -1000 or "(missing)" when absent.
  static long registryNumber(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOptionsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return -1000;
    DWORD value = 0, size = sizeof(value), kind = 0;
    LONG status =
        RegQueryValueExA(key, name, nullptr, &kind, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && kind == REG_DWORD ? static_cast<LONG>(value) : -1000;
  }
  static std::string registryText(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kOptionsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
      return "(missing)";
    char buffer[2048] = {};
    DWORD size = sizeof(buffer) - 1, kind = 0;
    LONG status =
        RegQueryValueExA(key, name, nullptr, &kind, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && kind == REG_SZ ? std::string(buffer) : "(missing)";
  }
  // The whole registry file, to look for what must never be in it.
  static std::string registryFile() {
    const char* path = std::getenv("VEXTRA_REGISTRY");
    return path ? vextest::readFile(path) : std::string();
  }

  static constexpr const char* kOptionsKey = "Software\\Vextra\\PROEOptions";

  fs::path work;
  fs::path text;
  ProEExportSettings* settings = nullptr;
};

}  // namespace uitest
