// Packages made by the staged converter, copied beside a stand-in plug-in: a .zip and a
// self-viewing .exe whose viewer file is the one the writer serialised, byte for byte; every
// way the converter can fail reported as a failed write, with the old package untouched and
// no temporary file left; a converter that hangs stopped at the limit.
#include <gtest/gtest.h>
#include <vexcore/VXScene.h>
#include <vexwin/paths.h>
#include <vexwin/processes.h>
#include <zip.h>

#include "ProEApp.h"
#include "ProEDocument.h"
#include "PublishOptions.h"
#include "WriteViewerFile.h"
#include "publish_test_support.h"
#include "vex_process.h"

namespace {

using publishtest::PublishTest;
using publishtest::windowsForm;
namespace fs = std::filesystem;

class StagedConverter : public PublishTest {
 protected:
  // A plug-in folder: a module loaded under the name "vexcad.dll", the staged converter beside
  // it, and the viewer control with the package stub when asked.
  void pluginFolder(bool withControl, const std::string& converter = "") {
    fs::path folder = vextest::makeDir("plugin");
    fs::copy_file(vextest::stageDir() / "lang" / "vexcadResEng.dll", folder / "vexcad.dll");
    fs::copy_file(converter.empty() ? vextest::stageDir() / "VexWrap.exe" : fs::path(converter),
                  folder / "VexWrap.exe");
    if (withControl) {
      for (const char* file : {"vexview.ocx", "vexview-stub.exe"})
        fs::copy_file(vextest::stageDir() / file, folder / file);
    }
    module_ = LoadLibraryA(windowsForm(folder / "vexcad.dll").c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    PublishTest::TearDown();
  }
  // Publishes the plate without a user under the settings' output name `name` in the test
  // folder; the outcome.
  OUTCOME publish(const std::string& name, int saveType) {
    openExample("plate.prt");
    ProEExportSettings* s = ProEExportSettings::getInstance();
    s->setExportMode(3);
    s->setOutputFileName(windowsForm(work / name).c_str());
    PublishOptions options;
    options.version = 300;
    options.saveType = saveType;
    VXScene* scene = nullptr;
    EXPECT_EQ(VXScene::createScene(SceneParam("t", "v", "b"), &scene), VX_SUCCESS);
    ProEDocument* document = ProEApp::getInstance().getCurrent();
    EXPECT_TRUE(document->populateScene(scene, "Default", ""));
    OUTCOME outcome = batch_write_vmodel(document, scene, &options);
    VXScene::destroyScene(scene);
    return outcome;
  }
  // The exit code of the last program started here.
  static int lastExitCode() {
    auto started = vexwin::spawnedProcesses();
    int code = -1;
    if (!started.empty()) vexwin::waitSpawned(started.back().pid, 0, &code);
    return code;
  }
  // The converter's shared folder, gone once a publish removed its input from it.
  static fs::path temporaryFolder() { return fs::path(std::getenv("TMPDIR")) / "VxTemp"; }
  HMODULE module_ = nullptr;
};

std::string zipEntry(const fs::path& archivePath, std::string* name) {
  int error = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive || zip_get_num_entries(archive, 0) != 1) {
    if (archive) zip_close(archive);
    return {};
  }
  *name = zip_get_name(archive, 0, 0);
  zip_stat_t stat;
  zip_stat_index(archive, 0, 0, &stat);
  std::string bytes(stat.size, '\0');
  zip_file_t* file = zip_fopen_index(archive, 0, 0);
  zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  zip_close(archive);
  return bytes;
}

int extract(const fs::path& package, const fs::path& into) {
  return vextest::runProgram({package.string(), "--extract", into.string()}, into / ".." / "out.txt");
}

// The viewer file inside either package is the file the writer serialises, byte for byte; blanks
// in the temporary folder and in the target reach the converter whole.
TEST_F(StagedConverter, PackagesHoldTheSerialisedViewerFileUnchanged) {
  pluginFolder(true);
  fs::path temporary = vextest::makeDir("t m p");
  vextest::ScopedEnv tmp("TMPDIR", temporary.c_str());
  openExample("plate.prt");
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "v", "b"), &scene), VX_SUCCESS);
  ProEDocument* document = ProEApp::getInstance().getCurrent();
  ASSERT_TRUE(document->populateScene(scene, "Default", ""));
  ExportParams params;
  initExportParams(document, params);
  ASSERT_EQ(scene->serialize(windowsForm(work / "reference.vPRT").c_str(), params), VX_SUCCESS);
  std::string serialised = vextest::readFile(work / "reference.vPRT");
  ASSERT_FALSE(serialised.empty());
  for (const char* target : {"a b.zip", "a b.EXE"})
    EXPECT_EQ(save_as_exe(scene, windowsForm(work / target).c_str(), ".vPRT", params), VX_SUCCESS);
  VXScene::destroyScene(scene);
  const vexwin::SpawnRecord started = vexwin::spawnedProcesses().back();
  ASSERT_EQ(started.argv.size(), 3u);
  EXPECT_EQ(started.argv[1],
            vexwin::toWindowsPath((temporary / "VxTemp" / "a b.vPRT").string()) + "\"");
  EXPECT_EQ(started.argv[2], windowsForm(work / "a b.EXE"));
  std::string name;
  std::string entry = zipEntry(work / "a b.zip", &name);
  EXPECT_EQ(name, "a b.vPRT");
  EXPECT_EQ(entry.size(), serialised.size());
  EXPECT_TRUE(entry == serialised);
  EXPECT_EQ(vextest::runProgram({"unzip", "-t", (work / "a b.zip").string()}, work / "unzip.txt"), 0);
  fs::path into = vextest::makeDir("extracted");
  EXPECT_EQ(extract(work / "a b.EXE", into), 0);
  std::string payload = vextest::readFile(into / "a b.vPRT");
  EXPECT_EQ(payload.size(), serialised.size());
  EXPECT_TRUE(payload == serialised);
  EXPECT_FALSE(fs::exists(temporaryFolder()));
}

// A protected viewer file is packed sealed: it opens only with its password.
TEST_F(StagedConverter, ProtectedPackageOpensOnlyWithItsPassword) {
  pluginFolder(true);
  openExample("plate.prt");
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "v", "b"), &scene), VX_SUCCESS);
  ASSERT_TRUE(ProEApp::getInstance().getCurrent()->populateScene(scene, "Default", ""));
  ExportParams params;
  initExportParams(ProEApp::getInstance().getCurrent(), params);
  params.setPassword("secret");
  EXPECT_EQ(save_as_exe(scene, windowsForm(work / "p.zip").c_str(), ".vPRT", params), VX_SUCCESS);
  VXScene::destroyScene(scene);
  std::string name;
  vextest::writeFile(work / "entry.vPRT", zipEntry(work / "p.zip", &name));
  vexcore::model::Scene read;
  std::string error;
  EXPECT_FALSE(vexcore::file::readViewerFile((work / "entry.vPRT").string(), "", &read, &error));
  EXPECT_TRUE(vexcore::file::readViewerFile((work / "entry.vPRT").string(), "secret", &read, &error))
      << error;
}

struct FailureCase {
  const char* name;
  bool withControl;
  const char* folder;  // under the test folder; "missing" is not made
  bool oldReadOnly;
  const char* childInjection;  // VEXTRA_INJECT of the converter (null: none)
  int exitCode;
};

class FailingPackage : public StagedConverter, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailingPackage, IsAFailedWriteAndLeavesTheOldPackageAndNoTemporaryFile) {
  const FailureCase& c = GetParam();
  pluginFolder(c.withControl);
  fs::path folder = work / c.folder;
  bool made = std::string(c.folder) != "missing";
  fs::path target = folder / "a b.exe";
  if (made) {
    fs::create_directories(folder);
    vextest::writeFile(target, "the old package");
    if (c.oldReadOnly) fs::permissions(target, fs::perms::owner_read);
  }
  vextest::ScopedEnv inject("VEXTRA_INJECT", c.childInjection);
  EXPECT_NE(publish(std::string(c.folder) + "/a b", 2), VX_SUCCESS);
  EXPECT_EQ(lastExitCode(), c.exitCode);
  EXPECT_TRUE(shown("IDS_PM_FILE_EXPORT_FAILED"));
  EXPECT_FALSE(shown("IDS_PM_FILE_EXPORT_SUCCEEDED"));
  if (made) {
    EXPECT_EQ(vextest::readFile(target), "the old package");
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename(), "a b.exe");
  }
  EXPECT_FALSE(fs::exists(temporaryFolder()));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FailingPackage,
    testing::Values(FailureCase{"FolderMissing", true, "missing", false, nullptr, 4},
                    FailureCase{"OldTargetReadOnly", true, "out", true, nullptr, 4},
                    FailureCase{"CopyWithoutTheControl", false, "out", false, nullptr, 2},
                    // The converter finds its input gone (the first existence test fails).
                    FailureCase{"InputMissing", true, "out", false, "GetFileAttributesA:1:2", 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A converter that never ends is stopped at the limit; the write fails and nothing is left.
TEST_F(StagedConverter, HungConverterIsStoppedAtTheLimit) {
  pluginFolder(false, VEX_HUNG_PROGRAM);
  vextest::writeFile(work / "a b.zip", "the old package");
  EXPECT_NE(publish("a b", 1), VX_SUCCESS);
  auto started = vexwin::spawnedProcesses();
  ASSERT_FALSE(started.empty());
  int code = 0;
  EXPECT_TRUE(vexwin::waitSpawned(started.back().pid, 0, &code));  // already ended
  EXPECT_EQ(vextest::readFile(work / "a b.zip"), "the old package");
  EXPECT_FALSE(fs::exists(temporaryFolder()));
}

}  // namespace
