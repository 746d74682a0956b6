// Writing a translated scene: the export parameters for each model type and setting, the unit
// codes, the save type taken from the extension, the read-only refusal, and packages whose
// converter is missing or fails (reported as failures, the old package left as it was).
#include <ProMdl.h>
#include <vexcore/VXScene.h>
#include <vexwin/processes.h>

#include <cstring>
#include <memory>

#include "ProEApp.h"
#include "ProEDocument.h"
#include "ProEUnit.h"
#include "PublishOptions.h"
#include "WriteViewerFile.h"
#include "publish_test_support.h"

namespace {

using publishtest::PublishTest;
using publishtest::windowsForm;
namespace fs = std::filesystem;

struct UnitCase {
  int id;
  int code;
};

class UnitCodes : public testing::TestWithParam<UnitCase> {};

TEST_P(UnitCodes, FollowTheSceneLibrarysTable) {
  ProEUnit unit;
  unit.id = GetParam().id;
  EXPECT_EQ(get_kw_unittype(unit), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitCodes,
                         testing::Values(UnitCase{11, 0}, UnitCase{12, 1}, UnitCase{13, 2},
                                         UnitCase{1, 3}, UnitCase{2, 4}, UnitCase{14, 8},
                                         UnitCase{-1, -1}, UnitCase{16, -1}, UnitCase{17, -1}));

// One row: the model type, the export mode and settings, and the fields they give.
struct ParamsCase {
  const char* name;
  ProMdlType type;
  int mode;
  bool exportAsPart;
  bool shaded;
  const char* display;  // host option "display", null for none
  bool password;
  // expected
  int sceneKind;
  int displayMode;
  int shadedByte;
  int shadedSolids;
  bool hasPassword;
};

class ExportParamsTable : public PublishTest, public testing::WithParamInterface<ParamsCase> {};

TEST_P(ExportParamsTable, FieldsFollowTheModelAndTheSettings) {
  const ParamsCase& c = GetParam();
  ProMdl model = c.type == PRO_MDL_PART ? openExample("plate.prt")
                                        : vexhost::Session::instance().addModel(
                                              std::make_unique<vexhost::Model>(c.type, L"other"));
  if (c.display)
    vexhost::Session::instance().setOption(
        L"display", std::wstring(c.display, c.display + std::strlen(c.display)));
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setExportMode(c.mode);
  s->setExportAsPart(c.exportAsPart);
  s->setExportShaded(c.shaded);
  s->setUsePassword(c.password);
  s->setPassword("secret");
  s->setUnitType(13);
  ProEDocument* document = ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
  ASSERT_NE(document, nullptr);

  ExportParams params;
  initExportParams(document, params);
  EXPECT_EQ(params.sceneKind, c.sceneKind);
  EXPECT_EQ(params.displayMode, c.displayMode);
  EXPECT_EQ(params.shaded, c.shadedByte);
  EXPECT_EQ(params.shadedSolids, c.shadedSolids);
  EXPECT_EQ(params.enableViewerTools, 1);
  EXPECT_EQ(params.hiddenLines, 0);
  EXPECT_EQ(params.previousExportCrashed, 0);
  EXPECT_EQ(params.hasPassword(), c.hasPassword);
  if (c.type == PRO_MDL_PART) {
    EXPECT_EQ(params.unitCode, 0);  // the plate is in mm
    EXPECT_EQ(params.backgroundColor, 0x009B5D00u);
    EXPECT_EQ(params.stl, s->isExportSTL() ? 1 : 0);
  } else {
    EXPECT_EQ(params.unitCode, 2);  // no unit of its own: the one the settings kept (m)
  }
  Transform3d view = document->getViewTransform();
  // The numbers and the three flags; the padding after them carries nothing.
  EXPECT_EQ(std::memcmp(&params.viewTransform, &view, 13 * sizeof(double) + 3), 0);
  if (c.type == PRO_MDL_ASSEMBLY) {
    EXPECT_EQ(params.backgroundColor, 0x009B5D00u);
  }
  if (c.type == PRO_MDL_DRAWING) {
    EXPECT_EQ(params.stl, 0);
    EXPECT_EQ(params.backgroundColor, document->getBackGroundColor());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ExportParamsTable,
    testing::Values(ParamsCase{"PartSaved", PRO_MDL_PART, 2, false, true, nullptr, true, 0, 0, 1, 1,
                               true},
                    ParamsCase{"PartPublishedKeepsNoPassword", PRO_MDL_PART, 1, false, true,
                               nullptr, true, 0, 0, 1, 1, false},
                    ParamsCase{"PartHiddenVisIsWireFrame", PRO_MDL_PART, 2, false, true,
                               "HiddenVis", false, 0, 2, 1, 1, false},
                    ParamsCase{"PartShadedDisplay", PRO_MDL_PART, 2, false, true, "shade", false, 0,
                               0, 1, 1, false},
                    ParamsCase{"Assembly", PRO_MDL_ASSEMBLY, 2, false, true, "wireframe", false, 1,
                               2, 1, 1, false},
                    ParamsCase{"AssemblyAsPart", PRO_MDL_ASSEMBLY, 2, true, true, nullptr, false, 0,
                               0, 1, 1, false},
                    ParamsCase{"DrawingShaded", PRO_MDL_DRAWING, 2, false, true, "wireframe", false,
                               2, 0, 1, 0, false},
                    ParamsCase{"DrawingNotShaded", PRO_MDL_DRAWING, 2, false, false, nullptr, true,
                               2, 0, 0, 0, true}),
    [](const testing::TestParamInfo<ParamsCase>& info) { return std::string(info.param.name); });

TEST(ConverterParameters, AreQuoteTempThreeQuotesBlankQuoteTarget) {
  EXPECT_STREQ(converterParameters("C:\\t\\VxTemp\\a.vPRT", "D:\\out dir\\a b.zip").GetString(),
               "\"C:\\t\\VxTemp\\a.vPRT\"\"\" \"D:\\out dir\\a b.zip");
}

class PackageTest : public PublishTest {
 protected:
  // A scene with one empty configuration, to be packaged.
  VXScene* makeScene() {
    VXScene* scene = nullptr;
    EXPECT_EQ(VXScene::createScene(SceneParam("t", "v", "b"), &scene), VX_SUCCESS);
    VXConfiguration* configuration = nullptr;
    scene->createConfiguration(ConfigParam("Default"), &configuration, nullptr, 0, 0);
    return scene;
  }
  // Makes a folder the plug-in's folder for the converter lookup: a module loaded under the
  // name "vexcad.dll" (a language library, which runs nothing when loaded) with `converter`
  // copied beside it as "VexWrap.exe" (none when empty).
  void pluginFolderWith(const std::string& converter) {
    fs::path folder = vextest::makeDir("plugin");
    fs::copy_file(vextest::stageDir() / "lang" / "vexcadResEng.dll", folder / "vexcad.dll");
    if (!converter.empty()) fs::copy_file(converter, folder / "VexWrap.exe");
    module_ = LoadLibraryA(windowsForm(folder / "vexcad.dll").c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
    PublishTest::TearDown();
  }
  HMODULE module_ = nullptr;
};

class FailingConverter : public PackageTest, public testing::WithParamInterface<const char*> {};

// A converter that cannot start, fails, or ends without writing the package: the package the
// user had is untouched, the write is a failure, and no temporary file is left.
TEST_P(FailingConverter, IsAFailureAndKeepsTheOldPackage) {
  pluginFolderWith(GetParam());
  fs::path target = work / "a b.zip";
  vextest::writeFile(target, "the old package");
  VXScene* scene = makeScene();
  ExportParams params;
  EXPECT_NE(save_as_exe(scene, windowsForm(target).c_str(), ".vPRT", params), VX_SUCCESS);
  VXScene::destroyScene(scene);
  EXPECT_EQ(vextest::readFile(target), "the old package");
  EXPECT_FALSE(fs::exists(fs::path(std::getenv("TMPDIR")) / "VxTemp" / "a b.vPRT"));
}

INSTANTIATE_TEST_SUITE_P(Converters, FailingConverter,
                         testing::Values("", "/bin/false", "/bin/true"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0   ? "Missing"
                                              : info.index == 1 ? "ExitsWithFailure"
                                                                : "WritesNothing");
                         });

// A temporary path past the Windows limit is a failed write, not a cut name.
TEST_F(PackageTest, TemporaryPathTooLongIsAFailure) {
  pluginFolderWith("/bin/true");
  fs::path target = work / (std::string(200, 'n') + ".zip");
  size_t before = vexwin::spawnedProcesses().size();
  VXScene* scene = makeScene();
  ExportParams params;
  std::string tag = "." + std::string(45, 't');  // one name of 246, a path past 259
  EXPECT_NE(save_as_exe(scene, windowsForm(target).c_str(), tag.c_str(), params), VX_SUCCESS);
  VXScene::destroyScene(scene);
  EXPECT_EQ(vexwin::spawnedProcesses().size(), before);
}

TEST_F(PackageTest, ConverterGetsTheTemporaryFileAndTheTarget) {
  pluginFolderWith("/bin/true");
  fs::path target = work / "pack.ZIP";
  VXScene* scene = makeScene();
  ExportParams params;
  save_as_exe(scene, windowsForm(target).c_str(), ".vPRT", params);
  VXScene::destroyScene(scene);
  auto started = vexwin::spawnedProcesses();
  ASSERT_FALSE(started.empty());
  const auto& last = started.back();
  ASSERT_EQ(last.argv.size(), 3u);
  EXPECT_EQ(last.argv[0].substr(last.argv[0].size() - 12), "\\VexWrap.exe");
  std::string temp = last.argv[1];
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '"');  // the converter drops the stray quote
  EXPECT_NE(temp.find("VxTemp\\pack.vPRT"), std::string::npos) << temp;
  EXPECT_EQ(last.argv[2], windowsForm(target));
}

TEST_F(PublishTest, SaveOfAPartWithoutExtensionWritesTheTaggedFile) {
  openExample("plate.prt");
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setExportMode(2);
  s->setPrevExportCrashed(true);
  s->setOutputFileName(windowsForm(work / "out").c_str());
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "v", "b"), &scene), VX_SUCCESS);
  ProEDocument* document = ProEApp::getInstance().getCurrent();
  ASSERT_TRUE(document->populateScene(scene, "Default", ""));
  write_vmodel(document, scene);
  VXScene::destroyScene(scene);
  ASSERT_TRUE(fs::exists(work / "out.vPRT"));
  EXPECT_EQ(s->getSaveAsType(), 0);
  EXPECT_FALSE(s->isPrevExportCrashed());
  EXPECT_TRUE(shown("IDS_PM_PROF_FILE_EXPORT_SUCCEEDED"));
  vexcore::model::Scene written = readScene(work / "out.vPRT");
  EXPECT_EQ(written.exportSettings.previousExportCrashed, 1);
}

TEST_F(PublishTest, ReadOnlyTargetIsRefusedWithOnlyThePermissionMessage) {
  openExample("plate.prt");
  fs::path target = work / "locked.vPRT";
  vextest::writeFile(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setExportMode(2);
  s->setPrevExportCrashed(true);
  s->setOutputFileName(windowsForm(target).c_str());
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "v", "b"), &scene), VX_SUCCESS);
  write_vmodel(ProEApp::getInstance().getCurrent(), scene);
  VXScene::destroyScene(scene);
  EXPECT_EQ(messageKeys(), std::vector<std::string>{"IDS_PM_PATH_WO_WRITE_PERMISSION"});
  EXPECT_TRUE(s->isPrevExportCrashed());
  EXPECT_EQ(vextest::readFile(target), "old");
}

struct BatchCase {
  const char* name;
  int saveType;
  int version;
  const char* output;   // the settings' output name, in the working folder
  const char* written;  // the file that must exist afterwards ("" for none)
  bool protectedFile;
};

class BatchWrite : public PublishTest, public testing::WithParamInterface<BatchCase> {};

// The record decides the name and the password; success is the non-interactive message and no
// window is brought to the front.
TEST_P(BatchWrite, FollowsTheRecord) {
  const BatchCase& c = GetParam();
  openExample("plate.prt");
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setExportMode(3);
  s->setOutputFileName(windowsForm(work / c.output).c_str());
  PublishOptions options;
  options.version = c.version;
  options.saveType = c.saveType;
  options.password = "pw";
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "v", "b"), &scene), VX_SUCCESS);
  ProEDocument* document = ProEApp::getInstance().getCurrent();
  ASSERT_TRUE(document->populateScene(scene, "Default", ""));
  OUTCOME outcome = batch_write_vmodel(document, scene, &options);
  VXScene::destroyScene(scene);
  if (c.written[0] == '\0') {
    EXPECT_NE(outcome, VX_SUCCESS);
    EXPECT_TRUE(shown("IDS_PM_FILE_EXPORT_FAILED"));
    return;
  }
  EXPECT_EQ(outcome, VX_SUCCESS);
  EXPECT_TRUE(shown("IDS_PM_FILE_EXPORT_SUCCEEDED"));
  EXPECT_FALSE(shown("IDS_PM_PROF_FILE_EXPORT_SUCCEEDED"));
  EXPECT_EQ(vexctl::callCount("ProWindowActivate"), 0);
  ASSERT_TRUE(fs::exists(work / c.written));
  vexcore::model::Scene read;
  std::string error;
  EXPECT_EQ(vexcore::file::readViewerFile((work / c.written).string(), "", &read, &error),
            !c.protectedFile)
      << error;
}

INSTANTIATE_TEST_SUITE_P(
    Records, BatchWrite,
    testing::Values(BatchCase{"TagAppended", 0, 300, "out", "out.vPRT", true},
                    BatchCase{"TagKeptAnyCase", 0, 300, "out.VPRT", "out.VPRT", true},
                    BatchCase{"OldRecordHasNoPassword", 0, 199, "out", "out.vPRT", false},
                    BatchCase{"PackageWithoutConverterFails", 1, 300, "out.zip", "", false}),
    [](const testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

}  // namespace
