// A scene made through the library's API calls, every object kind in it, written by
// VXScene::serialize: the Khronos validator accepts the file with no error and no warning, and
// vexdump prints it.
#include <gtest/gtest.h>

#include "file/GlbContainer.h"
#include "file/ImageCodec.h"
#include "file_scene_fixture.h"
#include "vex_test_support.h"
#include "vexcore/ImageReader.h"
#include "vexcore/VXAnimation.h"
#include "vexcore/VXAssembly.h"
#include "vexcore/VXBOM.h"
#include "vexcore/VXBody.h"
#include "vexcore/VXConfiguration.h"
#include "vexcore/VXDrawing.h"
#include "vexcore/VXEdge.h"
#include "vexcore/VXFace.h"
#include "vexcore/VXFeature.h"
#include "vexcore/VXPart.h"
#include "vexcore/VXScene.h"
#include "vexcore/VXSheet.h"
#include "vexcore/VXStamp.h"
#include "vexcore/VXView.h"

namespace {

using namespace filetest;
using Json = nlohmann::ordered_json;

// Builds through the API what the plug-in builds for an exploded, textured assembly with a
// drawing and a stamp; `images` is a folder for the picture files the calls read.
VXScene* apiScene(const std::filesystem::path& images) {
  // The 16×8 PNG serves as configuration preview, texture and stamp image; the dump checks those
  // sizes.
  const auto picture = images / "picture.png";
  vextest::writeFile(picture, vexcore::file::encodePng(patternImage(16, 8, 2)));
  VXScene* scene = nullptr;
  EXPECT_EQ(VXScene::createScene(SceneParam("ProEngineer - 9 - 1", "Vexpub Version : 8.0",
                                            "BuildCode: 10.3.0.102"),
                                 &scene),
            VX_SUCCESS);
  VXConfiguration* cfg = nullptr;
  scene->createConfiguration(ConfigParam("Default"), &cfg, picture.c_str(), 120, 90);
  VXAssembly* root = nullptr;
  cfg->createAssembly("ASM", &root);
  VXPart* part = nullptr;
  root->createPart("PLATE<1>", &part);
  VXFeature* feature = nullptr;
  // The feature sits beside the part under the root and later carries the curves body through
  // addGeom.
  root->createFeature("A_1", &feature);

  ImageData data;
  ImageReader reader;
  // The picture is decoded and registered as the texture "picture" before the face names it in
  // setTextureParams.
  EXPECT_EQ(reader.getImageData(picture.c_str(), data, false), VX_SUCCESS);
  EXPECT_EQ(scene->createTexture("picture", 1.0, data, 2, false), VX_SUCCESS);

  VXBody* body = nullptr;
  scene->createBody("plate", &body, 0, nullptr, false);
  VXFace* face = nullptr;
  body->createFace(&face, nullptr, false);
  const float v[12] = {0, 0, 0, 0.1f, 0, 0, 0.1f, 0.1f, 0, 0, 0.1f, 0};
  const float n[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  // Four corners make a square of two triangles, {0, 1, 2} and {0, 2, 3}, each led by its count 3,
  // so 8 entries in all.
  const int list[8] = {3, 0, 1, 2, 3, 0, 2, 3};
  face->setFacets(4, v, n, 8, list, 0);
  const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  // Turned, stretched and moved in the texture's plane: a glTF viewer shows it through
  // KHR_texture_transform.
  EXPECT_EQ(face->setTextureParams("picture", 1.0, 4, uv,
                                   Transform3d(Matrix3d(0.8, 0.6, 0, -0.6, 0.8, 0, 0, 0, 1),
                                               {0.25, 0.5, 0}, 2.0)),
            VX_SUCCESS);
  // The second face reuses the same geometry but sets all four appearance slots instead of a
  // texture.
  VXFace* painted = nullptr;
  body->createFace(&painted, nullptr, false);
  painted->setFacets(4, v, n, 8, list, 0);
  FloatAppearance look;
  look.setDiffuse(0.8f, 0.2f, 0.1f);
  look.setSpecular(0.5f, 0.5f, 0.5f);
  look.setShininess(0.4f);
  look.setTransparency(0.3f);
  painted->setAppearance(look);
  part->addBody(body);
  part->setTransform(Transform3d(Point3d(0, 0, 1), 0.5));

  VXBody* curves = nullptr;
  scene->createBody("curves", &curves, 1, nullptr, false);
  VXEdge* edge = nullptr;
  // Each createEdge overwrites `edge`, so every set call that follows shapes the edge just made;
  // seven edges in all.
  curves->createEdge(&edge, nullptr, false);
  edge->setPoint({0.01, 0.02, 0.03});
  curves->createEdge(&edge, nullptr, false);
  edge->setLine({0, 0, 0}, {0.1, 0, 0});
  edge->setColor(0x00FF00);
  edge->setPattern(4);
  curves->createEdge(&edge, nullptr, false);
  edge->setArc({0, 0, 0}, {0.05, 0, 0}, {0, 0.05, 0}, 0.0f, 3.0f);
  curves->createEdge(&edge, nullptr, false);
  edge->setCircularArc({0.1, 0, 0}, {0, 0.1, 0}, {-0.1, 0, 0}, true);
  curves->createEdge(&edge, nullptr, false);
  const float poles[12] = {0, 0, 0, 0.1f, 0.1f, 0, 0.2f, 0, 0, 0.3f, 0.1f, 0};
  const float knots[7] = {0, 0, 0, 0.5f, 1, 1, 1};
  edge->setSpline(2, 4, poles, nullptr, knots, 7);
  curves->createEdge(&edge, nullptr, false);
  edge->setPolygon(4, poles, true);
  curves->createEdge(&edge, nullptr, false);
  const int strokes[2] = {2, 2};
  // Two runs of 2 points each use the first four poles. The dump shows runs [2, 2] and a 12-float
  // polygon (4 points × 3).
  edge->setPolylines(2, strokes, poles);
  feature->addGeom(curves);
  feature->setAppearance(look, true);

  VXAnimation* animation = nullptr;
  cfg->createAnimation(&animation, true);
  animation->animate(part, Transform3d(Matrix3d(), {0, 0, 0.1}, 1.0));
  VXBOM* bom = nullptr;
  cfg->createBOM(&bom, {{"ITEM NO.", 12}, {"PART NUMBER", 50}}, 0.001);
  const char* row[1] = {"PLATE.PRT"};
  bom->createRow(row, 1);
  bom->publishTable();
  cfg->addMassProp(MassProperties(0.94, 1.2e-4, 0.0175, 7850, {0.05, 0.03, 0.01}, "STEEL"));
  cfg->addHoleProps({0.05, 0.03, 0}, {0.05, 0.03, 0.02}, 0.016f);
  cfg->setVisibility(part, false);

  VXDrawing* drawing = nullptr;
  scene->createDrawing(&drawing);
  VXSheet* sheet = nullptr;
  drawing->createSheet("Sheet 1", Transform3d(), &sheet);
  VXView* view = nullptr;
  sheet->createView("FRONT", Box3d({0.01, 0.01, 0}, {0.2, 0.15, 0}), Transform3d(0.5), 0.5f,
                    &view, 0xFFFFFF, false);
  VXPart* shown = nullptr;
  // The drawing view's part shares the body already added to the assembly part.
  view->createPart("PLATE", &shown);
  shown->addBody(body);
  view->setClipRectangle(0.02f, 0.02f, 0.19f, 0.14f);
  view->addHoleProps({0.05, 0.05, 0}, {0.05, 0.05, 0.01}, 0.008);

  VXStamp* stamp = nullptr;
  scene->createStamp("stamp_1", &stamp);
  // The stamp is given the full path, yet the dump records only "picture.png".
  stamp->setImage(picture.c_str(), 3, false, true);
  // The caller owns the scene and must call VXScene::destroyScene.
  return scene;
}

TEST(ViewerFileFromApi, SceneOfEveryKindPassesTheValidatorAndVexdumpShowsIt) {
  const auto dir = vextest::makeDir("api scene");
  // One folder holds the picture, the file and the dump output; its name contains a space.
  VXScene* scene = apiScene(dir);
  ASSERT_NE(scene, nullptr);
  const auto file = dir / "ASM.vASM";
  ExportParams params;
  params.sceneKind = 1;
  ASSERT_EQ(scene->serialize(file.c_str(), params), VX_SUCCESS);
  // The scene is destroyed right after writing, so every later check reads only the file.
  VXScene::destroyScene(scene);

  expectValidGltf(file);
  std::string json, bin, error;
  // The GLB container is split into its JSON and binary chunks.
  ASSERT_TRUE(vexcore::file::unpackGlb(vextest::readFile(file), &json, &bin, &error)) << error;
  const Json root = Json::parse(json);
  // The textured face's transform has to bring KHR_texture_transform into extensionsUsed.
  EXPECT_NE(std::find(root["extensionsUsed"].begin(), root["extensionsUsed"].end(),
                      "KHR_texture_transform"),
            root["extensionsUsed"].end());

  // vexdump writes its output to dump.json; on a non-zero exit the test prints dump.err.
  ASSERT_EQ(runProgram({(vextest::stageDir() / "vexdump").string(), file.string()},
                       dir / "dump.json", dir / "dump.err"),
            0)
      << vextest::readFile(dir / "dump.err");
  const Json dump = Json::parse(vextest::readFile(dir / "dump.json"))["scene"];
  EXPECT_EQ(dump["configurations"][0]["name"], "Default");
  EXPECT_EQ(dump["configurations"][0]["preview"]["width"], 16);
  EXPECT_EQ(dump["textures"][0]["image"]["height"], 8);
  EXPECT_EQ(dump["stamps"][0]["image"]["width"], 16);
  EXPECT_EQ(dump["stamps"][0]["imagePath"], "picture.png");  // no folder of the publisher's
  EXPECT_EQ(dump["drawing"]["sheets"][0]["views"][0]["name"], "FRONT");
  // bodies[1] is "curves", the second body created; edges[6] is the polylines edge.
  EXPECT_EQ(dump["bodies"][1]["edges"].size(), 7u);
  EXPECT_EQ(dump["bodies"][1]["edges"][6]["runs"], Json::array({2, 2}));
  EXPECT_EQ(dump["bodies"][1]["edges"][6]["polygon"].size(), 12u);
}

}  // namespace
