// The per-surface route of the part translation: textured surfaces unrolled at the host's finest
// with one (u, v) per corner, their images taken into the scene once per file, untextured ones
// on shared vertices at the quality; what happens when the host or the images let it down.
#include <ProArray.h>
#include <ProMode.h>
#include <ProSurface.h>
#include <gtest/gtest.h>
#include <prodb.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXScene.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "FaceArrays.h"
#include "ProEApp.h"
#include "ProEObjectRegistry.h"
#include "ProEPart.h"
#include "TextureImages.h"
#include "host/Session.h"
#include "model/SceneModel.h"
#include "model_test_support.h"
#include "part/TessellationLog.h"
#include "vex_control.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using vexcore::model::Face;

// Points on the faces of the 10 x 20 x 30 block.
constexpr const char* kTop = "[5, 10, 30]";
constexpr const char* kBottom = "[5, 10, 0]";
constexpr const char* kFront = "[5, 0, 15]";

std::string texture(const std::string& file) {
  return R"({"color": [0.7, 0.5, 0.3], "texture": {"name": ")" + file + R"("}})";
}

std::string at(const char* point, const std::string& appearance) {
  return std::string(R"({"at": )") + point + R"(, "appearance": )" + appearance + "}";
}

// A block whose part appearance and surface appearances are given.
std::string block(const std::string& partAppearance, const std::vector<std::string>& surfaces) {
  std::string list;
  for (const auto& s : surfaces) list += (list.empty() ? "" : ", ") + s;
  return R"({"units": {"length": "mm", "mass": "kg"}, "appearance": )" + partAppearance +
         R"(, "features": [{"id": 5, "type": "protrusion", "name": "BLOCK",
         "add": {"box": {"corner": [0, 0, 0], "size": [10, 20, 30]}}}],
         "surface_appearances": [)" +
         list + "]}";
}

const std::string kPlain = R"({"color": [0.2, 0.4, 0.6]})";

// 100 triangles on a strip of 102 host vertices: 300 vertices of their own, 400 list entries
// (3, 3k+2, 3k+1, 3k), each corner with its host vertex (scaled), normal and (u, v).
TEST(UnrolledTriangles, EachCornerGetsAVertexNormalAndCoordinatesOfItsOwn) {
  const int kTriangles = 100, kVertices = kTriangles + 2;
  std::vector<Pro3dPnt> vertices(kVertices);
  std::vector<ProVector> normals(kVertices);
  std::vector<std::array<int, 3>> facets(kTriangles);
  std::vector<std::array<float, 2>> uv(kVertices);
  for (int v = 0; v < kVertices; ++v) {
    vertices[v][0] = v / 2;
    vertices[v][1] = v % 2;
    vertices[v][2] = 0.25 * v;
    normals[v][0] = 0;
    normals[v][1] = 0;
    normals[v][2] = 1;
    uv[v] = {float(v) / kVertices, float(v % 2)};
  }
  for (int k = 0; k < kTriangles; ++k) facets[k] = {k, k + 1, k + 2};
  ProSurfaceTessellationData element{nullptr,         kVertices,
                                     vertices.data(), normals.data(),
                                     kTriangles,      reinterpret_cast<int(*)[3]>(facets.data())};
  FaceArrays arrays;
  ASSERT_TRUE(arrays.fillUnrolled(element, 0.5, reinterpret_cast<float(*)[2]>(uv.data())));
  ASSERT_EQ(arrays.vertexCount(), 300);
  ASSERT_EQ(arrays.listLength(), 400);
  ASSERT_EQ(arrays.coordinates.size(), 600u);
  for (int k = 0; k < kTriangles; ++k) {
    EXPECT_EQ(arrays.list[4 * k], 3);
    EXPECT_EQ(arrays.list[4 * k + 1], 3 * k + 2);
    EXPECT_EQ(arrays.list[4 * k + 2], 3 * k + 1);
    EXPECT_EQ(arrays.list[4 * k + 3], 3 * k);
    for (int j = 0; j < 3; ++j) {
      int corner = facets[k][j], at = 3 * k + j;
      EXPECT_EQ(arrays.vertices[3 * at + 2], float(0.25 * corner * 0.5));
      EXPECT_EQ(arrays.normals[3 * at + 2], 1.0f);
      EXPECT_EQ(arrays.coordinates[2 * at], uv[corner][0]);
      EXPECT_EQ(arrays.coordinates[2 * at + 1], uv[corner][1]);
    }
  }
  // A corner past the host's vertices is no triangle of this surface.
  facets[50][1] = kVertices;
  EXPECT_FALSE(arrays.fillUnrolled(element, 0.5, nullptr));
}

class TexturedFaces : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    modeltest::setPartExport(25);
    dir_ = vextest::makeDir("model");
    fs::path stage = vextest::stageDir();
    ASSERT_TRUE(fs::exists(stage / "vexraster.exe")) << "vexraster.exe is not staged in " << stage;
    vexhost::Session::instance().setPlugin((stage / "vexcad.dll").string(),
                                           (stage / "text").string());
    vexhost::Session::instance().setOption(L"texture", L"yes");
    vexhost::clearTessellationRequests();
    ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene_), 1);
  }
  void TearDown() override {
    VXScene::destroyScene(scene_);
    ModelTest::TearDown();
  }

  // An uncompressed TGA one row high whose pixels start with `shade`.
  void writeImage(const fs::path& path, char shade = 50) {
    fs::create_directories(path.parent_path());
    modeltest::writeTgaRow(path, {shade, char(100), char(200), char(10), char(20), char(30)});
  }

  ProEPart* part(const std::string& text) {
    vextest::writeFile(dir_ / "block.prt", text);
    model_ = load(dir_ / "block.prt");
    ProEApp::getInstance().setCurrent(model_);
    return ProEObject::getObject<ProEPart>(ProEObjectKey(model_));
  }

  const std::vector<Face>& faces() const { return scene_->getModel().bodies.at(0).faces; }
  std::vector<const Face*> facesNaming(const std::string& name) const {
    std::vector<const Face*> out;
    for (const Face& f : faces())
      if (f.textureName == name) out.push_back(&f);
    return out;
  }
  size_t temporaryFiles() const {
    return std::distance(fs::directory_iterator(fs::temp_directory_path()), {});
  }
  // The host's vertex and triangle counts of one surface at a fineness.
  std::pair<int, int> hostCounts(int id, double chord, double angle) const {
    int nv = 0, nf = 0;
    EXPECT_EQ(prodb_surface_tessellation(model_, id, chord, angle, nullptr, &nv, nullptr, nullptr,
                                         nullptr, &nf, nullptr),
              0);
    return {nv, nf};
  }

  fs::path dir_;
  ProMdl model_ = nullptr;
  VXScene* scene_ = nullptr;
};

// A textured surface is asked for at 0/0 and handed over as separate triangles (3 vertices and
// a facet 3, 3k+2, 3k+1, 3k each); the untextured ones keep the quality and shared vertices.
TEST_F(TexturedFaces, TexturedSurfaceIsUnrolledAtTheFinestOthersShareVerticesAtTheQuality) {
  writeImage(dir_ / "wood.tga");
  ProEPart* p = part(block(kPlain, {at(kTop, texture("wood.tga"))}));
  std::pair<double, double> quality = p->getTessellationParams();
  ASSERT_TRUE(p->populateScene(scene_, false));

  auto requests = vexhost::tessellationRequests();
  ASSERT_EQ(requests.size(), 6u);
  int top = -1, vertices = 0;
  for (const auto& r : requests) {
    if (r.chord == 0 && r.angle == 0) {
      EXPECT_EQ(top, -1) << "one surface is textured";
      top = r.surfaceId;
    } else {
      EXPECT_EQ(r.chord, quality.first);
      EXPECT_EQ(r.angle, quality.second);
      vertices += hostCounts(r.surfaceId, r.chord, r.angle).first;
    }
  }
  ASSERT_NE(top, -1);
  auto wood = facesNaming("wood");
  ASSERT_EQ(wood.size(), 1u);
  int triangles = hostCounts(top, 0, 0).second;
  ASSERT_GT(triangles, 1);
  EXPECT_EQ(wood[0]->vertexCount(), size_t(3 * triangles));
  EXPECT_EQ(wood[0]->uv.size(), size_t(6 * triangles));
  ASSERT_EQ(wood[0]->indices.size(), size_t(3 * triangles));
  for (int k = 0; k < triangles; ++k) {
    EXPECT_EQ(wood[0]->indices[3 * k], uint32_t(3 * k + 2));
    EXPECT_EQ(wood[0]->indices[3 * k + 1], uint32_t(3 * k + 1));
    EXPECT_EQ(wood[0]->indices[3 * k + 2], uint32_t(3 * k));
  }
  EXPECT_FALSE(wood[0]->appearance.has_value());
  auto bare = facesNaming("");
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0]->vertexCount(), size_t(vertices));
  EXPECT_TRUE(bare[0]->appearance.has_value());
  EXPECT_TRUE(scene_->isTextureDataPresent("wood"));
}

TEST_F(TexturedFaces, SurfacesNamingOneImageConvertItOnce) {
  writeImage(dir_ / "wood.tga");
  ProEPart* p =
      part(block(kPlain, {at(kTop, texture("wood.tga")), at(kBottom, texture("wood.tga"))}));
  size_t before = temporaryFiles();
  ASSERT_TRUE(p->populateScene(scene_, false));
  EXPECT_EQ(vexctl::callCount("CreateProcessA"), 1);
  EXPECT_EQ(facesNaming("wood").size(), 2u);
  ASSERT_EQ(scene_->getModel().textures.size(), 1u);
  EXPECT_EQ(temporaryFiles(), before) << "the converted image is removed";
}

// The host may give no coordinates: the surface is shown in its appearance, no image is taken.
TEST_F(TexturedFaces, SurfaceWithoutCoordinatesGoesUntexturedInItsAppearance) {
  writeImage(dir_ / "wood.tga");
  ProEPart* p = part(block(kPlain, {at(kTop, texture("wood.tga"))}));
  vexctl::injectFailure("prodb_surface_tessellation.uv", 0, -1);
  ASSERT_TRUE(p->populateScene(scene_, false));
  EXPECT_TRUE(facesNaming("wood").empty());
  for (const Face& f : faces()) {
    EXPECT_TRUE(f.appearance.has_value());
    EXPECT_TRUE(f.uv.empty());
  }
  EXPECT_EQ(vexctl::callCount("CreateProcessA"), 0);
}

// An image that cannot be converted or read: its surfaces keep their appearance, the temporary
// file goes, and the file is not tried again in that scene.
struct UnusableImage {
  const char* name;
  bool broken;         // the file is no image
  bool withConverter;  // vexraster is there to run
};

void PrintTo(const UnusableImage& c, std::ostream* os) {
  *os << c.name;
}

class UnusableImages : public TexturedFaces, public testing::WithParamInterface<UnusableImage> {};

TEST_P(UnusableImages, LeaveTheirSurfacesInTheirAppearanceAndAreTriedOnce) {
  const UnusableImage& c = GetParam();
  if (c.broken) {
    vextest::writeFile(dir_ / "wood.tga", "not an image");
  } else {
    writeImage(dir_ / "wood.tga");
  }
  if (!c.withConverter) vexhost::Session::instance().setPlugin((dir_ / "vexcad.dll").string(), "");
  ProEPart* p =
      part(block(kPlain, {at(kTop, texture("wood.tga")), at(kBottom, texture("wood.tga"))}));
  size_t before = temporaryFiles();
  ASSERT_TRUE(p->populateScene(scene_, false));
  EXPECT_EQ(vexctl::callCount("CreateProcessA"), 1);
  EXPECT_TRUE(facesNaming("wood").empty());
  for (const Face& f : faces()) EXPECT_TRUE(f.appearance.has_value());
  EXPECT_FALSE(scene_->isTextureDataPresent("wood"));
  EXPECT_EQ(temporaryFiles(), before);
}

INSTANTIATE_TEST_SUITE_P(Images, UnusableImages,
                         testing::Values(UnusableImage{"NoImage", true, true},
                                         UnusableImage{"NoConverter", false, false}),
                         [](const testing::TestParamInfo<UnusableImage>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TexturedFaces, FilesOfOneBaseNameGetTexturesOfTheirOwn) {
  writeImage(dir_ / "a" / "wood.tga", 50);
  writeImage(dir_ / "b" / "wood.tga", 90);
  ProEPart* p =
      part(block(kPlain, {at(kTop, texture("a/wood.tga")), at(kBottom, texture("b/wood.tga"))}));
  ASSERT_TRUE(p->populateScene(scene_, false));
  EXPECT_EQ(facesNaming("wood").size(), 1u);
  EXPECT_EQ(facesNaming("wood-2").size(), 1u);
  const auto& textures = scene_->getModel().textures;
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_NE(textures[0].image.rgba, textures[1].image.rgba);
}

TEST_F(TexturedFaces, TextureFilesAreReadNeverCreated) {
  writeImage(dir_ / "wood.tga");
  fs::create_directories(dir_ / "maps");
  std::string missing = "Z:" + (dir_ / "maps" / "x.tga").string();
  ProEPart* p = part(block(kPlain, {at(kTop, texture("wood.tga")), at(kBottom, texture(missing))}));
  ASSERT_TRUE(p->populateScene(scene_, false));
  EXPECT_TRUE(fs::is_empty(dir_ / "maps"));
  EXPECT_EQ(facesNaming("wood").size(), 1u);
  EXPECT_EQ(facesNaming("x").size(), 0u);
}

TEST_F(TexturedFaces, HostArraysOfEverySurfaceAreReleased) {
  writeImage(dir_ / "wood.tga");
  ProEPart* p = part(block(texture("wood.tga"), {at(kTop, kPlain)}));
  int before = vexctl::callCount("ProArrayFree");
  ASSERT_TRUE(p->populateScene(scene_, false));
  int surfaces = vexctl::callCount("prodb_surface_tessellation");
  EXPECT_EQ(surfaces, 6);
  // Vertices, normals and facets of each, and the coordinates of the five textured ones.
  EXPECT_GE(vexctl::callCount("ProArrayFree") - before, 3 * surfaces + 5);
}

// The scene may refuse a face: that surface is left out, the others are built, and the part is
// not reported whole.
TEST_F(TexturedFaces, FaceTheSceneDoesNotMakeLeavesOutOnlyItsSurface) {
  writeImage(dir_ / "wood.tga");
  ProEPart* p = part(block(texture("wood.tga"), {}));  // every surface on one face
  vexctl::injectFailure("VXBody::createFace", 1, 0);
  EXPECT_FALSE(p->populateScene(scene_, false));
  auto requests = vexhost::tessellationRequests();
  ASSERT_EQ(requests.size(), 6u);
  size_t corners = 0;
  for (size_t i = 1; i < requests.size(); ++i)
    corners += 3 * size_t(hostCounts(requests[i].surfaceId, 0, 0).second);
  ASSERT_EQ(faces().size(), 1u);
  EXPECT_EQ(faces()[0].vertexCount(), corners) << "all but the first surface";
}

// A surface whose id or tessellation the host refuses is left out; the others are built.
struct RefusedCall {
  const char* call;
};

void PrintTo(const RefusedCall& c, std::ostream* os) {
  *os << c.call;
}

class RefusedSurfaces : public TexturedFaces, public testing::WithParamInterface<RefusedCall> {};

TEST_P(RefusedSurfaces, LeaveOutOnlyTheirSurface) {
  writeImage(dir_ / "wood.tga");
  ProEPart* p = part(block(texture("wood.tga"), {}));
  VXBody* body = nullptr;
  ASSERT_EQ(scene_->createBody("body0", &body, 0, nullptr, false), 1);
  ASSERT_TRUE(p->populateTexturedFaces(scene_, body, true));
  auto all = vexhost::tessellationRequests();
  ASSERT_EQ(all.size(), 6u);
  size_t unrolled = faces().at(0).vertexCount();
  vexhost::clearTessellationRequests();

  VXBody* again = nullptr;
  ASSERT_EQ(scene_->createBody("body1", &again, 0, nullptr, false), 1);
  vexctl::clearInjections();  // counts from here
  vexctl::injectFailure(GetParam().call, 1, -1);
  EXPECT_TRUE(p->populateTexturedFaces(scene_, again, true));
  const auto& built = scene_->getModel().bodies.at(1).faces;
  ASSERT_EQ(built.size(), 1u);
  EXPECT_LT(built[0].vertexCount(), unrolled);
  EXPECT_GT(built[0].vertexCount(), 0u);
  std::set<int> asked;
  for (const auto& r : vexhost::tessellationRequests()) asked.insert(r.surfaceId);
  EXPECT_EQ(asked.size(), 5u);
  EXPECT_FALSE(asked.count(all[0].surfaceId));
}

INSTANTIATE_TEST_SUITE_P(Host, RefusedSurfaces,
                         testing::Values(RefusedCall{"ProSurfaceIdGet"},
                                         RefusedCall{"prodb_surface_tessellation"}),
                         [](const testing::TestParamInfo<RefusedCall>& info) {
                           return std::string(info.param.call);
                         });

// Only the surfaces of the quilts the host shows are tessellated.
struct QuiltCase {
  const char* name;
  const char* quiltFlags;
  const char* layers;
  size_t surfaces;
};

void PrintTo(const QuiltCase& c, std::ostream* os) {
  *os << c.name;
}

class TexturedQuilts : public TexturedFaces, public testing::WithParamInterface<QuiltCase> {};

TEST_P(TexturedQuilts, OnlyShownQuiltsGiveSurfaces) {
  const QuiltCase& c = GetParam();
  writeImage(dir_ / "wood.tga");
  ProEPart* p = part(std::string(R"({"units": {"length": "mm"}, "appearance": )") +
                     texture("wood.tga") + R"(, "features": [
      {"id": 5, "type": "protrusion", "add": {"box": {"size": [10, 20, 30]}}},
      {"id": 6, "type": "quilt", "item_id": 60, )" +
                     c.quiltFlags +
                     R"("plane": {"origin": [5, 10, 50], "width": 4, "height": 4}}
    ], "layers": [)" +
                     c.layers + "]}");
  ASSERT_TRUE(p->populateScene(scene_, false));
  EXPECT_EQ(vexhost::tessellationRequests().size(), c.surfaces);
}

INSTANTIATE_TEST_SUITE_P(
    Quilts, TexturedQuilts,
    testing::Values(QuiltCase{"Shown", "", "", 7},
                    QuiltCase{"HiddenFeature", R"("hidden": true, )", "", 6},
                    QuiltCase{"InvisibleFeature", R"("visible": false, )", "", 6},
                    QuiltCase{"SuppressedFeature", R"("status": "suppressed", )", "", 6},
                    QuiltCase{"FeatureOnAHiddenLayer", "",
                              R"({"name": "Q", "status": "hidden", "items": [6]})", 6}),
    [](const testing::TestParamInfo<QuiltCase>& info) { return std::string(info.param.name); });

// ---- Kept as they are ----------------------------------------------------------------------

// Unlike the whole-part route, a face without an appearance of its own takes the part's under
// any current document.
TEST_F(TexturedFaces, FaceWithoutOwnAppearanceTakesThePartsUnderAnyDocument) {
  writeImage(dir_ / "wood.tga");
  ProEPart* p = part(block(kPlain, {at(kTop, texture("wood.tga"))}));
  ProEApp::getInstance().setCurrent(addBareModel(PRO_MDL_ASSEMBLY, L"top"));
  ASSERT_TRUE(p->populateScene(scene_, false));
  auto bare = facesNaming("");
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_TRUE(bare[0]->appearance.has_value());
}

// In host mode 5 a part whose appearance differs from its component's takes the image into the
// scene, but its textured face gets neither the texture nor an appearance.
TEST_F(TexturedFaces, DifferingComponentAppearanceInMode5KeepsTextureAndAppearanceOff) {
  writeImage(dir_ / "wood.tga");
  vextest::writeFile(dir_ / "other.prt", block(R"({"color": [0.9, 0.1, 0.1]})", {}));
  ProMdl other = load(dir_ / "other.prt");
  int otherId = 0;
  ASSERT_EQ(ProMdlIdGet(other, &otherId), PRO_TK_NO_ERROR);
  vextest::writeFile(dir_ / "block.prt", block(kPlain, {at(kTop, texture("wood.tga"))}));
  model_ = load(dir_ / "block.prt");
  ProEApp::getInstance().setCurrent(model_);
  // A component of `model_` whose appearance is the other part's.
  ProModelitem component{PRO_PART, otherId, other};
  ProEPart* p = ProEObject::getObject<ProEPart>(ProEObjectKey(component, model_));
  vexhost::Session::instance().setModeOverride(PRO_MODE_ASSEMBLY);
  ASSERT_FALSE(p->compareAppearance());
  ASSERT_TRUE(p->populateScene(scene_, false));
  vexhost::Session::instance().setModeOverride(std::nullopt);
  EXPECT_TRUE(scene_->isTextureDataPresent("wood"));
  EXPECT_TRUE(facesNaming("wood").empty());
  size_t bare = 0;
  for (const Face& f : faces()) bare += f.appearance ? 0 : 1;
  EXPECT_EQ(bare, faces().size());
}

// Three early builds take this route without textures: every surface at the quality, no image.
TEST_F(TexturedFaces, EarlyBuildsTessellateEverySurfaceAtTheQualityWithoutImages) {
  writeImage(dir_ / "wood.tga");
  vexhost::Session::instance().setOption(L"texture", L"no");
  ProEPart* p = part(block(kPlain, {at(kTop, texture("wood.tga"))}));
  std::pair<double, double> quality = p->getTessellationParams();
  ProEApp::getInstance().setVersion("Wildfire 2", "2005290");
  ASSERT_TRUE(p->populateScene(scene_, false));
  ProEApp::getInstance().setVersion("27", "2010001");
  auto requests = vexhost::tessellationRequests();
  ASSERT_EQ(requests.size(), 6u);
  for (const auto& r : requests) EXPECT_EQ(r.chord, quality.first);
  EXPECT_TRUE(scene_->getModel().textures.empty());
  EXPECT_TRUE(facesNaming("wood").empty());
}

// "Invalid file name" is for a temporary name that cannot be made, not for a missing texture.
TEST_F(TexturedFaces, InvalidFileNameIsShownOnlyWithoutATemporaryName) {
  writeImage(dir_ / "wood.tga");
  auto shown = [] {
    auto lines = vexhost::Session::instance().messages().printable();
    return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.rfind("IDS_PM_INVALID_FILE_NAME", 0) == 0;
    });
  };
  ProEString bmp;
  EXPECT_FALSE(convertImageToBMP(("Z:" + (dir_ / "missing.tga").string()).c_str(), bmp));
  EXPECT_EQ(shown(), 0);
  vexctl::injectFailure("GetTempFileNameA", 0, 0);
  EXPECT_FALSE(convertImageToBMP(("Z:" + (dir_ / "wood.tga").string()).c_str(), bmp));
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(vexctl::callCount("CreateProcessA"), 0);
}

}  // namespace
