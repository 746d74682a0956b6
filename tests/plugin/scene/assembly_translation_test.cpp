// Assemblies translated as published documents (ProEDocument::populateScene) and read back from
// the written viewer file: hidden components per level, harnesses of repeated sub-assemblies,
// the exploded state kept on every road, scene objects that were not made, datum rectangles of
// a turned level, in-place surfaces without an id.
#include <ProAssembly.h>
#include <gtest/gtest.h>
#include <vexcore/VXScene.h>
#include <vexwin/processes.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "ProEApp.h"
#include "ProEAssembly.h"
#include "ProEBodyHolder.h"
#include "ProEDocument.h"
#include "ProEExportSettings.h"
#include "ProEObjectRegistry.h"
#include "file/ViewerFile.h"
#include "host/Session.h"
#include "model/SceneModel.h"
#include "model_test_support.h"
#include "vex_control.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using vexcore::model::Scene;

constexpr const char* kBlock = R"({"type": "part", "units": {"length": "mm"},
  "features": [{"id": 1, "type": "protrusion", "add": {"box": {"corner": [0, 0, 0], "size": [10, 10, 10]}}}]})";

class AssemblyTranslation : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    dir_ = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    write("block.prt", kBlock);
    write("other.prt", kBlock);
    ProEExportSettings* settings = ProEExportSettings::getInstance();
    settings->setDocumentType(PRO_MDL_ASSEMBLY);
    settings->setExportDatums(true, PRO_MDL_ASSEMBLY);
    settings->setExportMassProperty(false, PRO_MDL_ASSEMBLY);
  }
  void TearDown() override {
    vexctl::clearInjections();
    ModelTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    vextest::writeFile(dir_ / name, text);
  }

  // Publishes the assembly (current in the host's eyes) and reads the file back; `translated`
  // is what populateScene answered.
  Scene publish(ProMdl model, bool* translated = nullptr) {
    ProEApp::getInstance().setCurrent(model);
    ProEBodyHolder::getInstance().clear();
    ProEDocument* document = ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
    VXScene* scene = nullptr;
    EXPECT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene), 1);
    Scene result;
    if (!document || !scene) return result;
    bool ok = document->populateScene(scene, "Default", "");
    if (translated) *translated = ok;
    fs::path file = dir_ / "out.vASM";
    EXPECT_EQ(scene->serialize(file.c_str(), ExportParams()), 1);
    VXScene::destroyScene(scene);
    ProEObjectRegistry::getInstance().deleteObjects();
    std::string error;
    EXPECT_TRUE(vexcore::file::readViewerFile(file.string(), "", &result, &error)) << error;
    return result;
  }

  static std::vector<std::string> partNames(const Scene& s) {
    std::vector<std::string> names;
    for (const auto& n : s.nodes)
      if (n.kind == vexcore::model::NodeKind::Part) names.push_back(n.name);
    return names;
  }

  fs::path dir_;
};

// Component ids are per parent: the root hiding its component 7 hides nothing below.
TEST_F(AssemblyTranslation, HiddenComponentIdsBelongToTheirOwnLevel) {
  write("sub.asm", R"({"type": "assembly", "components": [
    {"id": 7, "file": "other.prt"}]})");
  write("root.asm", R"({"type": "assembly", "components": [
    {"id": 7, "file": "block.prt"}, {"id": 8, "file": "sub.asm"}],
    "layers": [{"name": "OFF", "status": "hidden", "items": [7]}]})");
  Scene s = publish(load(dir_ / "root.asm"));
  EXPECT_EQ(partNames(s), std::vector<std::string>{"other"});
}

// A sub-assembly placed twice below another one draws its own harness at each place.
TEST_F(AssemblyTranslation, EveryOccurrenceOfALevelDrawsTheHarnessItsModelOwns) {
  write("inner.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "other.prt"}]})");
  write("box.asm", R"({"type": "assembly", "components": [
    {"id": 1, "file": "block.prt"}, {"id": 2, "file": "inner.asm"}],
    "harnesses": [{"name": "BOX_CABLE", "radius": 1, "points": [[0, 0, 20], [10, 0, 20]]}]})");
  write("middle.asm", R"({"type": "assembly", "components": [
    {"id": 1, "file": "box.asm"}, {"id": 2, "file": "box.asm", "placement": {"origin": [50, 0, 0]}}]})");
  write("top.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "middle.asm"}]})");
  Scene s = publish(load(dir_ / "top.asm"));
  int harnessFaces = 0;
  for (const auto& body : s.bodies)
    if (body.name == "inPlace") harnessFaces += static_cast<int>(body.faces.size());
  EXPECT_EQ(harnessFaces, 2);
}

// Instances of one part model: the host is asked once for the part's geometry and holes, the
// occurrences share its bodies, and each still carries its own placement and hole records.
TEST_F(AssemblyTranslation, InstancesOfOnePartAreTranslatedOnceAndShareItsBodies) {
  write("drilled.prt", R"({"type": "part", "units": {"length": "mm"}, "features": [
    {"id": 1, "type": "protrusion", "add": {"box": {"corner": [0, 0, 0], "size": [20, 20, 8]}}},
    {"id": 2, "type": "hole", "hole": {"point": [10, 10, 8], "diameter": 4, "depth": "through"}}]})");
  std::string components;
  for (int i = 0; i < 5; ++i)
    components += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(i + 1) +
                  ", \"file\": \"drilled.prt\", \"placement\": {\"origin\": [" +
                  std::to_string(30 * i) + ", 0, 0]}}";
  write("five.asm", R"({"type": "assembly", "components": [)" + components + "]}");
  ProMdl model = load(dir_ / "five.asm");
  vexctl::clearInjections();  // counts from here
  Scene s = publish(model);
  EXPECT_EQ(vexctl::callCount("ProPartTessellate"), 1);
  int pairSearches = vexctl::callCount("ProSurfaceSameSrfsFind");
  EXPECT_GT(pairSearches, 0);
  EXPECT_LE(pairSearches, 2) << "the hole search ran for every instance";
  std::set<std::vector<int>> bodies;
  std::set<double> places;
  int parts = 0;
  for (const auto& n : s.nodes) {
    if (n.kind != vexcore::model::NodeKind::Part) continue;
    ++parts;
    bodies.insert(n.bodies);
    places.insert(n.transform ? n.transform->translation.x : -1.0);
  }
  EXPECT_EQ(parts, 5);
  EXPECT_EQ(places.size(), 5u);
  EXPECT_EQ(bodies.size(), 1u);
  EXPECT_EQ(s.bodies.size(), 1u);
  ASSERT_EQ(s.configurations.size(), 1u);
  EXPECT_EQ(s.configurations[0].holes.size(), 5u);
}

// The walk unexplodes the assembly and puts the state back, also when a host call throws.
TEST_F(AssemblyTranslation, ExplodedStateComesBackWhenTheWalkThrows) {
  write("root.asm", R"({"type": "assembly", "exploded": true, "components": [
    {"id": 1, "file": "block.prt", "explode": [0, 0, 30]}]})");
  ProMdl model = load(dir_ / "root.asm");
  vexctl::injectThrow("ProSolidFeatVisit", 1, vexctl::ThrowKind::CString, "lost");
  auto* assembly = ProEObject::getObject<ProEAssembly>(ProEObjectKey(model));
  ASSERT_NE(assembly, nullptr);
  EXPECT_ANY_THROW(assembly->seed());
  ProBoolean exploded = PRO_B_FALSE;
  ASSERT_EQ(ProAssemblyIsExploded(static_cast<ProAssembly>(model), &exploded), PRO_TK_NO_ERROR);
  EXPECT_EQ(exploded, PRO_B_TRUE);
  ProEObjectRegistry::getInstance().deleteObjects();
}

// A scene object that was not made is never used: no "Root", no part, no table.
TEST_F(AssemblyTranslation, SceneObjectsNotMadeAreLeftOut) {
  write("root.asm", R"({"type": "assembly", "components": [
    {"id": 1, "file": "block.prt"}, {"id": 2, "file": "other.prt"}]})");
  ProMdl model = load(dir_ / "root.asm");
  bool translated = true;
  vexctl::injectFailure("VXConfiguration::createAssembly", 1, 0);
  Scene s = publish(model, &translated);
  EXPECT_FALSE(translated);
  EXPECT_TRUE(partNames(s).empty());

  vexctl::clearInjections();
  vexctl::injectFailure("VXAssembly::createPart", 1, 0);
  ProEExportSettings::getInstance()->setExportBOMTable(true);
  vexctl::injectFailure("VXConfiguration::createBOM", 1, 0);
  s = publish(model, &translated);
  EXPECT_EQ(partNames(s), std::vector<std::string>{"other"});
  EXPECT_TRUE(s.configurations[0].boms.empty());
}

// A datum plane of a turned level is turned whole: its corners, its normals and its winding.
TEST_F(AssemblyTranslation, DatumRectangleNormalsTurnWithTheirLevel) {
  write("sub.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "block.prt"}],
    "features": [{"id": 2, "type": "datum_plane", "origin": [5, 5, 0], "normal": [0, 0, 1],
                  "x_direction": [1, 0, 0], "size": [20, 20]}]})");
  write("root.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "sub.asm",
    "placement": {"origin": [0, 0, 0], "x_direction": [1, 0, 0], "y_direction": [0, 0, 1]}}]})");
  ProEExportSettings::getInstance()->setExportWithNode(false);
  Scene s = publish(load(dir_ / "root.asm"));
  int datumFaces = 0;
  for (const auto& body : s.bodies) {
    if (body.name != "inPlace") continue;
    for (const auto& face : body.faces) {
      ++datumFaces;
      // The sub-assembly's z axis lies along the root's -y.
      for (size_t i = 0; i + 2 < face.normals.size(); i += 3) {
        EXPECT_NEAR(face.normals[i], 0, 1e-6);
        EXPECT_NEAR(face.normals[i + 1], -1, 1e-6);
        EXPECT_NEAR(face.normals[i + 2], 0, 1e-6);
      }
      for (size_t i = 1; i < face.positions.size(); i += 3) EXPECT_NEAR(face.positions[i], 0, 1e-6);
      // Its triangles turn counter-clockwise about that normal: their winding points along -y.
      for (size_t t = 0; t + 2 < face.indices.size(); t += 3) {
        const float* a = &face.positions[3 * face.indices[t]];
        const float* b = &face.positions[3 * face.indices[t + 1]];
        const float* c = &face.positions[3 * face.indices[t + 2]];
        const double turn = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        EXPECT_LT(turn, 0) << "triangle " << t / 3;
      }
    }
  }
  EXPECT_EQ(datumFaces, 1);
}

// An assembly is walked once, also when it has no component: its in-place geometry is not
// collected twice.
TEST_F(AssemblyTranslation, WalkRunsOnceWithoutComponents) {
  write("root.asm", R"({"type": "assembly", "components": [],
    "features": [{"id": 2, "type": "quilt", "plane": {"origin": [0, 0, 30], "normal": [0, 0, 1],
                  "x_direction": [1, 0, 0], "width": 10, "height": 10}}]})");
  ProMdl model = load(dir_ / "root.asm");
  auto* assembly = ProEObject::getObject<ProEAssembly>(ProEObjectKey(model));
  ASSERT_NE(assembly, nullptr);
  EXPECT_TRUE(assembly->seed());
  EXPECT_FALSE(assembly->seed());
  VXScene* scene = nullptr;
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene), 1);
  assembly->populateScene(scene);
  fs::path file = dir_ / "walked.vASM";
  EXPECT_EQ(scene->serialize(file.c_str(), ExportParams()), 1);
  VXScene::destroyScene(scene);
  ProEObjectRegistry::getInstance().deleteObjects();
  Scene s;
  std::string error;
  ASSERT_TRUE(vexcore::file::readViewerFile(file.string(), "", &s, &error)) << error;
  size_t faces = 0;
  for (const auto& body : s.bodies)
    if (body.name == "inPlace") faces += body.faces.size();
  EXPECT_EQ(faces, 1u);
}

// An in-place surface whose id the host does not give is not drawn.
TEST_F(AssemblyTranslation, InPlaceSurfaceWithoutAnIdIsLeftOut) {
  write("root.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "block.prt"}],
    "features": [{"id": 2, "type": "quilt", "plane": {"origin": [0, 0, 30], "normal": [0, 0, 1],
                  "x_direction": [1, 0, 0], "width": 10, "height": 10}}]})");
  ProMdl model = load(dir_ / "root.asm");
  Scene whole = publish(model);
  size_t faces = 0;
  for (const auto& body : whole.bodies)
    if (body.name == "inPlace") faces += body.faces.size();
  EXPECT_EQ(faces, 1u);
  vexctl::injectFailure("ProSurfaceIdGet", 0, PRO_TK_BAD_INPUTS);
  Scene without = publish(model);
  for (const auto& body : without.bodies)
    if (body.name == "inPlace") {
      EXPECT_TRUE(body.faces.empty());
    }
}

// With the host option "texture" on, an in-place surface with an image texture shows it; two
// surfaces of one image take it into the scene once, converted once.
TEST_F(AssemblyTranslation, InPlaceSurfacesShowTheirTextureImage) {
  modeltest::writeTgaRow(dir_ / "wood.tga", std::string("\x10\x20\x30\x40\x50\x60", 6));
  std::string image = "Z:" + (dir_ / "wood.tga").string();
  write("root.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "block.prt"}],
    "appearances": {"wood": {"color": [1, 1, 1], "texture": {"name": ")" + image + R"("}}},
    "features": [
      {"id": 2, "type": "quilt", "appearance": "wood", "plane": {"origin": [0, 0, 30],
       "normal": [0, 0, 1], "x_direction": [1, 0, 0], "width": 10, "height": 10}},
      {"id": 3, "type": "quilt", "appearance": "wood", "plane": {"origin": [0, 0, 40],
       "normal": [0, 0, 1], "x_direction": [1, 0, 0], "width": 10, "height": 10}}]})");
  auto stage = vextest::stageDir();
  vexhost::Session::instance().setPlugin((stage / "vexcad.dll").string(), (stage / "text").string());
  vexhost::Session::instance().setOption(L"texture", L"YES");
  size_t spawned = vexwin::spawnedProcesses().size();
  Scene s = publish(load(dir_ / "root.asm"));
  int textured = 0;
  for (const auto& body : s.bodies)
    if (body.name == "inPlace")
      for (const auto& face : body.faces) {
        EXPECT_EQ(face.textureName, "wood");
        EXPECT_EQ(face.uv.size(), face.positions.size() / 3 * 2);
        ++textured;
      }
  EXPECT_EQ(textured, 2);  // a textured surface keeps a face of its own
  ASSERT_EQ(s.textures.size(), 1u);
  EXPECT_EQ(s.textures[0].name, "wood");
  EXPECT_EQ(vexwin::spawnedProcesses().size(), spawned + 1);  // one conversion
}

// Two in-place surfaces whose images share a base name in different folders show each its own
// image, the second under "<base>-2", as part surfaces do.
TEST_F(AssemblyTranslation, InPlaceImagesOfOneBaseNameKeepTheirOwnTextures) {
  fs::create_directories(dir_ / "alt");
  modeltest::writeTgaRow(dir_ / "wood.tga", std::string("\x10\x20\x30\x40\x50\x60", 6));
  modeltest::writeTgaRow(dir_ / "alt" / "wood.tga", std::string("\x90\x80\x70\x60\x50\x40", 6));
  std::string first = "Z:" + (dir_ / "wood.tga").string();
  std::string second = "Z:" + (dir_ / "alt" / "wood.tga").string();
  write("root.asm", R"({"type": "assembly", "components": [{"id": 1, "file": "block.prt"}],
    "appearances": {"wood": {"color": [1, 1, 1], "texture": {"name": ")" +
                        first + R"("}},
                    "alt": {"color": [1, 1, 1], "texture": {"name": ")" +
                        second + R"("}}},
    "features": [
      {"id": 2, "type": "quilt", "appearance": "wood", "plane": {"origin": [0, 0, 30],
       "normal": [0, 0, 1], "x_direction": [1, 0, 0], "width": 10, "height": 10}},
      {"id": 3, "type": "quilt", "appearance": "alt", "plane": {"origin": [0, 0, 40],
       "normal": [0, 0, 1], "x_direction": [1, 0, 0], "width": 10, "height": 10}}]})");
  auto stage = vextest::stageDir();
  vexhost::Session::instance().setPlugin((stage / "vexcad.dll").string(),
                                         (stage / "text").string());
  vexhost::Session::instance().setOption(L"texture", L"yes");
  Scene s = publish(load(dir_ / "root.asm"));
  std::vector<std::string> named;
  for (const auto& body : s.bodies)
    if (body.name == "inPlace")
      for (const auto& face : body.faces) named.push_back(face.textureName);
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, (std::vector<std::string>{"wood", "wood-2"}));
  ASSERT_EQ(s.textures.size(), 2u);
  EXPECT_NE(s.textures[0].image.rgba, s.textures[1].image.rgba);
}

}  // namespace
