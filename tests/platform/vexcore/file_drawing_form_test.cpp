// The glTF form of a drawing: 2D content arrives in metres, so neither the sheet's transform nor
// a view's 3D placement moves it; a view's parts are turned as the view, at the view's scale, at
// its place on the sheet in metres, and moved along the view's direction until their nearest
// point (inside the view's clip rectangle) lies just behind the sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "file/TinyGltf.h"
#include "file/ViewerFile.h"
#include "file_scene_fixture.h"
#include "vex_gltf_strict.h"

namespace {

using namespace filetest;

const tinygltf::Node* nodeNamed(const tinygltf::Model& m, const std::string& name, int* index) {
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (m.nodes[i].name == name) {
      *index = int(i);
      return &m.nodes[i];
    }
  return nullptr;
}

bool isChild(const tinygltf::Node& parent, int child) {
  for (int c : parent.children)
    if (c == child) return true;
  return false;
}

TEST(DrawingForm, TwoDContentStaysInMetresAndViewPartsArePlacedByTheView) {
  model::Scene scene = fullScene();
  model::Sheet& sheet = scene.drawing->sheets[0];
  sheet.transform = turnedTransform(0, {0, 0, 0}, 0.001);  // millimetres to metres
  model::View& view = sheet.views[0];
  view.clip.reset();  // unclipped: the view's 2D body lies outside the fixture's rectangle
  view.transform = turnedTransform(1.5707963267948966, {70, 60, -200}, 2.0);
  view.scale = 0.5f;
  std::string bytes, error;
  ASSERT_TRUE(vexcore::file::encodeViewerFile(scene, "", &bytes, &error)) << error;
  tinygltf::TinyGLTF loader;
  tinygltf::Model m;
  std::string err, warn;
  loader.SetImageLoader(
      [](tinygltf::Image* image, const int, std::string*, std::string*, int, int,
         const unsigned char*, int, void*) {
        image->as_is = true;
        return true;
      },
      nullptr);
  ASSERT_TRUE(loader.LoadBinaryFromMemory(&m, &err, &warn,
                                          reinterpret_cast<const unsigned char*>(bytes.data()),
                                          unsigned(bytes.size())))
      << err;
  int sheetIndex = -1, viewIndex = -1, placedIndex = -1, linesIndex = -1;
  const tinygltf::Node* sheetNode = nodeNamed(m, "Sheet 1", &sheetIndex);
  const tinygltf::Node* viewNode = nodeNamed(m, "FRONT", &viewIndex);
  const tinygltf::Node* placed = nodeNamed(m, "FRONT 3D", &placedIndex);
  ASSERT_TRUE(sheetNode && viewNode && placed);
  EXPECT_TRUE(sheetNode->scale.empty() && sheetNode->translation.empty());
  EXPECT_TRUE(viewNode->scale.empty() && viewNode->translation.empty() &&
              viewNode->rotation.empty());
  EXPECT_TRUE(isChild(*sheetNode, viewIndex));
  EXPECT_TRUE(isChild(*viewNode, placedIndex));
  // The view's 2D body hangs under the view, not under its 3D placement.
  nodeNamed(m, "view lines", &linesIndex);
  EXPECT_TRUE(isChild(*viewNode, linesIndex));
  ASSERT_EQ(placed->scale.size(), 3u);
  EXPECT_NEAR(placed->scale[0], 0.5, 1e-7);
  ASSERT_EQ(placed->translation.size(), 3u);
  EXPECT_NEAR(placed->translation[0], 0.070, 1e-12);
  EXPECT_NEAR(placed->translation[1], 0.060, 1e-12);
  // The view's depth (0.2 m) gives way: the part's nearest point, 40 mm up in its body (0.5 of
  // it on the sheet), lies 0.2 mm behind the sheet.
  EXPECT_NEAR(placed->translation[2], -0.0002 - 0.5 * 0.040, 1e-9);
  ASSERT_EQ(placed->rotation.size(), 4u);  // a quarter turn about z
  EXPECT_NEAR(std::fabs(placed->rotation[2]), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(std::fabs(placed->rotation[3]), std::sqrt(0.5), 1e-9);
}

// A view's part of one sloping square, rising 0.1 m along x, seen straight on at scale 1 and
// 1 m deep in the view; with a clip rectangle that keeps x up to `clipX` when it is above 0.
model::Scene slopeInAView(double clipX) {
  model::Scene scene;
  model::Body body;
  body.name = "slope";
  model::Face face;
  face.positions = {0, 0, 0, 0.1f, 0, 0.1f, 0.1f, 0.1f, 0.1f, 0, 0.1f, 0};
  face.indices = {0, 1, 2, 0, 2, 3};
  body.faces.push_back(face);
  scene.bodies.push_back(body);
  model::Node part = makeNode(model::NodeKind::Part, "SLOPE", model::kNone, model::kNone);
  part.sheet = 0;
  part.view = 0;
  part.bodies = {0};
  scene.nodes.push_back(part);
  model::View view;
  view.name = "FRONT";
  view.transform = turnedTransform(0, {0, 0, -1}, 1.0);
  view.roots = {0};
  if (clipX > 0) view.clip = model::ClipRectangle{0, 0, float(clipX), 0.1f};
  model::Sheet sheet;
  sheet.name = "Sheet 1";
  sheet.views.push_back(view);
  scene.drawing = model::Drawing{{sheet}};
  return scene;
}

TEST(DrawingForm, ViewPartsLieJustBehindTheSheetAtTheirNearestShownPoint) {
  // The slope's top is 0.1 m above its foot; cut at x = 0.05 m, its shown top is halfway up.
  for (const auto& [clipX, top] : {std::pair{0.0, 0.1}, {0.05, 0.05}}) {
    SCOPED_TRACE("clipped at " + std::to_string(clipX));
    std::string bytes, error;
    ASSERT_TRUE(vexcore::file::encodeViewerFile(slopeInAView(clipX), "", &bytes, &error)) << error;
    tinygltf::Model m;
    std::string err, warn;
    ASSERT_TRUE(vextest::loadStrictly(bytes, &m, &err, &warn)) << err;
    int index = -1;
    const tinygltf::Node* placed = nodeNamed(m, "FRONT 3D", &index);
    ASSERT_TRUE(placed);
    // Only along the view's direction: x and y stay where the view puts them.
    ASSERT_EQ(placed->translation.size(), 3u);
    EXPECT_EQ(placed->translation[0], 0);
    EXPECT_EQ(placed->translation[1], 0);
    EXPECT_NEAR(placed->translation[2], -top - 0.0002, 1e-7);
  }
}

}  // namespace
