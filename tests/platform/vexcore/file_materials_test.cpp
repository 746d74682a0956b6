// The core glTF materials of faces, as a generic glTF client reads them: every face primitive is
// coloured by the appearance it is seen in (its own, its part's, an overriding part's, or the
// default), in linear values, transparent ones blended, open surfaces double-sided; one material
// per look; a body seen in two looks gets two meshes over the same accessors; our reader still
// reads each face's own appearance.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "file/GlbContainer.h"
#include "file/ViewerFile.h"
#include "file_scene_fixture.h"
#include "vex_test_support.h"

namespace {

using namespace filetest;
using vexcore::file::decodeViewerFile;
using vexcore::file::encodeViewerFile;
using Json = nlohmann::ordered_json;

using vextest::srgbToLinear;

// Builds an appearance from a diffuse colour, with specular fixed at a 0.5 grey and shininess at
// 0.5. Each field that is set gets its flag. Transparency is flagged only when it is above 0, so
// an opaque colour carries no kTransparency flag, and expectedFactor then gives it an alpha of 1.
model::Appearance colour(float r, float g, float b, float transparency = 0) {
  model::Appearance a;
  a.diffuse = {r, g, b};
  a.specular = {0.5f, 0.5f, 0.5f};
  a.shininess = 0.5f;
  a.flags =
      model::Appearance::kDiffuse | model::Appearance::kSpecular | model::Appearance::kShininess;
  if (transparency > 0) {
    a.transparency = transparency;
    a.flags |= model::Appearance::kTransparency;
  }
  return a;
}

// A closed tetrahedron: every edge has two triangles.
model::Face tetrahedron() {
  model::Face f;
  // The four corners are the origin and points 0.1 m along x, y and z.
  f.positions = {0, 0, 0, 0.1f, 0, 0, 0, 0.1f, 0, 0, 0, 0.1f};
  // These are four triangles over four corners. Each of the six edges is shared by exactly two
  // triangles, so the surface has no open rim, and expectColour relies on that to expect no
  // doubleSided.
  f.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
  return f;
}

// One configuration with the given part nodes, each drawing body 0 (a tetrahedron split into
// two faces, the first with `faceLook`).
model::Scene partsScene(const std::optional<model::Appearance>& faceLook,
                        const std::vector<std::optional<model::Appearance>>& partLooks,
                        bool overrides = false) {
  // Both faces reuse the tetrahedron's corners, and each takes two of its four triangles. Only the
  // first face gets `faceLook`; the second has no appearance of its own, so its look comes from
  // its part or the default. Node 0 is the single root assembly of the configuration.
  model::Scene scene;
  model::Face whole = tetrahedron();
  model::Face first, second;
  first.positions = second.positions = whole.positions;
  first.indices = {0, 2, 1, 0, 1, 3};
  second.indices = {0, 3, 2, 1, 2, 3};
  first.appearance = faceLook;
  model::Body body;
  body.name = "body0";
  body.faces = {first, second};
  scene.bodies.push_back(body);
  model::Configuration config;
  config.name = "c";
  scene.nodes.push_back(makeNode(model::NodeKind::Assembly, "root", model::kNone, 0));
  config.roots = {0};
  for (const auto& look : partLooks) {
    model::Node part = makeNode(model::NodeKind::Part, "part", 0, 0);
    part.appearance = look;
    part.appearanceOverride = overrides;
    part.bodies = {0};
    // The part's index is taken before the push, so the parts become scene nodes 1, 2, 3 and so
    // on, in the order of `partLooks`. This is the node numbering that materialOf and the tests
    // pass in.
    scene.nodes[0].children.push_back(model::Index(scene.nodes.size()));
    scene.nodes.push_back(part);
  }
  scene.configurations.push_back(config);
  return scene;
}

// The material of face `face` as drawn by scene node `node`, from core glTF alone.
Json materialOf(const Json& root, int node, int face) {
  // This reads the glTF node at the same index as the scene node and takes its first child as the
  // node that holds the mesh. Primitive `face` is taken to be the primitive of that face.
  const int helper = root["nodes"][node]["children"][0];
  const int mesh = root["nodes"][helper]["mesh"];
  const Json& primitive = root["meshes"][mesh]["primitives"][face];
  EXPECT_TRUE(primitive.contains("material"));
  return root["materials"][int(primitive["material"])];
}

std::vector<double> expectedFactor(const model::Appearance& a) {
  // The glTF alpha is the inverse of transparency. For example, kGlass has transparency 0.4, which
  // gives alpha 0.6 and so a BLEND material. A colour with no transparency gets alpha 1.
  const double alpha = a.transparency > 0 ? 1.0 - a.transparency : 1.0;
  return {srgbToLinear(a.diffuse[0]), srgbToLinear(a.diffuse[1]), srgbToLinear(a.diffuse[2]),
          alpha};
}

void expectColour(const Json& material, const model::Appearance& a, const std::string& what) {
  // The core factor holds four numbers: linear red, green and blue, then alpha.
  const Json& factor = material["pbrMetallicRoughness"]["baseColorFactor"];
  const std::vector<double> expected = expectedFactor(a);
  ASSERT_EQ(factor.size(), 4u) << what;
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(double(factor[k]), expected[k], 1e-6) << what << k;
  // A missing alphaMode counts as OPAQUE, so a material may leave it out when it is opaque. Any
  // alpha below 1 must be written as BLEND.
  EXPECT_EQ(material.value("alphaMode", "OPAQUE"), expected[3] < 1 ? "BLEND" : "OPAQUE") << what;
  EXPECT_FALSE(material.contains("doubleSided")) << what << ": the tetrahedron is closed";
}

struct LookCase {
  const char* name;
  std::optional<model::Appearance> face;  // the first face's own appearance
  std::optional<model::Appearance> part;
  bool overrides;
  // These are the looks the two faces must show after the rules for own, part, override and
  // default looks are applied.
  model::Appearance seenFirst, seenSecond;  // the looks of the two faces
};

std::ostream& operator<<(std::ostream& out, const LookCase& c) {
  return out << c.name;
}

const model::Appearance kRed = colour(0.8f, 0.2f, 0.1f);
const model::Appearance kOrange = colour(0.855f, 0.495f, 0.09f);
const model::Appearance kGlass = colour(0.6f, 0.8f, 0.9f, 0.4f);
// This 0.9 grey is the colour a face must show when neither it nor its part has an appearance.
const model::Appearance kDefault = colour(0.9f, 0.9f, 0.9f);

class FaceLook : public testing::TestWithParam<LookCase> {};

TEST_P(FaceLook, IsTheCoreMaterialAndOurReaderKeepsTheFacesOwn) {
  const LookCase& c = GetParam();
  const model::Scene scene = partsScene(c.face, {c.part}, c.overrides);
  std::string bytes, error;
  ASSERT_TRUE(encodeViewerFile(scene, "", &bytes, &error)) << error;
  const Json root = glbJson(bytes);
  // Scene node 1 is the only part here. Primitive 0 is the face that may have its own look, and
  // primitive 1 is the face that never does.
  expectColour(materialOf(root, 1, 0), c.seenFirst, "first face");
  expectColour(materialOf(root, 1, 1), c.seenSecond, "second face");

  model::Scene back;
  ASSERT_TRUE(decodeViewerFile(bytes, "", &back, &error)) << error;
  // Decoding must give back the scene unchanged. That includes the first face's own appearance,
  // even when the glTF material shows the part's overriding colour instead.
  EXPECT_EQ(dumpText(back), dumpText(scene));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, FaceLook,
    testing::Values(LookCase{"own", kRed, std::nullopt, false, kRed, kDefault},
                    LookCase{"part", std::nullopt, kOrange, false, kOrange, kOrange},
                    LookCase{"own_before_part", kRed, kOrange, false, kRed, kOrange},
                    LookCase{"overriding_part", kRed, kOrange, true, kOrange, kOrange},
                    LookCase{"transparent_part", std::nullopt, kGlass, false, kGlass, kGlass},
                    LookCase{"none", std::nullopt, std::nullopt, false, kDefault, kDefault}),
    [](const testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

TEST(ViewerFileMaterials, ABodyInTwoColoursHasAMeshForEachOverTheSameAccessors) {
  // Parts 1 and 3 share red and part 2 is orange, so body 0 is seen in exactly two looks.
  const model::Scene scene = partsScene(std::nullopt, {kRed, kOrange, kRed});
  std::string bytes, again, error;
  ASSERT_TRUE(encodeViewerFile(scene, "", &bytes, &error)) << error;
  ASSERT_TRUE(encodeViewerFile(scene, "", &again, &error)) << error;
  // Two encodings of the same scene must give identical bytes.
  EXPECT_EQ(bytes, again);
  const Json root = glbJson(bytes);
  expectColour(materialOf(root, 1, 0), kRed, "first part");
  expectColour(materialOf(root, 2, 0), kOrange, "second part");
  expectColour(materialOf(root, 3, 0), kRed, "third part");
  // Two looks: two meshes, two materials, the geometry once.
  ASSERT_EQ(root["meshes"].size(), 2u);
  EXPECT_EQ(root["materials"].size(), 2u);
  // Both meshes point at the same position and index accessors, so the geometry is stored once and
  // only the material differs.
  EXPECT_EQ(root["meshes"][0]["primitives"][0]["attributes"],
            root["meshes"][1]["primitives"][0]["attributes"]);
  EXPECT_EQ(root["meshes"][0]["primitives"][0]["indices"],
            root["meshes"][1]["primitives"][0]["indices"]);

  model::Scene back;
  ASSERT_TRUE(decodeViewerFile(bytes, "", &back, &error)) << error;
  EXPECT_EQ(dumpText(back), dumpText(scene));
}

TEST(ViewerFileMaterials, AnOpenSurfaceIsSeenFromBothSides) {
  model::Scene scene = partsScene(std::nullopt, {kRed});
  // Face 0 is the closed tetrahedron and face 1 is the lone square, so only primitive 1 should be
  // double-sided.
  model::Face sheet = squareFace("sheet", 0.1f);  // a lone square: all its rim is open
  scene.bodies[0].faces = {tetrahedron(), sheet};
  std::string bytes, error;
  ASSERT_TRUE(encodeViewerFile(scene, "", &bytes, &error)) << error;
  const Json root = glbJson(bytes);
  EXPECT_FALSE(materialOf(root, 1, 0).contains("doubleSided"));
  EXPECT_EQ(materialOf(root, 1, 1).value("doubleSided", false), true);
}

TEST(ViewerFileMaterials, APictureShowsAsItIsUnlessThePartOverridesItsFaces) {
  for (const bool overrides : {false, true}) {
    model::Scene scene = partsScene(std::nullopt, {kOrange}, overrides);
    model::Texture wood;
    wood.name = "wood";
    wood.image = patternImage(4, 4, 1);
    scene.textures.push_back(wood);
    model::Face& face = scene.bodies[0].faces[0];
    face.textureName = "wood";
    // Each vertex gets two texture coordinates, both 0.5.
    face.uv.assign(face.vertexCount() * 2, 0.5f);
    std::string bytes, error;
    ASSERT_TRUE(encodeViewerFile(scene, "", &bytes, &error)) << error;
    const Json material = materialOf(glbJson(bytes), 1, 0);
    // The picture is always attached as baseColorTexture, with or without override.
    EXPECT_TRUE(material["pbrMetallicRoughness"].contains("baseColorTexture"));
    if (overrides) {
      expectColour(material, kOrange, "overridden picture");
    } else {
      // Without an override there is no colour factor, so the picture shows in its own colours
      // rather than tinted by the part's orange.
      EXPECT_FALSE(material["pbrMetallicRoughness"].contains("baseColorFactor"));
    }
  }
}

TEST(ViewerFileMaterials, TheFullSceneIsValidWithAMaterialOnEveryFace) {
  const auto path = vextest::makeDir("materials") / "scene.vASM";
  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(fullScene(), path.string(), "", &error)) << error;
  const Json root = glbJson(vextest::readFile(path));
  for (const Json& mesh : root["meshes"]) {
    for (const Json& primitive : mesh["primitives"]) {
      // A primitive with no mode is read as mode 4 (triangles). Only triangle primitives are
      // required to carry a material.
      if (primitive.value("mode", 4) == 4) {
        EXPECT_TRUE(primitive.contains("material"));
      }
    }
  }
  expectValidGltf(path);
}

// Lines carry their host colour in linear values too, as faces do: a mid grey is not drawn lighter.
TEST(ViewerFileMaterials, ALineColourIsInLinearValues) {
  model::Scene scene = partsScene(std::nullopt, {std::nullopt});
  model::Edge line = edgeOf(model::EdgeKind::Line);
  // The low byte is red, as the test reads it below.
  line.color = 0x00336699u;  // red 0x99, green 0x66, blue 0x33
  scene.bodies[0].edges = {line};
  const auto path = vextest::makeDir("materials") / "line.vPRT";
  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(scene, path.string(), "", &error)) << error;
  const Json root = glbJson(vextest::readFile(path));
  int lines = 0;
  for (const Json& mesh : root["meshes"]) {
    for (const Json& primitive : mesh["primitives"]) {
      // Only modes 1 and 3 are counted as line primitives; triangles and other modes are skipped.
      if (primitive.value("mode", 4) != 1 && primitive.value("mode", 4) != 3) continue;
      ++lines;
      const Json& factor = root["materials"][primitive["material"].get<int>()]
                               ["pbrMetallicRoughness"]["baseColorFactor"];
      EXPECT_NEAR(factor[0].get<double>(), srgbToLinear(0x99 / 255.0), 1e-6);
      EXPECT_NEAR(factor[1].get<double>(), srgbToLinear(0x66 / 255.0), 1e-6);
      EXPECT_NEAR(factor[2].get<double>(), srgbToLinear(0x33 / 255.0), 1e-6);
    }
  }
  // This requires at least one line primitive, so the loop cannot pass by finding nothing to
  // check.
  EXPECT_GT(lines, 0);
}

}  // namespace
