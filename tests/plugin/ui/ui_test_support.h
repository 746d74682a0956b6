// Shared set-up of the dialog tests: the publish tests' session, folder and settings, with a text
// folder that is a copy of the stage's (so a test may add or remove resources), and readers of
// what the user was shown and of the registry.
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
#include "publish_test_support.h"
#include "vex_test_support.h"
#include "vex_user_options.h"

namespace uitest {

namespace fs = std::filesystem;
using vexctl::UiEvent;
using vexctl::UiEventKind;

// A path in Windows form, with backslashes only.
inline std::string windowsPath(const fs::path& path) {
  std::string text = publishtest::windowsForm(path);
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

// A case of a table: a name and the events of one showing.
struct ScriptCase {
  const char* name;
  std::vector<UiEvent> events;
};

// The name of a table's case, for its test's name.
template <class Info>
std::string caseName(const Info& info) {
  return info.param.name;
}

class UiTest : public publishtest::PublishTest {
 protected:
  void SetUp() override {
    PublishTest::SetUp();
    text = work / "text";
    fs::copy(vextest::stageDir() / "text", text, fs::copy_options::recursive);
    vexhost::Session::instance().setPlugin((vextest::stageDir() / "vexcad.dll").string(),
                                           text.string());
    settings = ProEExportSettings::getInstance();
    settings->setPassword("");
  }

  // Adds a resource to the text folder, or takes one away.
  void writeResource(const std::string& name, const std::string& body) const {
    vextest::writeFile(text / "resource" / (name + ".res"), body);
  }
  void removeResource(const std::string& name) const {
    fs::remove(text / "resource" / (name + ".res"));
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

  static long registryNumber(const char* name) { return vextest::userOptionNumber(name); }
  // A text of the user's options; "(missing)" also when the options have no key yet.
  static std::string registryText(const char* name) {
    std::string text = vextest::userOptionText(name);
    return text == "(no key)" ? "(missing)" : text;
  }
  // The whole registry file, to look for what must never be in it.
  static std::string registryFile() {
    const char* path = std::getenv("VEXTRA_REGISTRY");
    return path ? vextest::readFile(path) : std::string();
  }

  fs::path text;
  ProEExportSettings* settings = nullptr;
};

}  // namespace uitest
