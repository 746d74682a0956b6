// VXEngine: publish writes the scene to a temporary viewer file, hands it to the program named
// by VEXTRA_VIEWER (started directly, one argument) and removes its temporary files; help and the
// update check are recorded. VXHelp shows existing files only.
#include <gtest/gtest.h>
#include <vex_control.h>

#include <filesystem>
#include <string>

#include "vex_test_support.h"
#include "vexcore/Logger.h"
#include "vexcore/VXBody.h"
#include "vexcore/VXConfiguration.h"
#include "vexcore/VXEngine.h"
#include "vexcore/VXFace.h"
#include "vexcore/VXHelp.h"
#include "vexcore/VXPart.h"
#include "vexcore/VXScene.h"

namespace fs = std::filesystem;

namespace {

// Fixture that gives every engine test a small scene to publish: one configuration holding the
// part PLATE, whose single body has one face made of one triangle. TearDown destroys the scene
// after each test.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VXScene::createScene(SceneParam("t", "v", "b"), &scene), VX_SUCCESS);
    VXConfiguration* cfg = nullptr;
    VXPart* part = nullptr;
    VXBody* body = nullptr;
    VXFace* face = nullptr;
    scene->createConfiguration(ConfigParam("Default"), &cfg, nullptr, 120, 90);
    cfg->createPart("PLATE", &part, nullptr, false);
    scene->createBody("body0", &body, 0, nullptr, false);
    body->createFace(&face, nullptr, false);
    const float v[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float n[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The facet list starts with a corner count and then gives that many vertex indices. So 3, 2,
    // 1, 0 is one triangle whose three vertices are handed over in reverse order.
    const int list[4] = {3, 2, 1, 0};
    face->setFacets(3, v, n, 4, list, 0);
    part->addBody(body);
    // The display name is a Windows-form path. The test without a viewer expects only its last
    // part, PLATE.vPRT, in the message and as the temporary file's name.
    scene->setDisplayFileName("Z:\\work\\PLATE.vPRT");
  }
  void TearDown() override { VXScene::destroyScene(scene); }

  // The temporary folders publish made under TMPDIR.
  static int publishFolders() {
    // Counts the entries in the system temporary folder whose names start with "vexpub-". rfind
    // with position 0 is a prefix test. A count of 0 after publish means no such folder is left,
    // including any left by an earlier run.
    int n = 0;
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
      if (e.path().filename().string().rfind("vexpub-", 0) == 0) ++n;
    return n;
  }

  VXScene* scene = nullptr;
};

TEST_F(EngineTest, PublishHandsTheViewerFileToTheViewerAndRemovesIt) {
  fs::path copy = vextest::makeDir("viewer") / "seen.vPRT";
  vextest::ScopedEnv viewer("VEXTRA_VIEWER", VEXCORE_TEST_VIEWER);
  vextest::ScopedEnv target("VEXCORE_VIEWER_COPY", copy.c_str());
  VXEngine engine;
  ASSERT_EQ(engine.publish(scene, ExportParams(), "Z:\\work\\PLATE.vPRT"), VX_SUCCESS);
  std::string bytes = vextest::readFile(copy);
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(bytes.substr(0, 4), "glTF");  // the viewer got a whole viewer file
  EXPECT_EQ(engine.getLastFile(), "");
  EXPECT_EQ(publishFolders(), 0);
}

TEST_F(EngineTest, ViewerThatFailsGivesAFailureAndStillCleansUp) {
  vextest::ScopedEnv viewer("VEXTRA_VIEWER", VEXCORE_TEST_VIEWER);
  vextest::ScopedEnv fail("VEXCORE_VIEWER_FAIL", "1");
  VXEngine engine;
  EXPECT_NE(engine.publish(scene, ExportParams(), "PLATE.vPRT"), VX_SUCCESS);
  EXPECT_EQ(publishFolders(), 0);
}

// A program path that does not exist cannot be started. This gives a failure, and nothing is left
// behind.
TEST_F(EngineTest, ViewerThatCannotStartGivesAFailure) {
  vextest::ScopedEnv viewer("VEXTRA_VIEWER", "/nonexistent/viewer");
  VXEngine engine;
  EXPECT_NE(engine.publish(scene, ExportParams(), "PLATE.vPRT"), VX_SUCCESS);
  EXPECT_EQ(publishFolders(), 0);
}

// The inner block bounds the engine's lifetime. While the engine lives, its file exists and its
// full path appears in a vexcore log line. Once the engine is destroyed, both the file and its
// folder are gone.
TEST_F(EngineTest, WithoutViewerThePathIsLoggedAndTheFileLastsAsLongAsTheEngine) {
  vextest::ScopedEnv viewer("VEXTRA_VIEWER", nullptr);
  Logger::clearRecords();
  std::string file;
  {
    VXEngine engine;
    // Capture must begin before publish, or the message about VEXTRA_VIEWER is missed.
    testing::internal::CaptureStderr();
    ASSERT_EQ(engine.publish(scene, ExportParams(), "Z:\\work\\PLATE.vPRT"), VX_SUCCESS);
    // Nobody sees the file: the user is told what to set to see it.
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("VEXTRA_VIEWER is not set, so PLATE.vPRT is not shown"), std::string::npos)
        << said;
    file = engine.getLastFile();
    EXPECT_EQ(fs::path(file).filename(), "PLATE.vPRT");
    EXPECT_TRUE(fs::exists(file));
    bool logged = false;
    // The check passes if any vexcore line contains the full temporary path.
    for (const std::string& t : Logger::texts("vexcore")) logged |= t.find(file) != std::string::npos;
    EXPECT_TRUE(logged);
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(publishFolders(), 0);
}

// Injections are cleared before and after the test, so this forced publish failure cannot reach
// other tests. The failure must come before any folder is made.
TEST_F(EngineTest, InjectedPublishFailureWritesNothing) {
  vexctl::clearInjections();
  vexctl::injectFailure("VXEngine::publish", 1, 0);
  VXEngine engine;
  EXPECT_NE(engine.publish(scene, ExportParams(), "PLATE.vPRT"), VX_SUCCESS);
  EXPECT_EQ(publishFolders(), 0);
  vexctl::clearInjections();
}

// Each of the two calls adds one UI record, and the help call's record comes first. The update
// check logs its five arguments last, with the final three in brackets.
TEST(VXEngineCalls, HelpAndUpdateCheckAreRecordedWithTheirTexts) {
  vexctl::uiRecordClear();
  Logger::clearRecords();
  VXEngine engine;
  EXPECT_EQ(engine.displayHelp(), VX_SUCCESS);
  EXPECT_EQ(engine.checkForUpdates("proe_vexpub", "10.3.0.102", "s22", "s21", "s23"), VX_SUCCESS);
  auto texts = Logger::texts("vexcore");
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back().find("proe_vexpub 10.3.0.102 [s22] [s21] [s23]"), std::string::npos);
  auto shown = vexctl::uiRecorded();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], "viewer help");
}

TEST(VXHelp, DisplaysExistingFilesOnly) {
  auto dir = vextest::makeDir("help");
  fs::create_directories(dir / "Lang");
  vextest::writeFile(dir / "Lang" / "VextraHelp.chm", "help");
  // The absolute POSIX path gets a "Z:" prefix and backslashes. For example,
  // /tmp/d/Lang/VextraHelp.chm becomes Z:\tmp\d\Lang\VextraHelp.chm, which displayFile must map
  // back to the real file.
  std::string windows = "Z:" + (dir / "Lang" / "VextraHelp.chm").string();
  for (char& c : windows)
    if (c == '/') c = '\\';
  EXPECT_TRUE(VXHelp::displayFile(windows.c_str()));
  EXPECT_FALSE(VXHelp::displayFile((dir / "Lang" / "missing.chm").c_str()));
  EXPECT_FALSE(VXHelp::displayFile((dir / "Lang").c_str()));  // a folder
  EXPECT_FALSE(VXHelp::displayFile(nullptr));
}

// The pointer starts non-null so the test can see that a failed createScene resets it to null. The
// call straight after succeeds, which shows this injection fails only the first call.
TEST(VXSceneCreate, InjectedFailureGivesNoScene) {
  vexctl::clearInjections();
  vexctl::injectFailure("VXScene::createScene", 1, 0);
  VXScene* scene = reinterpret_cast<VXScene*>(0x10);
  EXPECT_EQ(VXScene::createScene(SceneParam(), &scene), VX_FAILURE);
  EXPECT_EQ(scene, nullptr);
  EXPECT_EQ(VXScene::createScene(SceneParam(), &scene), VX_SUCCESS);  // the next one works
  VXScene::destroyScene(scene);
  vexctl::clearInjections();
}

}  // namespace
