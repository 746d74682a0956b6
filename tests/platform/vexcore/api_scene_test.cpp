// The scene objects fill the scene's data as the calling code relies on: facets append with
// indices local to each call, texture coordinates follow their vertices, the tree, animation,
// bills of materials, visibility, drawing, textures, previews and stamps.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "file/ImageCodec.h"
#include "model/SceneModel.h"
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
#include "vexcore/VXPart.h"
#include "vexcore/VXScene.h"
#include "vexcore/VXSheet.h"
#include "vexcore/VXStamp.h"
#include "vexcore/VXView.h"

namespace model = vexcore::model;

namespace {

// Fixture that builds a fresh scene from three header texts for each test and requires
// destroyScene to succeed afterwards. data() exposes the scene's model so tests can check what
// each call stored.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VXScene::createScene(SceneParam("ProEngineer - 9 - 1", "Vexpub Version : 8.0",
                                              "BuildCode: 10.3.0.102"),
                                   &scene),
              VX_SUCCESS);
  }
  void TearDown() override { EXPECT_EQ(VXScene::destroyScene(scene), VX_SUCCESS); }

  const model::Scene& data() const { return scene->getModel(); }

  // A small RGB image file written for the test.
  std::string writeBmp(const std::string& name, int w, int h) {
    // Each image gets its own makeDir folder named after it, so tests never share files.
    std::string path = (vextest::makeDir("img-" + name) / name).string();
    // w × h RGB pixels, all black. stb_image_write takes rows top first, so byte 0 is the top-left
    // pixel's red channel. Its zero return means the write failed.
    std::vector<unsigned char> rgb(static_cast<size_t>(w * h * 3), 0);
    rgb[0] = 255;  // top-left red
    EXPECT_NE(stbi_write_bmp(path.c_str(), w, h, 3, rgb.data()), 0);
    return path;
  }

  VXScene* scene = nullptr;
};

// One triangle, host order a, b, c handed over reversed: 3, c, b, a.
const float kTri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
// One normal per vertex, all pointing along +z.
const float kUp[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};

TEST_F(SceneTest, HeaderTextsAreKeptInOrder) {
  EXPECT_EQ(data().header.title, "ProEngineer - 9 - 1");
  EXPECT_EQ(data().header.version, "Vexpub Version : 8.0");
  EXPECT_EQ(data().header.build, "BuildCode: 10.3.0.102");
}

// Indices restart at 0 for each setFacets call, and the face offsets them by the vertices it
// already holds. The triangle's list 3,2,1,0 gives 2,1,0. The quad's list gives 0,1,2 and 2,3,0,
// which plus 3 become 3,4,5,5,6,3. That makes 3 + 4 = 7 vertices, and positions[9] is the quad's
// first x, 5.
TEST_F(SceneTest, SetFacetsAppendsWithIndicesLocalToEachCall) {
  VXBody* body = nullptr;
  VXFace* face = nullptr;
  ASSERT_EQ(scene->createBody("body0", &body, 0, nullptr, false), VX_SUCCESS);
  ASSERT_EQ(body->createFace(&face, nullptr, false), VX_SUCCESS);
  const int list[4] = {3, 2, 1, 0};
  ASSERT_EQ(face->setFacets(3, kTri, kUp, 4, list, 0), VX_SUCCESS);
  // The second surface: a quad as two triangles, indices again from 0.
  const float quad[12] = {5, 5, 0, 6, 5, 0, 6, 6, 0, 5, 6, 0};
  const float up4[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  const int two[8] = {3, 0, 1, 2, 3, 2, 3, 0};
  ASSERT_EQ(face->setFacets(4, quad, up4, 8, two, 0), VX_SUCCESS);

  const model::Face& f = data().bodies[0].faces[0];
  EXPECT_EQ(f.vertexCount(), 7u);
  EXPECT_EQ(f.indices, (std::vector<uint32_t>{2, 1, 0, 3, 4, 5, 5, 6, 3}));
  EXPECT_EQ(f.positions[3 * 3], 5.0f);  // the quad's first vertex follows the triangle
}

// A facet with four corners, 0,1,2,3, is split into a fan from its first corner: 0,1,2 and 0,2,3.
// Only the indices are checked, so passing the positions as normals does not matter.
TEST_F(SceneTest, FacetWithMoreCornersBecomesAFan) {
  VXBody* body = nullptr;
  VXFace* face = nullptr;
  scene->createBody("b", &body, 0, nullptr, false);
  body->createFace(&face, nullptr, false);
  const float quad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
  const int list[5] = {4, 0, 1, 2, 3};
  ASSERT_EQ(face->setFacets(4, quad, quad, 5, list, 0), VX_SUCCESS);
  EXPECT_EQ(data().bodies[0].faces[0].indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
}

// The first three vertices have no coordinates, so the second call's three pairs are placed after
// three (0, 0) pairs. That gives 6 × 2 = 12 values, and uv[6] is vertex 3's u, 0.1. A repeat with
// no new vertices is refused. After a third surface, another name is refused and "wood" fills 9 ×
// 2 = 18.
TEST_F(SceneTest, TextureCoordinatesFollowTheirVerticesAcrossSurfaces) {
  VXBody* body = nullptr;
  VXFace* face = nullptr;
  scene->createBody("b", &body, 0, nullptr, false);
  body->createFace(&face, nullptr, false);
  const int list[4] = {3, 2, 1, 0};
  // An untextured surface first, then a textured one on the same face.
  ASSERT_EQ(face->setFacets(3, kTri, kUp, 4, list, 0), VX_SUCCESS);
  ASSERT_EQ(face->setFacets(3, kTri, kUp, 4, list, 0), VX_SUCCESS);
  const float uv[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  ASSERT_EQ(face->setTextureParams("wood", 1.0, 3, uv, Transform3d()), VX_SUCCESS);
  const model::Face& f = data().bodies[0].faces[0];
  EXPECT_EQ(f.textureName, "wood");
  ASSERT_EQ(f.uv.size(), 12u);
  EXPECT_EQ(f.uv[0], 0.0f);   // the first surface's vertices got (0, 0)
  EXPECT_EQ(f.uv[6], 0.1f);
  // Coordinates cannot run ahead of the vertices, nor come twice for the same ones.
  EXPECT_NE(face->setTextureParams("wood", 1.0, 3, uv, Transform3d()), VX_SUCCESS);
  ASSERT_EQ(face->setFacets(3, kTri, kUp, 4, list, 0), VX_SUCCESS);
  EXPECT_NE(face->setTextureParams("stone", 1.0, 3, uv, Transform3d()), VX_SUCCESS);
  EXPECT_EQ(face->setTextureParams("wood", 1.0, 3, uv, Transform3d()), VX_SUCCESS);
  EXPECT_EQ(data().bodies[0].faces[0].uv.size(), 18u);
}

// Nodes sit in one flat data().nodes vector and refer to each other by index through roots and
// children. The checks trace the tree Root → SUB<1> → BOLT<1>, plus the feature as Root's second
// child. Adding the same body twice leaves one entry.
TEST_F(SceneTest, AssemblyTreeTransformsAndAppearancesLandInTheModel) {
  VXConfiguration* cfg = nullptr;
  VXAssembly* root = nullptr;
  VXAssembly* sub = nullptr;
  VXPart* part = nullptr;
  VXFeature* feature = nullptr;
  VXBody* body = nullptr;
  ASSERT_EQ(scene->createConfiguration(ConfigParam("Default"), &cfg, "", 120, 90), VX_SUCCESS);
  ASSERT_EQ(cfg->createAssembly("Root", &root), VX_SUCCESS);
  ASSERT_EQ(root->createAssembly("SUB<1>", &sub, nullptr, false, false), VX_SUCCESS);
  ASSERT_EQ(sub->createPart("BOLT<1>", &part, nullptr, false, false), VX_SUCCESS);
  ASSERT_EQ(root->createFeature("inplacefeature", &feature, nullptr, false, false), VX_SUCCESS);
  ASSERT_EQ(scene->createBody("body0", &body, 0, nullptr, false), VX_SUCCESS);
  ASSERT_EQ(part->addBody(body), VX_SUCCESS);
  ASSERT_EQ(part->addBody(body), VX_SUCCESS);  // once only
  ASSERT_EQ(feature->addGeom(body), VX_SUCCESS);
  ASSERT_EQ(part->setTransform(Transform3d(Matrix3d(), {0, 0, 0.5}, 1.0)), VX_SUCCESS);
  FloatAppearance look;
  look.setDiffuse(0.9f, 0.1f, 0.1f);
  ASSERT_EQ(part->setAppearance(look, false), VX_SUCCESS);

  const model::Configuration& c = data().configurations[0];
  ASSERT_EQ(c.roots.size(), 1u);
  const model::Node& r = data().nodes[static_cast<size_t>(c.roots[0])];
  EXPECT_EQ(r.kind, model::NodeKind::Assembly);
  ASSERT_EQ(r.children.size(), 2u);
  const model::Node& s = data().nodes[static_cast<size_t>(r.children[0])];
  EXPECT_EQ(s.name, "SUB<1>");
  const model::Node& p = data().nodes[static_cast<size_t>(s.children[0])];
  EXPECT_EQ(p.kind, model::NodeKind::Part);
  EXPECT_EQ(p.configuration, 0);
  EXPECT_EQ(p.bodies, std::vector<model::Index>{0});
  ASSERT_TRUE(p.transform);
  EXPECT_EQ(p.transform->translation.z, 0.5);
  ASSERT_TRUE(p.appearance);
  EXPECT_EQ(p.appearance->flags, 2u);
  EXPECT_EQ(data().nodes[static_cast<size_t>(r.children[1])].kind, model::NodeKind::Feature);
}

// Each call lands in the configuration it is made on. A second visibility call for the same part
// replaces the first rather than adding one. B refuses a part created under A, so its list stays
// empty. The hole diameter is stored as a float, hence the tolerance.
TEST_F(SceneTest, AnimationVisibilityMassAndHolesBelongToTheirConfiguration) {
  VXConfiguration* a = nullptr;
  VXConfiguration* b = nullptr;
  VXAssembly* root = nullptr;
  VXPart* part = nullptr;
  VXAnimation* anim = nullptr;
  scene->createConfiguration(ConfigParam("A"), &a, nullptr, 120, 90);
  scene->createConfiguration(ConfigParam("B"), &b, nullptr, 120, 90);
  ASSERT_EQ(a->createAnimation(&anim, true), VX_SUCCESS);
  a->createAssembly("Root", &root);
  root->createPart("P<1>", &part);
  EXPECT_EQ(anim->animate(part, Transform3d(Matrix3d(), {0, 0, 1}, 1.0)), VX_SUCCESS);
  EXPECT_EQ(a->setVisibility(part, false), VX_SUCCESS);
  EXPECT_EQ(a->setVisibility(part, true), VX_SUCCESS);  // the last call wins
  EXPECT_NE(b->setVisibility(part, false), VX_SUCCESS);  // not B's part
  EXPECT_EQ(a->addMassProp(MassProperties(1, 2, 3, 0.5, {0, 0, 0}, "")), VX_SUCCESS);
  EXPECT_EQ(a->addHoleProps({0, 0, 0}, {0, 0, 0.01}, 0.004f), VX_SUCCESS);

  const model::Configuration& ca = data().configurations[0];
  ASSERT_EQ(ca.animations.size(), 1u);
  EXPECT_TRUE(ca.animations[0].exploded);
  ASSERT_EQ(ca.animations[0].frames.size(), 1u);
  EXPECT_EQ(ca.animations[0].frames[0].transform.translation.z, 1.0);
  ASSERT_EQ(ca.visibility.size(), 1u);
  EXPECT_TRUE(ca.visibility[0].visible);
  EXPECT_EQ(ca.massProperties.size(), 1u);
  EXPECT_NEAR(ca.holes[0].diameter, 0.004, 1e-9);
  EXPECT_TRUE(data().configurations[1].visibility.empty());
}

// The rows are one value short of the three columns, so each gets its 1-based item number as the
// first column: 1 and 2 here. Once publishTable has run, new rows are refused and the table is
// marked published.
TEST_F(SceneTest, BomRowsShortOfTheColumnsGetTheirItemNumber) {
  VXConfiguration* cfg = nullptr;
  VXBOM* bom = nullptr;
  scene->createConfiguration(ConfigParam("Default"), &cfg, nullptr, 120, 90);
  ASSERT_EQ(cfg->createBOM(&bom, {{"ITEM NO.", 12}, {"PART NUMBER", 50}, {"QTY", 8}}, 0.001),
            VX_SUCCESS);
  const char* row1[2] = {"BOLT.PRT", "4"};
  const char* row2[2] = {"PLATE.PRT", "1"};
  ASSERT_EQ(bom->createRow(row1, 2), VX_SUCCESS);
  ASSERT_EQ(bom->createRow(row2, 2), VX_SUCCESS);
  ASSERT_EQ(bom->publishTable(), VX_SUCCESS);
  EXPECT_NE(bom->createRow(row1, 2), VX_SUCCESS);  // published
  const model::Bom& m = data().configurations[0].boms[0];
  EXPECT_EQ(m.columns[1].header, "PART NUMBER");
  EXPECT_EQ(m.rows, (std::vector<std::vector<std::string>>{{"1", "BOLT.PRT", "4"},
                                                          {"2", "PLATE.PRT", "1"}}));
  EXPECT_TRUE(m.published);
}

// Names are not keys: the same name gives two distinct bodies.
TEST_F(SceneTest, BodyNamesMayRepeat) {
  VXBody* a = nullptr;
  VXBody* b = nullptr;
  EXPECT_EQ(scene->createBody("body0", &a, 0, nullptr, false), VX_SUCCESS);
  EXPECT_EQ(scene->createBody("body0", &b, 0, nullptr, false), VX_SUCCESS);
  EXPECT_NE(a, b);
  EXPECT_EQ(data().bodies.size(), 2u);
}

// Each setter on an edge replaces its geometry. The spline drops the line's points. It has 4
// control points and degree 3, so it takes 4 + 3 + 1 = 8 knots. Colour and pattern are stored
// exactly as given.
TEST_F(SceneTest, EdgesKeepTheirExactGeometryAndTheLastOneSet) {
  VXBody* body = nullptr;
  VXEdge* edge = nullptr;
  scene->createBody("geom0", &body, 1, nullptr, false);
  ASSERT_EQ(body->createEdge(&edge, nullptr, false), VX_SUCCESS);
  EXPECT_EQ(edge->setColor(32767), VX_SUCCESS);
  EXPECT_EQ(edge->setPattern(8), VX_SUCCESS);
  EXPECT_EQ(edge->setLine({0, 0, 0}, {1, 0, 0}), VX_SUCCESS);
  // A cubic Bezier as a spline: 4 control points, 8 knots.
  const float cps[12] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0};
  const float knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  EXPECT_EQ(edge->setSpline(3, 4, cps, nullptr, knots, 8), VX_SUCCESS);
  const model::Edge& e = data().bodies[0].edges[0];
  EXPECT_EQ(e.kind, model::EdgeKind::Spline);
  EXPECT_TRUE(e.points.empty());  // the line is gone
  EXPECT_EQ(e.knots.size(), 8u);
  EXPECT_EQ(e.color, 32767u);
  EXPECT_EQ(e.pattern, 8);
}

struct CircularArcCase {
  const char* name;
  Point3d start, middle, end;
  bool full;
  model::Vec3 centre, axis1, axis2;  // all zero: no circle passes through the points
  float sweep;
};

void PrintTo(const CircularArcCase& c, std::ostream* os) { *os << c.name; }

// Takes SceneTest's scene setup and adds the arc cases as parameters.
class CircularArcEdge : public SceneTest, public testing::WithParamInterface<CircularArcCase> {};

// The circle of a circular arc is kept with its points: centre, axes from the start (radius
// long), and the sweep through the middle to the end.
TEST_P(CircularArcEdge, KeepsItsCircle) {
  const CircularArcCase& c = GetParam();
  VXBody* body = nullptr;
  VXEdge* edge = nullptr;
  scene->createBody("geom0", &body, 1, nullptr, false);
  ASSERT_EQ(body->createEdge(&edge, nullptr, false), VX_SUCCESS);
  ASSERT_EQ(edge->setCircularArc(c.start, c.middle, c.end, c.full), VX_SUCCESS);
  const model::Edge& e = data().bodies[0].edges[0];
  EXPECT_EQ(e.points.size(), 3u);
  EXPECT_EQ(e.fullCircle, c.full);
  // Centre and both axes are compared component by component, each within 1e-12.
  for (auto [got, want] : {std::pair{e.centre, c.centre}, {e.axis1, c.axis1}, {e.axis2, c.axis2}}) {
    EXPECT_NEAR(got.x, want.x, 1e-12);
    EXPECT_NEAR(got.y, want.y, 1e-12);
    EXPECT_NEAR(got.z, want.z, 1e-12);
  }
  // axis1 points from the centre to the start, so the start angle is always 0 and the end angle is
  // the sweep.
  EXPECT_EQ(e.startAngle, 0.0f);
  EXPECT_NEAR(e.endAngle, c.sweep, 1e-6);
}

// Case one: the points lie on a circle of radius 0.1 centred at (0.2, 0.2). axis1 is start −
// centre = (0.1, 0, 0), and the full flag gives a sweep of 2π. Case two: centre (0, 0, 2), radius
// 1, and the middle point sits at 45°, at 2 − 0.7071 = 1.2929 in z, for a sweep of π/2. Case
// three: collinear points keep all three points but give an all-zero circle.
INSTANTIATE_TEST_SUITE_P(
    Arcs, CircularArcEdge,
    testing::Values(
        CircularArcCase{"FullCircleByItsFirstHalf", {0.3, 0.2, 0}, {0.2, 0.3, 0}, {0.1, 0.2, 0},
                        true, {0.2, 0.2, 0}, {0.1, 0, 0}, {0, 0.1, 0}, 6.2831853f},
        CircularArcCase{"QuarterTurnedInSpace", {0, 0, 1}, {0, 0.70710678118654752, 1.2928932188134524},
                        {0, 1, 2}, false, {0, 0, 2}, {0, 0, -1}, {0, 1, 0}, 1.5707963f},
        CircularArcCase{"PointsOnALine", {0.3, 0.2, 0}, {0.1, 0.2, 0}, {0.3, 0.2, 0}, true,
                        {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0.0f}),
    [](const testing::TestParamInfo<CircularArcCase>& info) { return std::string(info.param.name); });

// A second drawing is refused and its pointer left null. The part created in the view records
// sheet 0 and view 0 and no configuration. The same body can be added to both the view and the
// sheet.
TEST_F(SceneTest, DrawingSheetsViewsAndTheirContent) {
  VXDrawing* drawing = nullptr;
  VXDrawing* second = nullptr;
  VXSheet* sheet = nullptr;
  VXView* view = nullptr;
  VXPart* part = nullptr;
  VXBody* lines = nullptr;
  ASSERT_EQ(scene->createDrawing(&drawing), VX_SUCCESS);
  EXPECT_NE(scene->createDrawing(&second), VX_SUCCESS);  // one drawing per scene
  EXPECT_EQ(second, nullptr);
  ASSERT_EQ(drawing->createSheet("Sheet1", Transform3d(0.0254), &sheet), VX_SUCCESS);
  ASSERT_EQ(sheet->createView("FRONT", Box3d({0.1, 0.1, 0}, {0.2, 0.15, 0}), Transform3d(), 0.5f,
                              &view, 0x00FFFFFF, false),
            VX_SUCCESS);
  ASSERT_EQ(view->createPart("PLATE", &part, nullptr, false), VX_SUCCESS);
  EXPECT_EQ(view->setClipRectangle(0.1f, 0.15f, 0.2f, 0.1f), VX_SUCCESS);
  EXPECT_EQ(view->addHoleProps({0, 0, 0}, {0, 0, 1}, 0.01), VX_SUCCESS);
  scene->createBody("dxf", &lines, 1, nullptr, false);
  EXPECT_EQ(view->addBody(lines), VX_SUCCESS);
  EXPECT_EQ(sheet->addBody(lines), VX_SUCCESS);

  ASSERT_TRUE(data().drawing);
  const model::Sheet& s = data().drawing->sheets[0];
  EXPECT_EQ(s.name, "Sheet1");
  EXPECT_DOUBLE_EQ(s.transform.scale, 0.0254);
  const model::View& v = s.views[0];
  EXPECT_EQ(v.corner2.x, 0.2);
  EXPECT_EQ(v.scale, 0.5f);
  ASSERT_TRUE(v.clip);
  EXPECT_EQ(v.clip->y1, 0.15f);
  const model::Node& p = data().nodes[static_cast<size_t>(v.roots[0])];
  EXPECT_EQ(p.sheet, 0);
  EXPECT_EQ(p.view, 0);
  EXPECT_EQ(p.configuration, model::kNone);
  EXPECT_EQ(v.bodies, std::vector<model::Index>{0});
}

// The BMP is read with rows top first. A name registered with an empty image counts as having no
// texture data. The image can be supplied once later under that name, and a second supply is
// refused. Only one texture entry results.
TEST_F(SceneTest, TextureImageEntersOnceUnderItsName) {
  ImageReader reader;
  ImageData image;
  std::string bmp = writeBmp("wood.bmp", 4, 2);
  ASSERT_EQ(reader.getImageData(bmp.c_str(), image, false), VX_SUCCESS);
  EXPECT_EQ(image.getWidth(), 4);
  EXPECT_EQ(image.getPixels()[0], 255);  // top-left red, rows top first
  EXPECT_FALSE(scene->isTextureDataPresent("wood"));
  // A name without an image keeps the name; the image can come later, once.
  ASSERT_EQ(scene->createTexture("wood", 1.0, ImageData(), 2, false), VX_SUCCESS);
  EXPECT_FALSE(scene->isTextureDataPresent("wood"));
  ASSERT_EQ(scene->createTexture("wood", 1.0, image, 2, false), VX_SUCCESS);
  EXPECT_TRUE(scene->isTextureDataPresent("wood"));
  EXPECT_NE(scene->createTexture("wood", 1.0, image, 2, false), VX_SUCCESS);
  ASSERT_EQ(data().textures.size(), 1u);
  EXPECT_EQ(data().textures[0].image.width, 4);
}

// A picture the viewer file cannot hold is refused when it is offered, not at the write.
TEST_F(SceneTest, TexturePictureOverTheFilesLimitIsRefused) {
  // 8193 × 8192 = 67,117,056 pixels, which is 8192 more than 2^26 = 67,108,864. The RGBA buffer is
  // about 268 MB. Refusal with VX_BAD_ARGUMENT leaves neither a texture nor its name.
  const int width = (1 << 13) + 1, height = 1 << 13;  // just over 2^26 pixels
  ImageData huge(width, height, std::vector<uint8_t>(size_t(width) * height * 4, 0x80));
  ASSERT_FALSE(huge.isEmpty());
  EXPECT_EQ(scene->createTexture("huge", 1.0, huge, 2, false), VX_BAD_ARGUMENT);
  EXPECT_FALSE(scene->isTextureDataPresent("huge"));
  EXPECT_TRUE(data().textures.empty());
}

// Removing the file before releaseBMPHandle proves the preview was read during
// createConfiguration. Decoding the stored PNG gives 120 × 90 × 4 RGBA bytes. rgba[0] is the red
// of the top-left pixel and rgba[4] the red of the next one. Inst2 points at the removed file and
// still gets a configuration, with an empty preview.
TEST_F(SceneTest, PreviewIsReadAtOnceSoItsFileMayGo) {
  std::string bmp = writeBmp("preview.bmp", 120, 90);
  VXConfiguration* cfg = nullptr;
  ASSERT_EQ(scene->createConfiguration(ConfigParam("Inst1"), &cfg, bmp.c_str(), 120, 90),
            VX_SUCCESS);
  std::filesystem::remove(bmp);
  EXPECT_EQ(scene->releaseBMPHandle(), VX_SUCCESS);
  const model::Configuration& c = data().configurations[0];
  EXPECT_EQ(c.preview.width, 120);
  EXPECT_EQ(c.preview.height, 90);
  EXPECT_EQ(c.previewWidth, 120);
  // Held as the PNG the file takes, with the picture's own pixels.
  ASSERT_FALSE(c.preview.empty());
  EXPECT_TRUE(vexcore::file::hasPngSignature(*c.preview.png));
  model::Image pixels;
  ASSERT_TRUE(vexcore::file::decodeImage(c.preview, &pixels));
  ASSERT_EQ(pixels.rgba.size(), 120u * 90u * 4u);
  EXPECT_EQ(pixels.rgba[0], 255);  // top-left red
  EXPECT_EQ(pixels.rgba[4], 0);
  // A preview that was never written still gives a configuration, without a picture.
  VXConfiguration* other = nullptr;
  ASSERT_EQ(scene->createConfiguration(ConfigParam("Inst2"), &other, bmp.c_str(), 120, 90),
            VX_SUCCESS);
  EXPECT_TRUE(data().configurations[1].preview.empty());
}

// Instances that look alike give one picture many times: it is encoded and held once.
TEST_F(SceneTest, PreviewsOfOnePictureShareTheirPng) {
  // first and same hold identical pixels, so their previews must point at one stored PNG. smaller
  // is 60×45 despite the 120×90 requested and keeps its own size, so it gets a separate PNG.
  const std::string first = writeBmp("first.bmp", 120, 90);
  const std::string same = writeBmp("same.bmp", 120, 90);
  const std::string smaller = writeBmp("smaller.bmp", 60, 45);
  for (const std::string& path : {first, same, smaller}) {
    VXConfiguration* cfg = nullptr;
    ASSERT_EQ(scene->createConfiguration(ConfigParam(path.c_str()), &cfg, path.c_str(), 120, 90),
              VX_SUCCESS);
  }
  const auto& configurations = data().configurations;
  ASSERT_EQ(configurations.size(), 3u);
  ASSERT_FALSE(configurations[0].preview.empty());
  EXPECT_EQ(configurations[0].preview.png, configurations[1].preview.png);
  EXPECT_NE(configurations[0].preview.png, configurations[2].preview.png);
  EXPECT_EQ(configurations[2].preview.width, 60);
  model::Image pixels;
  ASSERT_TRUE(vexcore::file::decodeImage(configurations[2].preview, &pixels));
  EXPECT_EQ(pixels.height, 45);
}

TEST_F(SceneTest, StampKeepsItsImageAndSettingsOrNoImage) {
  VXStamp* stamp = nullptr;
  ASSERT_EQ(scene->createStamp("stamp_1", &stamp), VX_SUCCESS);
  // A missing stamp file gives VX_NOT_FOUND and leaves the image empty. The later call's settings
  // are then stored as given.
  EXPECT_EQ(stamp->setImage("/no/such/stamp.bmp", 4, true, false), VX_NOT_FOUND);
  EXPECT_TRUE(data().stamps[0].image.empty());
  std::string bmp = writeBmp("stamp.bmp", 8, 8);
  ASSERT_EQ(stamp->setImage(bmp.c_str(), 4, false, true), VX_SUCCESS);
  const model::Stamp& s = data().stamps[0];
  EXPECT_EQ(s.name, "stamp_1");
  EXPECT_EQ(s.alignment, 4);
  EXPECT_FALSE(s.doNotResize);
  EXPECT_TRUE(s.maintainAspectRatio);
  EXPECT_EQ(s.image.width, 8);
}

TEST_F(SceneTest, WindowsFormPathsOnDriveZReachPosixFiles) {
  std::string bmp = writeBmp("winpath.bmp", 2, 2);
  // A Windows-form path on drive Z: must reach the POSIX file: for example, /tmp/x/winpath.bmp is
  // given as Z:\tmp\x\winpath.bmp.
  std::string windows = "Z:" + bmp;
  for (char& c : windows)
    if (c == '/') c = '\\';
  ImageData image;
  EXPECT_EQ(ImageReader().getImageData(windows.c_str(), image, false), VX_SUCCESS);
  EXPECT_EQ(image.getHeight(), 2);
}

}  // namespace
