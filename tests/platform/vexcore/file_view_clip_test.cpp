// A drawing view's clip rectangle in the geometry: its parts' triangles and its lines are cut at
// the rectangle (normals and texture coordinates carried along), so that no vertex of the view
// lies outside it in any glTF client, in the materials the view's parts are seen in; views without
// a clip share the whole mesh; the library's reader still reads the whole bodies and the
// rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "file/SceneDump.h"
#include "file/TinyGltf.h"
#include "file/ViewClip.h"
#include "file/ViewerFile.h"
#include "file_scene_fixture.h"
#include "vex_gltf_strict.h"
#include "vex_test_support.h"

namespace {

using namespace filetest;
namespace file = vexcore::file;

// Twice the area of the face's triangles seen along z.
double areaXY(const model::Face& f) {
  double sum = 0;
  for (size_t t = 0; t + 2 < f.indices.size(); t += 3) {
    const float* a = &f.positions[f.indices[t] * 3];
    const float* b = &f.positions[f.indices[t + 1] * 3];
    const float* c = &f.positions[f.indices[t + 2] * 3];
    sum += (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
  }
  return sum / 2;
}

model::ClipRectangle rect(float x1, float y1, float x2, float y2) {
  return {x1, y1, x2, y2};
}

TEST(ViewClip, TrianglesAreCutAtTheRectangleWithTheirData) {
  model::Face square = squareFace("top", 1.0f);
  square.uv = {0, 0, 1, 0, 1, 1, 0, 1};
  // y given top first, as the drawing view gives it.
  const file::ClipPlanes clip = file::clipPlanesFor(rect(0.25f, 0.75f, 0.75f, 0.5f), {});
  const model::Face cut = file::clipFace(square, clip);
  EXPECT_NEAR(areaXY(cut), 0.5 * 0.25, 1e-6);
  ASSERT_EQ(cut.uv.size(), cut.vertexCount() * 2);
  ASSERT_EQ(cut.normals.size(), cut.positions.size());
  for (size_t i = 0; i < cut.vertexCount(); ++i) {
    EXPECT_GE(cut.positions[i * 3], 0.25f);
    EXPECT_LE(cut.positions[i * 3], 0.75f);
    EXPECT_GE(cut.positions[i * 3 + 1], 0.5f);
    EXPECT_LE(cut.positions[i * 3 + 1], 0.75f);
    // The square's texture runs with its place; its normal is +z throughout.
    EXPECT_NEAR(cut.uv[i * 2], cut.positions[i * 3], 1e-6);
    EXPECT_NEAR(cut.uv[i * 2 + 1], cut.positions[i * 3 + 1], 1e-6);
    EXPECT_NEAR(cut.normals[i * 3 + 2], 1.0f, 1e-6);
  }
  EXPECT_EQ(cut.name, "top");
}

TEST(ViewClip, TheRectangleIsTakenIntoTheMeshsOwnCoordinates) {
  // The mesh turned a quarter about z, doubled and moved: its x runs up the sheet.
  const model::Transform toSheet = turnedTransform(1.5707963267948966, {1, 0, 0}, 2.0);
  const file::ClipPlanes clip = file::clipPlanesFor(rect(0.5f, 0.0f, 1.0f, 1.0f), toSheet);
  const model::Face cut = file::clipFace(squareFace("", 1.0f), clip);
  // On the sheet the square covers x 0..1 (from -2..0 squeezed by the rectangle), y 0..1.
  EXPECT_NEAR(areaXY(cut), 0.25 * 0.5, 1e-6);
  for (size_t i = 0; i < cut.vertexCount(); ++i) {
    const double x = 1 - 2 * cut.positions[i * 3 + 1], y = 2 * cut.positions[i * 3];
    EXPECT_GE(x, 0.5 - 1e-6);
    EXPECT_LE(y, 1.0 + 1e-6);
  }
}

TEST(ViewClip, LinesAndPointsAreCutOrDropped) {
  const file::ClipPlanes clip = file::clipPlanesFor(rect(0, 0, 1, 1), {});
  file::EdgeShape strip;
  strip.mode = file::kModeLineStrip;
  strip.positions = {-1, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 2, 0};
  const file::EdgeShape cut = file::clipShape(strip, clip);
  EXPECT_EQ(cut.mode, file::kModeLines);
  EXPECT_EQ(cut.positions,
            (std::vector<float>{0, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, 1, 0}));
  file::EdgeShape inside = strip;
  inside.positions = {0.1f, 0.1f, 0, 0.9f, 0.9f, 0};
  EXPECT_EQ(file::clipShape(inside, clip).positions, inside.positions);  // kept as it is
  EXPECT_EQ(file::clipShape(inside, clip).mode, file::kModeLineStrip);
  file::EdgeShape points;
  points.positions = {0.5f, 0.5f, 0, 2, 2, 0};
  EXPECT_EQ(file::clipShape(points, clip).positions, (std::vector<float>{0.5f, 0.5f, 0}));
}

// The fixture's drawing view holds a part and a 2D body; every vertex under the view's glTF
// node, placed by the node transforms, lies in the clip rectangle.
TEST(ViewClip, NoVertexOfAClippedViewLiesOutsideItInTheFile) {
  model::Scene scene = fullScene();
  model::View& view = scene.drawing->sheets[0].views[0];
  view.clip = rect(0.02f, 0.09f, 0.1f, 0.05f);
  scene.bodies[4].transform.reset();  // the 2D body across the rectangle
  scene.bodies[4].edges[1].points = {{0, 0.07, 0}, {0.2, 0.07, 0}};
  std::string bytes, error;
  ASSERT_TRUE(file::encodeViewerFile(scene, "", &bytes, &error)) << error;
  tinygltf::Model m;
  std::string err, warn;
  ASSERT_TRUE(vextest::loadStrictly(bytes, &m, &err, &warn)) << err;

  int viewNode = -1;
  for (size_t i = 0; i < m.nodes.size(); ++i)
    if (m.nodes[i].name == "FRONT") viewNode = int(i);
  ASSERT_GE(viewNode, 0);
  size_t vertices = 0, outside = 0, triangles = 0, lines = 0;
  // Walks the view's subtree with each node's transform (translation, rotation, scale).
  std::function<void(int, std::array<double, 12>)> walk = [&](int index,
                                                              std::array<double, 12> parent) {
    const tinygltf::Node& n = m.nodes[size_t(index)];
    std::array<double, 12> local{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};  // row-major 3x3, then t
    double s = n.scale.empty() ? 1.0 : n.scale[0];
    if (n.rotation.size() == 4) {
      const double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
      local = {1 - 2 * (y * y + z * z),
               2 * (x * y - z * w),
               2 * (x * z + y * w),
               2 * (x * y + z * w),
               1 - 2 * (x * x + z * z),
               2 * (y * z - x * w),
               2 * (x * z - y * w),
               2 * (y * z + x * w),
               1 - 2 * (x * x + y * y),
               0,
               0,
               0};
    }
    for (int k = 0; k < 9; ++k) local[size_t(k)] *= s;
    if (n.translation.size() == 3)
      local[9] = n.translation[0], local[10] = n.translation[1], local[11] = n.translation[2];
    std::array<double, 12> world{};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k)
          world[size_t(r * 3 + c)] += parent[size_t(r * 3 + k)] * local[size_t(k * 3 + c)];
      world[size_t(9 + r)] = parent[size_t(9 + r)];
      for (int k = 0; k < 3; ++k)
        world[size_t(9 + r)] += parent[size_t(r * 3 + k)] * local[size_t(9 + k)];
    }
    if (n.mesh >= 0) {
      for (const auto& p : m.meshes[size_t(n.mesh)].primitives) {
        (p.mode == TINYGLTF_MODE_TRIANGLES ? triangles : lines) += 1;
        const tinygltf::Accessor& a = m.accessors[size_t(p.attributes.at("POSITION"))];
        const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
        const unsigned char* base = m.buffers[0].data.data() + v.byteOffset + a.byteOffset;
        for (size_t i = 0; i < a.count; ++i) {
          float q[3];
          std::memcpy(q, base + i * 12, 12);
          const double x = world[9] + world[0] * q[0] + world[1] * q[1] + world[2] * q[2];
          const double y = world[10] + world[3] * q[0] + world[4] * q[1] + world[5] * q[2];
          ++vertices;
          outside += x < 0.02 - 1e-7 || x > 0.1 + 1e-7 || y < 0.05 - 1e-7 || y > 0.09 + 1e-7;
        }
      }
    }
    for (int child : n.children) walk(child, world);
  };
  walk(viewNode, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  EXPECT_GT(triangles, 0u);
  EXPECT_GT(lines, 0u);
  EXPECT_GT(vertices, 0u);
  EXPECT_EQ(outside, 0u) << outside << " of " << vertices;

  // The configuration's part keeps the whole body, and the reader reads the scene as it was.
  model::Scene back;
  ASSERT_TRUE(file::decodeViewerFile(bytes, "", &back, &error)) << error;
  EXPECT_EQ(file::dumpScene(back), file::dumpScene(scene));
}

using vextest::srgbToLinear;

// The clipped view's part has an appearance of its own: its cut faces keep the materials its whole
// mesh has in that look (the textured face its own colour and picture unless the part
// overrides it, the plain face the part's colour).
class ClippedLook : public testing::TestWithParam<bool> {};

TEST_P(ClippedLook, CutFacesKeepTheMaterialsOfTheLookTheyAreDrawnIn) {
  const bool overrides = GetParam();
  model::Scene scene = fullScene();
  model::Appearance red;
  red.diffuse = {0.8f, 0.2f, 0.1f};
  red.flags = model::Appearance::kDiffuse;
  scene.nodes[4].appearance = red;  // VIEW_PART, in the clipped view
  scene.nodes[4].appearanceOverride = overrides;
  std::string bytes, error;
  ASSERT_TRUE(file::encodeViewerFile(scene, "", &bytes, &error)) << error;
  tinygltf::Model m;
  std::string err, warn;
  ASSERT_TRUE(vextest::loadStrictly(bytes, &m, &err, &warn)) << err;
  ASSERT_EQ(m.nodes[4].name, "VIEW_PART");
  ASSERT_EQ(m.nodes[4].children.size(), 1u);
  const int mesh = m.nodes[size_t(m.nodes[4].children[0])].mesh;
  ASSERT_GE(mesh, 0);
  const model::Appearance own = *scene.bodies[0].faces[0].appearance;
  int checked = 0;
  for (const tinygltf::Primitive& p : m.meshes[size_t(mesh)].primitives) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) continue;
    ++checked;
    ASSERT_GE(p.material, 0);
    const tinygltf::Material& material = m.materials[size_t(p.material)];
    const bool textured = p.attributes.count("TEXCOORD_0") > 0;
    const model::Appearance& seen = textured && !overrides ? own : red;
    const std::vector<double>& factor = material.pbrMetallicRoughness.baseColorFactor;
    ASSERT_EQ(factor.size(), 4u);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(factor[size_t(k)], srgbToLinear(seen.diffuse[size_t(k)]), 1e-6);
    EXPECT_NEAR(factor[3], textured && !overrides ? 1.0 - own.transparency : 1.0, 1e-6);
    EXPECT_EQ(material.pbrMetallicRoughness.baseColorTexture.index >= 0, textured);
  }
  EXPECT_EQ(checked, 2);  // both faces reach into the rectangle
}

INSTANTIATE_TEST_SUITE_P(PartLook, ClippedLook, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Overriding" : "Inherited");
                         });

TEST(ViewClip, AClippedSceneIsWrittenTheSameTwiceAndPassesTheValidator) {
  model::Scene scene = fullScene();
  scene.drawing->sheets[0].views[0].clip = rect(0.02f, 0.09f, 0.1f, 0.05f);
  std::string first, second, error;
  ASSERT_TRUE(file::encodeViewerFile(scene, "", &first, &error)) << error;
  ASSERT_TRUE(file::encodeViewerFile(scene, "", &second, &error)) << error;
  EXPECT_EQ(first, second);
  const auto path = vextest::makeDir("clipped view") / "clipped.vDRW";
  vextest::writeFile(path, first);
  expectValidGltf(path);
}

}  // namespace
