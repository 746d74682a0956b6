// Write-and-read-back of the viewer file: every object kind with all its fields comes back as
// written, in a file the Khronos validator accepts; identical geometry is stored once; a hidden
// part draws nothing in core glTF; index width follows the vertex count; numbers that are not
// finite and inconsistent geometry are refused; the same scene gives the same bytes.
#include <gtest/gtest.h>

#include <functional>

#include "file/GlbContainer.h"
#include "file/ViewerFile.h"
#include "file_scene_fixture.h"
#include "vex_test_support.h"

namespace {

using namespace filetest;
using vexcore::file::decodeViewerFile;
using vexcore::file::encodeViewerFile;
using Json = nlohmann::ordered_json;

// Writes scenes built by the fixture as viewer files, reads them back and compares the two through
// their text dumps, which shows any field that was lost or changed. One parameterised suite gives
// each object kind a scene of its own, and a second suite spoils the full scene in one place per
// case and checks that writing fails with an error naming that place. The remaining tests open the
// encoded bytes as glTF JSON to check mesh sharing, hidden parts, index widths, repeatable output
// and Windows-form paths. A round trip here writes to disk, reads back, compares dumps and then
// runs the glTF validator on the same file.
void expectRoundTrip(const model::Scene& scene) {
  const auto path = vextest::makeDir("roundtrip") / "scene.vASM";
  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(scene, path.string(), "", &error)) << error;
  model::Scene back;
  ASSERT_TRUE(vexcore::file::readViewerFile(path.string(), "", &back, &error)) << error;
  EXPECT_EQ(dumpText(back), dumpText(scene));
  expectValidGltf(path);
}

// One round-trip case: the name becomes the test's name suffix, so it may use only letters, digits
// and underscores, and build fills an empty scene.
struct KindCase {
  const char* name;
  std::function<void(model::Scene*)> build;
};

// Lets gtest print a failing parameter as its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const KindCase& c) { return out << c.name; }

class EveryObjectKind : public testing::TestWithParam<KindCase> {};

TEST_P(EveryObjectKind, ReadsBackWithAllItsFields) {
  model::Scene scene;
  GetParam().build(&scene);
  expectRoundTrip(scene);
}

// Wraps one body in the smallest scene that shows it: a single root part node, with no parent,
// that points at body 0 and is the one root of configuration 0.
model::Scene withBody(model::Body body) {
  model::Scene scene;
  scene.bodies.push_back(std::move(body));
  scene.nodes.push_back(makeNode(model::NodeKind::Part, "P", model::kNone, 0));
  scene.nodes[0].bodies = {0};
  scene.configurations.emplace_back();
  scene.configurations[0].roots = {0};
  return scene;
}

// A curves body holding one edge of the given kind, with the field values edgeOf chooses for that
// kind.
model::Body edgeBody(model::EdgeKind kind) {
  model::Body body;
  body.kind = model::BodyKind::Curves;
  body.edges.push_back(edgeOf(kind));
  return body;
}

// The last argument turns each case's name into its test name, for example
// ViewerFile/EveryObjectKind.Stamp.
INSTANTIATE_TEST_SUITE_P(
    ViewerFile, EveryObjectKind,
    testing::Values(
        KindCase{"Full", [](model::Scene* s) { *s = fullScene(); }},
        KindCase{"Empty", [](model::Scene*) {}},
        KindCase{"HeaderAndExportParameters",
                 [](model::Scene* s) {
                   // Only the scene-wide header, display name and export settings are copied, so
                   // no bodies, nodes or configurations are written.
                   const model::Scene full = fullScene();
                   s->header = full.header;
                   s->displayFileName = full.displayFileName;
                   s->exportSettings = full.exportSettings;
                 }},
        KindCase{"ConfigurationWithPreview",
                 [](model::Scene* s) {
                   // Configuration 0 keeps its name, preview and other own fields; roots,
                   // animations and visibility are cleared so nothing points at nodes this scene
                   // lacks.
                   s->configurations.push_back(fullScene().configurations[0]);
                   s->configurations[0].roots.clear();
                   s->configurations[0].animations.clear();
                   s->configurations[0].visibility.clear();
                 }},
        KindCase{"AssemblyPartsAndFeature",
                 [](model::Scene* s) {
                   const model::Scene full = fullScene();
                   // The first four nodes are the assembly, its two plates and the feature; they
                   // keep indices 0 to 3, so their parent and child indices stay valid.
                   s->nodes.assign(full.nodes.begin(), full.nodes.begin() + 4);
                   // This scene has no bodies, so the body indices the nodes carry would point
                   // past its end.
                   for (auto& n : s->nodes) n.bodies.clear();
                   s->configurations.emplace_back();
                   s->configurations[0].roots = {0};
                 }},
        KindCase{"FacesWithAppearanceAndTexture",
                 [](model::Scene* s) {
                   *s = withBody(plateBody("faces"));
                   // Texture 0 is named wood, the same name the plate's top face gives as its
                   // textureName.
                   s->textures.push_back(fullScene().textures[0]);
                 }},
        KindCase{"FaceNamingATextureWithoutImage",
                 [](model::Scene* s) {
                   *s = withBody(plateBody("faces"));
                   // Texture 1 has a name but no image; pointing face 0 at it checks that a
                   // texture reference survives without any image data.
                   s->textures.push_back(fullScene().textures[1]);
                   s->bodies[0].faces[0].textureName = "missing image";
                 }},
        KindCase{"PointEdge", [](model::Scene* s) { *s = withBody(edgeBody(model::EdgeKind::Point)); }},
        KindCase{"LineEdge", [](model::Scene* s) { *s = withBody(edgeBody(model::EdgeKind::Line)); }},
        KindCase{"ArcEdge", [](model::Scene* s) { *s = withBody(edgeBody(model::EdgeKind::Arc)); }},
        KindCase{"CircularArcEdge",
                 [](model::Scene* s) { *s = withBody(curveBody()); }},
        KindCase{"SplineEdge", [](model::Scene* s) { *s = withBody(edgeBody(model::EdgeKind::Spline)); }},
        KindCase{"PolygonEdge",
                 [](model::Scene* s) { *s = withBody(edgeBody(model::EdgeKind::Polygon)); }},
        KindCase{"PolylineSetEdge",
                 [](model::Scene* s) {
                   model::Body body = edgeBody(model::EdgeKind::Polygon);
                   // Several polylines are accepted only on an open polygon, as the refusal cases
                   // below show.
                   body.edges[0].closed = false;
                   // The square's four points plus the two added next make six points, split into
                   // runs of 4 and 2.
                   body.edges[0].runs = {4, 2};
                   body.edges[0].polygon.insert(body.edges[0].polygon.end(),
                                                {0, 0, 0.2f, 0.1f, 0.1f, 0.2f});
                   // A copy with pattern 0 covers a polyline set drawn solid as well as one drawn
                   // in the pattern.
                   model::Edge solid = body.edges[0];
                   solid.pattern = 0;  // drawn as it is: its points are its primitive's
                   body.edges.push_back(solid);
                   *s = withBody(body);
                 }},
        KindCase{"EdgeWithoutGeometry",
                 [](model::Scene* s) { *s = withBody(edgeBody(model::EdgeKind::None)); }},
        KindCase{"TexturesWithAndWithoutImage",
                 [](model::Scene* s) { s->textures = fullScene().textures; }},
        KindCase{"ExplodeFrames",
                 [](model::Scene* s) {
                   *s = fullScene();
                   // Without BOMs, this case checks the explode animation on its own; the next
                   // case clears animations instead.
                   s->configurations[0].boms.clear();
                 }},
        KindCase{"BillOfMaterialsMassHolesVisibility",
                 [](model::Scene* s) {
                   *s = fullScene();
                   s->configurations[0].animations.clear();
                 }},
        KindCase{"DrawingSheetsViewsClipRectangles",
                 [](model::Scene* s) {
                   const model::Scene full = fullScene();
                   // Every body is kept because the sheet points at body 3, the view at body 4 and
                   // the view part at body 0.
                   s->bodies = full.bodies;
                   // Node 4 is the view part; once alone it has index 0, so the view's roots are
                   // set to that index.
                   s->nodes.push_back(full.nodes[4]);
                   s->drawing = full.drawing;
                   s->drawing->sheets[0].views[0].roots = {0};
                   // A view with only a name checks that a missing clip rectangle is not written
                   // back as an empty one.
                   model::View bare;
                   bare.name = "no clip";
                   s->drawing->sheets[0].views.push_back(bare);
                   // A default sheet has no name, no views and no bodies.
                   s->drawing->sheets.push_back(model::Sheet{});
                 }},
        KindCase{"Stamp", [](model::Scene* s) { s->stamps = fullScene().stamps; }}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST(ViewerFile, InstancesOfTheSameGeometryShareMeshesAndAccessors) {
  model::Scene scene = fullScene();
  // Node 2 is otherwise hidden in configuration 0.
  scene.configurations[0].visibility.clear();  // both occurrences shown
  std::string bytes, error;
  ASSERT_TRUE(encodeViewerFile(scene, "", &bytes, &error)) << error;
  // Only the JSON chunk of the GLB container is read.
  const Json root = glbJson(bytes);
  const auto& nodes = root["nodes"];
  // Scene nodes 1 and 2 are two occurrences of the plate; each draws its body through a helper
  // node, and both helpers use one mesh.
  const int helper1 = nodes[1]["children"][0], helper2 = nodes[2]["children"][0];
  // Bodies 0 and 1 are equal plates, so equal geometry must lead to one mesh index.
  EXPECT_EQ(nodes[helper1]["mesh"], nodes[helper2]["mesh"]);
  // No two accessors read the same bytes.
  std::set<int> views;
  // insert returns false in .second when that buffer view was already seen, so any two accessors
  // on one view fail here.
  for (const auto& a : root["accessors"]) EXPECT_TRUE(views.insert(int(a["bufferView"])).second);
}

// Clients that read core glTF alone know no visibility: a hidden part, with all below it, draws
// nothing there, while its node stays and the extension still names its body's mesh, in the
// look it is seen in, for our reader.
TEST(ViewerFile, AHiddenPartDrawsNothingInCoreGltfButKeepsItsMesh) {
  model::Scene scene = fullScene();
  // Visibility entries are node index and shown flag; hiding node 0 also hides its children 1, 2
  // and 3.
  scene.configurations[0].visibility = {{0, false}};  // the assembly over the plates
  scene.nodes[1].appearance = fullAppearance(0.3f);   // the first plate in a look of its own
  scene.nodes[1].appearanceOverride = true;
  std::string bytes, error;
  ASSERT_TRUE(encodeViewerFile(scene, "", &bytes, &error)) << error;
  const Json root = glbJson(bytes);
  const auto& nodes = root["nodes"];
  const Json& scenes = root["scenes"];
  // The default configuration's scene reaches no mesh.
  std::vector<int> pending = scenes[0]["nodes"].get<std::vector<int>>();
  int reached = 0;
  // Depth-first walk over every node reachable from the default scene's roots.
  while (!pending.empty()) {
    const Json& node = nodes[pending.back()];
    pending.pop_back();
    ++reached;
    EXPECT_FALSE(node.contains("mesh")) << node.dump();
    if (node.contains("children"))
      for (int child : node["children"]) pending.push_back(child);
  }
  // Counting exactly four also shows that no helper node carrying a mesh sits below the hidden
  // nodes.
  EXPECT_EQ(reached, 4);  // the assembly, its two plates and its feature
  // The first plate's appearance overrides its faces: the mesh the extension names for its body
  // is the one in that look.
  const Json& bodies = root["extensions"]["VEXTRA_scene"]["bodies"];
  // The VEXTRA_scene extension still names a mesh for body 0 although nothing in the scene draws
  // it.
  ASSERT_TRUE(bodies[0].contains("mesh"));
  const Json& primitive = root["meshes"][bodies[0]["mesh"].get<int>()]["primitives"][0];
  const Json& face = bodies[0]["faces"][0];
  // Face 0 takes its look from node 1's override, which the file marks as inherited.
  EXPECT_TRUE(face.value("inherited", false)) << face.dump();
  // The named mesh is the one built in that override look, so its primitive must carry a material.
  EXPECT_TRUE(primitive.contains("material"));
  model::Scene back;
  // The hidden flag and the override both have to come back unchanged after decoding.
  ASSERT_TRUE(decodeViewerFile(bytes, "", &back, &error)) << error;
  EXPECT_EQ(dumpText(back), dumpText(scene));
}

// Parameter pairs are a vertex count and the glTF index componentType it must give: 5123 is
// unsigned short and 5125 unsigned int.
class IndexWidth : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(IndexWidth, FollowsTheVertexCount) {
  const auto [vertices, componentType] = GetParam();
  model::Face face;
  for (int i = 0; i < vertices; ++i) {
    // Each vertex gets its own x and y, so no two positions match; for example vertex 300 lies at
    // (44, 1, 0).
    face.positions.insert(face.positions.end(), {float(i % 256), float(i / 256), 0.0f});
  }
  // One triangle whose last corner is the highest vertex: with 65536 vertices it uses index 65535,
  // which needs 32-bit indices.
  face.indices = {0, 1, std::uint32_t(vertices - 1)};
  model::Body body;
  body.faces.push_back(face);
  const model::Scene scene = withBody(body);
  std::string bytes, error;
  ASSERT_TRUE(encodeViewerFile(scene, "", &bytes, &error)) << error;
  const Json root = glbJson(bytes);
  // The body's only face becomes primitive 0 of mesh 0, the only mesh in this scene.
  const int indices = root["meshes"][0]["primitives"][0]["indices"];
  EXPECT_EQ(root["accessors"][indices]["componentType"], componentType);
  model::Scene back;
  ASSERT_TRUE(decodeViewerFile(bytes, "", &back, &error)) << error;
  EXPECT_EQ(back.bodies[0].faces[0].indices, face.indices);
  // Writing the bytes to disk lets the validator check the chosen component type as well.
  const auto file = vextest::makeDir("index width") / "wide.vPRT";
  vextest::writeFile(file, bytes);
  expectValidGltf(file);
}

// 65535 is reserved in 16-bit indices, so 65535 vertices (largest index 65534) still fit.
INSTANTIATE_TEST_SUITE_P(ViewerFile, IndexWidth,
                         testing::Values(std::pair{3, 5123}, std::pair{65535, 5123},
                                         std::pair{65536, 5125}));

// One refusal case: spoil breaks the full scene in one place, and place is a substring that the
// writer's error must contain.
struct RefusalCase {
  const char* name;
  std::function<void(model::Scene*)> spoil;
  const char* place;  // named in the error
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }

class RefusedScene : public testing::TestWithParam<RefusalCase> {};

// Each case must fail, name its fault and leave the directory empty, so a refused scene leaves no
// partial file behind.
TEST_P(RefusedScene, IsNotWrittenAndTheFaultIsNamed) {
  model::Scene scene = fullScene();
  GetParam().spoil(&scene);
  const auto dir = vextest::makeDir("refused");
  const auto path = dir / "scene.vPRT";
  std::string error;
  EXPECT_FALSE(vexcore::file::writeViewerFile(scene, path.string(), "", &error));
  EXPECT_NE(error.find(GetParam().place), std::string::npos) << error;
  // makeDir gives a fresh directory for the test, so anything in it can only have come from this
  // write.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// A NaN and positive infinity as doubles; the float casts below keep them NaN and infinite.
const double kNaN = std::nan("");
const double kInf = HUGE_VAL;

// The full scene's square (a polygon of four points) given polylines of those counts.
std::function<void(model::Scene*)> polylinesOfTheSquare(bool closed, std::vector<int32_t> runs) {
  // Edge 6 of body 2 is the polygon edge with four points, because curveBody adds its kinds in
  // enum order.
  return [closed, runs](model::Scene* s) {
    // Polylines are given as point counts per run, which must add up to the edge's points.
    s->bodies[2].edges[6].closed = closed;
    s->bodies[2].edges[6].runs = runs;
  };
}

INSTANTIATE_TEST_SUITE_P(
    ViewerFile, RefusedScene,
    testing::Values(
        RefusalCase{"NaNPosition",
                    [](model::Scene* s) { s->bodies[0].faces[0].positions[4] = float(kNaN); },
                    "bodies[0].faces[0].positions[4]"},
        RefusalCase{"InfiniteNormal",
                    [](model::Scene* s) { s->bodies[1].faces[1].normals[0] = float(kInf); },
                    "bodies[1].faces[1].normals[0]"},
        RefusalCase{"NaNTextureCoordinate",
                    [](model::Scene* s) { s->bodies[0].faces[0].uv[1] = float(kNaN); },
                    "bodies[0].faces[0].uv[1]"},
        RefusalCase{"InfiniteNodeTransform",
                    [](model::Scene* s) { s->nodes[1].transform->translation.y = kInf; },
                    "nodes[1].transform.translation.y"},
        RefusalCase{"NaNAppearance",
                    [](model::Scene* s) { s->nodes[3].appearance->shininess = float(kNaN); },
                    "nodes[3].appearance.shininess"},
        RefusalCase{"NaNSplineKnot",
                    [](model::Scene* s) { s->bodies[2].edges[5].knots[3] = float(kNaN); },
                    "bodies[2].edges[5].knots[3]"},
        RefusalCase{"InfiniteArcCentre",
                    [](model::Scene* s) { s->bodies[2].edges[3].centre.z = -kInf; },
                    "bodies[2].edges[3].centre.z"},
        RefusalCase{"NaNMass",
                    [](model::Scene* s) { s->configurations[0].massProperties[0].mass = kNaN; },
                    "configurations[0].massProperties[0].mass"},
        RefusalCase{"NaNHoleDiameter",
                    [](model::Scene* s) { s->configurations[0].holes[0].diameter = kNaN; },
                    "configurations[0].holes[0].diameter"},
        RefusalCase{"NaNClipRectangle",
                    [](model::Scene* s) { s->drawing->sheets[0].views[0].clip->y2 = float(kNaN); },
                    "drawing.sheets[0].views[0].clip"},
        RefusalCase{"InfiniteExplodeFrame",
                    [](model::Scene* s) {
                      // Only the name up to frames[0].scale is matched, so the expected place does
                      // not fix how the error begins.
                      s->configurations[0].animations[0].frames[0].transform.scale = kInf;
                    },
                    "frames[0].scale"},
        RefusalCase{"ExplodeFrameBeyondTheFloatRange",
                    [](model::Scene* s) {
                      // 1e308 is a finite double but far above the largest float, about 3.4e38, so
                      // the finite check alone would not refuse it.
                      s->configurations[0].animations[0].frames[0].transform.translation.x = 1e308;
                    },
                    "configurations[0].animations[0].frames[0].translation does not fit a float"},
        RefusalCase{"NaNViewTransform",
                    [](model::Scene* s) { s->exportSettings.viewTransform.rotation[2] = kNaN; },
                    "exportParams.viewTransform.rotation[2]"},
        RefusalCase{"IndexPastTheVertices",
                    [](model::Scene* s) { s->bodies[0].faces[1].indices[2] = 4; },
                    "bodies[0].faces[1].indices[2]"},
        RefusalCase{"NormalsNotOnePerVertex",
                    [](model::Scene* s) { s->bodies[0].faces[1].normals.pop_back(); },
                    "bodies[0].faces[1]"},
        RefusalCase{"ImageShorterThanItsSize",
                    [](model::Scene* s) { s->stamps[0].image.rgba.pop_back(); },
                    "stamps[0].image"},
        RefusalCase{"PolylinesNotAddingUpToThePoints", polylinesOfTheSquare(false, {2, 3}),
                    "bodies[2].edges[6] has polylines of 5 points for 4 points"},
        RefusalCase{"PolylinesOfAClosedPolygon", polylinesOfTheSquare(true, {2, 2}),
                    "bodies[2].edges[6] has several polylines but is no open polygon"},
        RefusalCase{"PolylineOfOnePoint", polylinesOfTheSquare(false, {3, 1}),
                    "bodies[2].edges[6] has a polyline of fewer than 2 points"},
        RefusalCase{"PreviewThatIsNoPng",
                    [](model::Scene* s) {
                      // Six bytes of another image signature, which cannot start a PNG.
                      s->configurations[0].preview.png = std::make_shared<std::string>("GIF89a");
                    },
                    "configurations[0].preview is no PNG image"},
        RefusalCase{"PreviewLargerThanAFileHolds",
                    [](model::Scene* s) {
                      model::EncodedImage& preview = s->configurations[0].preview;
                      // 1 << 14 makes both sides 16384 pixels.
                      preview.width = preview.height = 1 << 14;
                    },
                    "configurations[0].preview is larger"},
        RefusalCase{"BodyIndexOutOfRange",
                    [](model::Scene* s) { s->nodes[1].bodies = {99}; }, "nodes[1].bodies"},
        RefusalCase{"ChildWithTwoParents",
                    [](model::Scene* s) { s->drawing->sheets[0].views[0].roots = {1}; },
                    "more than one parent"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// Two scenes built separately by fullScene, written to two files, must give the same bytes.
TEST(ViewerFile, SameSceneGivesIdenticalBytes) {
  const auto dir = vextest::makeDir("determinism");
  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(fullScene(), (dir / "a.vASM").string(), "", &error))
      << error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(fullScene(), (dir / "b.vASM").string(), "", &error))
      << error;
  const std::string a = vextest::readFile(dir / "a.vASM");
  // Checking that the file is not empty keeps two empty results from counting as equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, vextest::readFile(dir / "b.vASM"));
}

TEST(ViewerFile, WindowsFormPathsAreMapped) {
  const auto dir = vextest::makeDir("windows path");
  // A path like /tmp/x/windows path/part.vPRT becomes Z:\tmp\x\windows path\part.vPRT, a drive
  // letter over the real directory.
  std::string windows = "Z:" + (dir / "part.vPRT").string();
  std::replace(windows.begin(), windows.end(), '/', '\\');
  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(fullScene(), windows, "", &error)) << error;
  // The file must land at the real path that the Windows form was mapped back to.
  EXPECT_TRUE(std::filesystem::exists(dir / "part.vPRT"));
  model::Scene back;
  // Reading through the same Windows form has to find that file again.
  ASSERT_TRUE(vexcore::file::readViewerFile(windows, "", &back, &error)) << error;
  EXPECT_EQ(dumpText(back), dumpText(fullScene()));
}

}  // namespace
