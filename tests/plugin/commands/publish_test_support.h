// Shared set-up of the publish tests: a fresh host session, settings and folders per test, the
// plate example loaded and shown in a window, and readers of what a publish left behind.
#pragma once

#include <ProMdl.h>
#include <ProSimprep.h>
#include <file/ViewerFile.h>
#include <gtest/gtest.h>
#include <host/Session.h>
#include <model/SceneModel.h>
#include <vex_control.h>
#include <vexcore/Logger.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProEBodyHolder.h"
#include "ProEExportSettings.h"
#include "ProEObjectRegistry.h"
#include "vex_test_support.h"

namespace publishtest {

namespace fs = std::filesystem;

// Builds the Windows form of a test path by putting "Z:" before its string, so "/tmp/w" becomes
// "Z:/tmp/w" with its forward slashes kept, which is why the pipeline test turns them into
// backslashes before comparing.
inline std::string windowsForm(const fs::path& path) {
  return "Z:" + path.string();
}

class PublishTest : public testing::Test {
 protected:
  // Every shared singleton, injection, UI script, record and log is emptied first, so nothing from
  // an earlier test leaks in; then a folder named after the test becomes both the process's
  // current directory and the session's working directory, and the settings are put back to idle
  // (mode -1, no crash flag, no password, no stamp, no output name).
  void SetUp() override {
    ProEObjectRegistry::getInstance().deleteAll();
    vexhost::Session::instance().reset();
    vexctl::clearInjections();
    vexctl::uiScriptClear();
    vexctl::uiRecordClear();
    ProEBodyHolder::getInstance().clear();
    Logger::clearRecords();
    work = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_TRUE(SetCurrentDirectoryA(windowsForm(work).c_str()));
    ASSERT_TRUE(vexhost::Session::instance().changeWorkingDirectory(windowsForm(work) + "\\"));
    ProEExportSettings* s = ProEExportSettings::getInstance();
    s->setExportMode(-1);
    s->setPrevExportCrashed(false);
    s->setUsePassword(false);
    s->setStamp(false);
    s->setExportAsPart(false);
    s->setConfigDialogOption(1, 2);
    s->setFamilyTableOption(3, 2);
    s->setOutputFileName("");
  }
  // Clears the registry, injections and UI script again and resets the session; the UI record and
  // logger are left until the next SetUp clears them.
  void TearDown() override {
    ProEObjectRegistry::getInstance().deleteAll();
    vexctl::clearInjections();
    vexctl::uiScriptClear();
    vexhost::Session::instance().reset();
  }

  // Copies an example model into the working folder, loads it and shows it in a new current
  // window, as the user's model.
  ProMdl openExample(const std::string& name) {
    // Overwriting lets a test open the same example twice in its folder.
    fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / name, work / name,
                  fs::copy_options::overwrite_existing);
    std::wstring path = std::wstring(L"Z:") + (work / name).wstring();
    ProMdl model = nullptr;
    // EXPECT rather than ASSERT, so the model (null when the load failed) is still returned.
    EXPECT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProMdlDisplay(model), PRO_TK_NO_ERROR);
    return model;
  }

  static std::vector<std::string> messageKeys() {
    std::vector<std::string> keys;
    for (const auto& e : vexhost::Session::instance().messages().log())
      keys.push_back(e.kind == vexhost::MessageEntry::Kind::Clear ? "(clear)" : e.key);
    return keys;
  }
  static bool shown(const std::string& key) {
    for (const std::string& k : messageKeys())
      if (k == key) return true;
    return false;
  }

  static vexcore::model::Scene readScene(const fs::path& file) {
    vexcore::model::Scene scene;
    std::string error;
    // A failed read is reported with the reader's error text, and the scene is returned as the
    // reader left it.
    EXPECT_TRUE(vexcore::file::readViewerFile(file.string(), "", &scene, &error)) << error;
    return scene;
  }

  static std::vector<std::string> sessionModels() {
    std::vector<std::string> names;
    for (vexhost::Model* m : vexhost::Session::instance().models())
      names.emplace_back(m->name.begin(), m->name.end());
    return names;
  }

  // Files in the temporary folder (TMPDIR), recursively.
  static std::vector<std::string> tempFiles() {
    std::vector<std::string> files;
    const char* tmp = std::getenv("TMPDIR");
    std::error_code ec;
    // With TMPDIR unset the list is empty.
    if (!tmp) return files;
    for (auto it = fs::recursive_directory_iterator(tmp, ec);
         it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file()) files.push_back(it->path().string());
    return files;
  }

  // Set by each SetUp.
  fs::path work;
};

}  // namespace publishtest
