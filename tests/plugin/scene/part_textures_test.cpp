// Texture names on the whole-part route, the test that chooses the per-surface route, and the
// body records of a translated part.
#include <gtest/gtest.h>
#include <vexcore/Logger.h>
#include <vexcore/VXConfiguration.h>
#include <vexcore/VXPart.h>
#include <vexcore/VXScene.h>

#include <algorithm>
#include <filesystem>

#include "ProEApp.h"
#include "ProEBodyHolder.h"
#include "ProEObjectRegistry.h"
#include "ProEPart.h"
#include "ProEPartSceneCreator.h"
#include "host/Session.h"
#include "model/SceneModel.h"
#include "model_test_support.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// An uncompressed 24-bit TGA of 2 x 1 pixels.
void writeImage(const fs::path& path) {
  modeltest::writeTgaRow(path, {char(50), char(100), char(200), char(10), char(20), char(30)});
}

class PartTextures : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    modeltest::setPartExport(25);
    images_ = vextest::makeDir("images");
    std::wstring folder = L"Z:" + images_.wstring();
    vexhost::Session::instance().setOption(L"texture_path", folder);
    ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene_), 1);
  }
  void TearDown() override {
    VXScene::destroyScene(scene_);
    ModelTest::TearDown();
  }

  ProEPart* part(const char* fixture) {
    ProMdl model = load(modeltest::fixture(fixture));
    ProEApp::getInstance().setCurrent(model);
    return ProEObject::getObject<ProEPart>(ProEObjectKey(model));
  }

  fs::path images_;
  VXScene* scene_ = nullptr;
};

// Faces that pass the texture test name the texture by its base name and carry one texture
// coordinate pair per vertex from the host's surface tessellation; no image enters the scene.
TEST_F(PartTextures, WholePartFacesNameTheirTextureWithCoordinatesForEveryVertex) {
  writeImage(images_ / "wood.tga");
  ProEPart* p = part("textured.prt");
  ASSERT_TRUE(p->populateScene(scene_, false));
  const auto& bodies = scene_->getModel().bodies;
  ASSERT_EQ(bodies.size(), 1u);
  ASSERT_EQ(bodies[0].faces.size(), 1u);  // no surface has its own appearance
  const auto& face = bodies[0].faces[0];
  EXPECT_EQ(face.textureName, "wood");
  EXPECT_EQ(face.uv.size(), 2 * face.vertexCount());
  EXPECT_FALSE(face.appearance.has_value());
  EXPECT_FALSE(scene_->isTextureDataPresent("wood"));
}

TEST_F(PartTextures, TextureWhoseFileCannotBeReadLeavesTheFaceItsAppearance) {
  ProEPart* p = part("textured.prt");
  ASSERT_TRUE(p->populateScene(scene_, false));
  const auto& face = scene_->getModel().bodies[0].faces[0];
  EXPECT_TRUE(face.textureName.empty());
  EXPECT_TRUE(face.appearance.has_value());
  EXPECT_TRUE(fs::is_empty(images_));  // nothing was created to find out
}

TEST_F(PartTextures, TexturesCountOnlyWhenTheHostOptionSaysYes) {
  writeImage(images_ / "wood.tga");
  ProEPart* p = part("textured.prt");
  EXPECT_FALSE(p->hasTextures());
  vexhost::Session::instance().setOption(L"texture", L"YES");
  EXPECT_TRUE(p->hasTextures());  // the part's own appearance carries it
  ProEPart* plain = part("colours.prt");
  EXPECT_FALSE(plain->hasTextures());
}

// The curve body's record repeats the face body's holes and mass properties; only the face
// body's joins the total.
TEST_F(PartTextures, CurveBodyRecordRepeatsTheFaceBodysButIsNotSummed) {
  ProMdl model = load(modeltest::example("datums.prt"));
  ProEApp::getInstance().setCurrent(model);
  ProEPart* p = ProEObject::getObject<ProEPart>(ProEObjectKey(model));
  ASSERT_TRUE(p->populateScene(scene_, true));
  ProEBodyHolder& holder = ProEBodyHolder::getInstance();
  ASSERT_NE(holder.getBody(0), nullptr);
  ASSERT_NE(holder.getBody(1), nullptr);
  EXPECT_EQ(holder.getHoles(0).size(), holder.getHoles(1).size());
  EXPECT_GT(holder.getMassProps(0).mass, 0);
  EXPECT_EQ(holder.getMassProps(0).mass, holder.getMassProps(1).mass);
  EXPECT_EQ(holder.getMassProps(0).volume, holder.getMassProps(1).volume);
  ConfigParam param("Default");
  VXConfiguration* configuration = nullptr;
  ASSERT_EQ(scene_->createConfiguration(param, &configuration, "", 120, 90), 1);
  VXPart* scenePart = nullptr;
  ASSERT_EQ(configuration->createPart("datums", &scenePart, nullptr, false), 1);
  holder.setTotalMassProps(MassProperties());
  ProEPartSceneCreator::populatePart(p, configuration, scenePart);
  EXPECT_DOUBLE_EQ(holder.getTotalMassProps().mass, holder.getMassProps(0).mass);
  const auto& node = scene_->getModel().nodes[scenePart->nodeIndex()];
  EXPECT_EQ(node.bodies.size(), 2u);
}

// Under an assembly as the current document the surfaces without an appearance of their own
// take none: the assembly gives the part its colour.
TEST_F(PartTextures, FacesWithoutOwnAppearanceStayBareUnderAnAssembly) {
  ProMdl model = load(modeltest::fixture("colours.prt"));
  ProEPart* p = ProEObject::getObject<ProEPart>(ProEObjectKey(model));
  ProEApp::getInstance().setCurrent(addBareModel(PRO_MDL_ASSEMBLY, L"top"));
  ASSERT_TRUE(p->populateScene(scene_, false));
  int bare = 0;
  for (const auto& face : scene_->getModel().bodies[0].faces)
    if (!face.appearance) ++bare;
  EXPECT_EQ(bare, 1);
}

// Three early builds of one host version take the per-surface route even without textures.
TEST_F(PartTextures, EarlyHostBuildsTakeThePerSurfaceRoute) {
  ProMdl model = load(modeltest::fixture("colours.prt"));
  ProEApp::getInstance().setCurrent(model);
  ProEApp::getInstance().setVersion("Wildfire 2", "2005230");
  ProEPart* p = ProEObject::getObject<ProEPart>(ProEObjectKey(model));
  Logger::clearRecords();
  ASSERT_TRUE(p->populateScene(scene_, false));
  ProEApp::getInstance().setVersion("27", "2010001");
  auto texts = Logger::texts(nullptr);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ProEPart::populateTexturedFaces"), texts.end());
  EXPECT_FALSE(scene_->getModel().bodies[0].faces.empty());
}

// The body counter starts again within one command between configurations; a part without
// curves must not find the curve body an earlier part left under the next index.
TEST_F(PartTextures, PartWithoutCurvesNeverTakesAnEarlierPartsCurveBody) {
  ProMdl datums = load(modeltest::example("datums.prt"));
  ProEApp::getInstance().setCurrent(datums);
  ASSERT_TRUE(ProEObject::getObject<ProEPart>(ProEObjectKey(datums))->populateScene(scene_, false));
  ASSERT_NE(ProEBodyHolder::getInstance().getBody(1), nullptr);
  ProEObjectRegistry::getInstance().deleteAll();
  ProMdl plate = load(modeltest::example("plate.prt"));
  ProEApp::getInstance().setCurrent(plate);
  ProEPart* p = ProEObject::getObject<ProEPart>(ProEObjectKey(plate));
  ASSERT_TRUE(p->populateScene(scene_, false));
  EXPECT_EQ(p->getBodyIndex(), 0);
  EXPECT_EQ(ProEBodyHolder::getInstance().getBody(1), nullptr);
}

// COLOR "no" gives the part the default appearance; TRANSPARENCY "no" drops its transparency.
TEST_F(PartTextures, HostColourOptionsDecideThePartsAppearance) {
  ProMdl model = load(modeltest::example("bracket.prt"));
  ProEApp::getInstance().setCurrent(model);
  ProEPart* p = ProEObject::getObject<ProEPart>(ProEObjectKey(model));
  ASSERT_TRUE(p->populateScene(scene_, false));
  ConfigParam param("Default");
  VXConfiguration* configuration = nullptr;
  ASSERT_EQ(scene_->createConfiguration(param, &configuration, "", 120, 90), 1);
  VXPart* scenePart = nullptr;
  ASSERT_EQ(configuration->createPart("bracket", &scenePart, nullptr, false), 1);
  ProEPartSceneCreator::populatePart(p, configuration, scenePart);
  const auto& node = scene_->getModel().nodes[scenePart->nodeIndex()];
  ASSERT_TRUE(node.appearance.has_value());
  EXPECT_FLOAT_EQ(node.appearance->diffuse[0], 0.55f * 0.9f);
  vexhost::Session::instance().setOption(L"COLOR", L"no");
  ProEPartSceneCreator::populatePart(p, configuration, scenePart);
  const auto& again = scene_->getModel().nodes[scenePart->nodeIndex()];
  EXPECT_FLOAT_EQ(again.appearance->diffuse[0], 0.9f);
  EXPECT_EQ(configuration->getScene(), scene_);
}

}  // namespace
