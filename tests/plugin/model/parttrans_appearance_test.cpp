// Appearances, colour indices, texture files and placements, the BMP conversion through
// vexraster, host matrices that mirror or vanish, and family tables.
#include <ProMdl.h>
#include <gtest/gtest.h>
#include <vexcore/VXScene.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Appearances.h"
#include "FamilyTable.h"
#include "HostMatrix.h"
#include "ProEApp.h"
#include "ProEColorMap.h"
#include "TextureImages.h"
#include "Textures.h"
#include "host/Session.h"
#include "model_test_support.h"
#include "vex_control.h"
#include "vex_test_support.h"
#include "vexwin/processes.h"

namespace {

namespace fs = std::filesystem;

// A zeroed record filled by setDefaultProps; each case below changes only the fields it is about.
ProESurfaceProps defaults() {
  ProESurfaceProps props{};
  setDefaultProps(props);
  return props;
}

// Only the drive prefix is added; forward slashes are kept.
std::string windowsPath(const fs::path& path) {
  return "Z:" + path.string();
}

// An uncompressed 24-bit TGA of `width` x 1 pixels.
void writeImage(const fs::path& path, int width) {
  // Each pixel is written as the bytes 50, 100 and 200, that is blue, green and red.
  std::string pixels;
  for (int i = 0; i < width; ++i) pixels += std::string{char(50), char(100), char(200)};
  modeltest::writeTgaRow(path, pixels);
}

// ---- FloatAppearance -------------------------------------------------------------------------

struct AppearanceCase {
  const char* name;
  void (*change)(ProESurfaceProps&);
  // The bits that say which slots are filled: 1 specular, 2 diffuse, 32 transparency. 16 is set in
  // every case here.
  unsigned flags;
  float specular[3];
  float diffuse[3];
  float transparency;
};

class FloatAppearanceTable : public testing::TestWithParam<AppearanceCase> {};

// Only the slots whose flag bit is set are compared, because unset slots carry no meaning.
TEST_P(FloatAppearanceTable, HostRecordBecomesTheScenesSlotsAndFlags) {
  const AppearanceCase& c = GetParam();
  // Version 27 is pinned because earlier versions derive specular blue differently.
  ProEApp::getInstance().setVersion("27", "2010001");
  ProESurfaceProps props = defaults();
  c.change(props);
  FloatAppearance f = getFloatAppearance(props);
  EXPECT_EQ(f.flags, c.flags);
  EXPECT_FLOAT_EQ(f.shininess, 0.5f);
  for (int i = 0; i < 3; ++i) {
    if (f.flags & 1) {
      EXPECT_FLOAT_EQ(f.specular[i], c.specular[i]) << i;
    }
    if (f.flags & 2) {
      EXPECT_FLOAT_EQ(f.diffuse[i], c.diffuse[i]) << i;
    }
  }
  if (f.flags & 32) {
    EXPECT_FLOAT_EQ(f.transparency, c.transparency);
  }
}

// Default gives 19 (16+2+1). A transparency of 0.4 adds 32, giving 51. A diffuse of -1 drops bit
// 2, giving 17. A NaN highlight drops bit 1, giving 18. A NaN transparency leaves bit 32 clear,
// giving 19.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatAppearanceTable,
    testing::Values(
        AppearanceCase{
            "Default", [](ProESurfaceProps&) {}, 19, {0.5f, 0.5f, 0.5f}, {0.9f, 0.9f, 0.9f}, 0},
        AppearanceCase{"Transparent",
                       [](ProESurfaceProps& p) { p.transparency = 0.4; },
                       51,
                       {0.5f, 0.5f, 0.5f},
                       {0.9f, 0.9f, 0.9f},
                       0.4f},
        AppearanceCase{"NoDiffuse",
                       [](ProESurfaceProps& p) { p.diffuse = -1; },
                       17,
                       {0.5f, 0.5f, 0.5f},
                       {0, 0, 0},
                       0},
        AppearanceCase{"HighlightNotANumber",
                       [](ProESurfaceProps& p) { p.highlight = NAN; },
                       18,
                       {0, 0, 0},
                       {0.9f, 0.9f, 0.9f},
                       0},
        AppearanceCase{"TransparencyNotANumber",
                       [](ProESurfaceProps& p) { p.transparency = NAN; },
                       19,
                       {0.5f, 0.5f, 0.5f},
                       {0.9f, 0.9f, 0.9f},
                       0},
        AppearanceCase{"RedHighlightKeepsNoBlue",
                       [](ProESurfaceProps& p) {
                         p.highlight = 1;
                         p.highlightRgb[1] = 0;
                         p.highlightRgb[2] = 0;
                       },
                       19,
                       {1, 0, 0},
                       {0.9f, 0.9f, 0.9f},
                       0}),
    [](const testing::TestParamInfo<AppearanceCase>& info) { return info.param.name; });

// For versions 25 and Wildfire 2, a red highlight with green and blue 0 still gets a specular blue
// of 0.5. The caller's record is read only.
TEST(FloatAppearanceVersions, EarlyHostsGetBlueFromRedAndGreen) {
  ProESurfaceProps props = defaults();
  props.highlight = 1;
  props.highlightRgb[1] = 0;
  props.highlightRgb[2] = 0;
  ProEApp::getInstance().setVersion("25", "2003001");
  FloatAppearance f = getFloatAppearance(props);
  EXPECT_FLOAT_EQ(f.specular[2], 0.5f);
  ProEApp::getInstance().setVersion("Wildfire 2", "2005230");
  EXPECT_FLOAT_EQ(getFloatAppearance(props).specular[2], 0.5f);
  EXPECT_EQ(props.highlightRgb[2], 0.0);  // the caller's record stays as it was
  // ProEApp is a process-wide singleton, so the version the other tests expect is put back.
  ProEApp::getInstance().setVersion("27", "2010001");
}

// ---- Colour map --------------------------------------------------------------------------------

TEST(ColorMap, OnlySetButEmptyTextureNamesShareAnIndex) {
  // A set but empty texture name makes equal records share an index, even when highlights differ.
  // Ambient differing by 2e-7 already counts as different. Records whose texture name is left as
  // the defaults set it never share: each add takes a new index.
  const char* empty = "";
  ProEColorMap map;
  ProESurfaceProps a = defaults();
  a.textureName = empty;
  EXPECT_EQ(map.add(a), 0);
  EXPECT_EQ(map.add(a), 0);
  ProESurfaceProps same = a;
  same.highlightRgb[0] = 0.1;  // highlights are not compared
  EXPECT_EQ(map.add(same), 0);
  ProESurfaceProps other = a;
  other.ambient += 2e-7;
  EXPECT_EQ(map.add(other), 1);
  ProESurfaceProps unnamed = defaults();
  EXPECT_EQ(map.add(unnamed), 2);
  EXPECT_EQ(map.add(unnamed), 3);
}

// An untextured surface never joins the face of a textured one of the same colours.
TEST(ColorMap, UntexturedRecordDoesNotJoinATexturedEntry) {
  // Same colours but one textured and one with an empty name: they get separate indices, and the
  // empty-named record then reuses its own.
  ProEColorMap map;
  ProESurfaceProps textured = defaults();
  textured.textureName = "wood.png";
  ProESurfaceProps plain = defaults();
  plain.textureName = "";
  EXPECT_EQ(map.add(textured), 0);
  EXPECT_EQ(map.add(plain), 1);
  EXPECT_EQ(map.add(plain), 1);
}

// ---- Texture placement -------------------------------------------------------------------------

Point3d mapped(const ProESurfaceProps& props, double u, double v) {
  Transform3d t;
  getTextureTransform(props, t);
  return t.apply_to_position(Point3d(u, v, 0));
}

TEST(TextureTransform, NeutralPlacementIsTheIdentity) {
  ProESurfaceProps props = defaults();
  props.textureScaleU = props.textureScaleV = 1;
  props.textureFlipU = props.textureFlipV = 0;
  Transform3d t;
  getTextureTransform(props, t);
  EXPECT_TRUE(t.isIdentity(1e-7));
}

// Scaling is about the centre 0.5: (1, 1) maps to 0.5 + (1 − 0.5) / 2 = 0.75, and 0.5 stays put.
TEST(TextureTransform, ScaleTwoHalvesAboutTheCentre) {
  ProESurfaceProps props = defaults();
  props.textureScaleU = props.textureScaleV = 2;
  props.textureFlipU = props.textureFlipV = 0;
  Point3d p = mapped(props, 1, 1);
  EXPECT_NEAR(p.x, 0.75, 1e-7);
  EXPECT_NEAR(p.y, 0.75, 1e-7);
  p = mapped(props, 0.5, 0.5);
  EXPECT_NEAR(p.x, 0.5, 1e-7);
}

// The default appearance has scales 0: no infinite transform reaches the scene.
TEST(TextureTransform, ScaleZeroCountsAsOne) {
  // Scales left at 0 are treated as 1, giving an identity transform rather than a division by
  // zero.
  ProESurfaceProps props = defaults();
  props.textureFlipU = props.textureFlipV = 0;
  Transform3d t;
  getTextureTransform(props, t);
  EXPECT_TRUE(t.isFinite());
  EXPECT_TRUE(t.isIdentity(1e-7));
}

// ---- Texture files -----------------------------------------------------------------------------

class TextureFiles : public modeltest::ModelTest {
 protected:
  // The base set-up runs first, so the registry and session are reset before the folder is made.
  void SetUp() override {
    ModelTest::SetUp();
    dir_ = vextest::makeDir("textures");
  }
  fs::path dir_;
};

// A texture counts only with type 2, placement kind 0 and an existing regular file; a folder does
// not count, and checking a missing file must not create it.
TEST_F(TextureFiles, UsableTextureNeedsAReadableImageFileAndNothingIsCreated) {
  fs::path image = dir_ / "wood.tga";
  writeImage(image, 1);
  std::string present = windowsPath(image);
  std::string missing = windowsPath(dir_ / "missing.png");
  ProESurfaceProps props = defaults();
  props.textureType = 2;
  props.texturePlacementKind = 0;
  props.textureName = present.c_str();
  EXPECT_TRUE(hasTextureFile(props));
  props.texturePlacementKind = 1;
  EXPECT_FALSE(hasTextureFile(props));
  props.texturePlacementKind = 0;
  props.textureType = 1;
  EXPECT_FALSE(hasTextureFile(props));
  props.textureType = 2;
  props.textureName = missing.c_str();
  EXPECT_FALSE(hasTextureFile(props));
  EXPECT_FALSE(fs::exists(dir_ / "missing.png"));
  std::string folder = windowsPath(dir_);
  props.textureName = folder.c_str();
  EXPECT_FALSE(hasTextureFile(props));
  // Only the folder and the last extension are stripped, so "wood.grain" keeps its inner dot.
  EXPECT_EQ(getTextureBaseName("Z:\\a\\b\\wood.grain.png").GetString(), std::string("wood.grain"));
  // A file name longer than any fixed buffer comes back whole.
  const std::string longName(600, 'w');
  EXPECT_EQ(getTextureBaseName(("Z:\\a\\" + longName + ".png").c_str()).GetString(), longName);
}

// The converter is expected in the staged folder next to the plugin DLL given to the session.
TEST_F(TextureFiles, ImageConvertsToATemporaryBmpThroughVexraster) {
  auto stage = vextest::stageDir();
  ASSERT_TRUE(fs::exists(stage / "vexraster.exe")) << "vexraster.exe is not staged in " << stage;
  vexhost::Session::instance().setPlugin((stage / "vexcad.dll").string(),
                                         (stage / "text").string());
  fs::path image = dir_ / "a b" / "wood.tga";  // blanks in the folder name
  fs::create_directories(image.parent_path());
  writeImage(image, 2);
  ProEString bmp;
  ASSERT_TRUE(convertImageToBMP(windowsPath(image).c_str(), bmp));
  // Each path arrives whole, blanks and all (the source as the host's texture search wrote it).
  std::string source = windowsPath(image);
  // The converter receives the source with backslashes.
  std::replace(source.begin(), source.end(), '/', '\\');
  std::vector<vexwin::SpawnRecord> spawned = vexwin::spawnedProcesses();
  ASSERT_FALSE(spawned.empty());
  EXPECT_EQ(spawned.back().program, (stage / "vexraster.exe").string());
  // argv[0] is compared with itself, so only the source, "-O", "BMP" and the output path are
  // checked.
  EXPECT_EQ(spawned.back().argv, (std::vector<std::string>{spawned.back().argv[0], source, "-O",
                                                           "BMP", bmp.GetString()}));
  EXPECT_EQ(bmp.Right(4), ".bmp");
  // The temporary BMP must exist after conversion; the test removes it itself.
  EXPECT_NE(GetFileAttributesA(bmp.GetString()), INVALID_FILE_ATTRIBUTES);
  DeleteFileA(bmp.GetString());

  // Into a scene once; the temporary file goes also when it cannot be read.
  VXScene* scene = nullptr;
  // createScene reports success as 1.
  ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene), 1);
  EXPECT_TRUE(importTextureImage(scene, windowsPath(image).c_str(), "wood"));
  EXPECT_TRUE(scene->isTextureDataPresent("wood"));
  fs::path broken = dir_ / "broken.png";
  vextest::writeFile(broken, "not an image");
  // The temporary folder's entries are counted before and after, to show that a failed import
  // leaves no temporary file behind.
  auto before = std::distance(fs::directory_iterator(fs::temp_directory_path()), {});
  EXPECT_FALSE(importTextureImage(scene, windowsPath(broken).c_str(), "broken"));
  EXPECT_FALSE(scene->isTextureDataPresent("broken"));
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::temp_directory_path()), {}), before);
  VXScene::destroyScene(scene);
}

// A missing source fails before any process is started, and its folder is not created.
TEST_F(TextureFiles, MissingSourceIsReportedAndConvertsNothing) {
  ProEString bmp;
  std::string missing = windowsPath(dir_ / "nowhere" / "wood.png");
  EXPECT_FALSE(convertImageToBMP(missing.c_str(), bmp));
  EXPECT_FALSE(fs::exists(dir_ / "nowhere"));
  EXPECT_EQ(vexctl::callCount("CreateProcessA"), 0);
}

// The plugin is placed in a folder with no converter beside it, so the conversion cannot start and
// reports false.
TEST_F(TextureFiles, ConverterThatCannotStartGivesFalse) {
  vexhost::Session::instance().setPlugin((dir_ / "vexcad.dll").string(), "");
  fs::path image = dir_ / "wood.tga";
  writeImage(image, 1);
  ProEString bmp;
  EXPECT_FALSE(convertImageToBMP(windowsPath(image).c_str(), bmp));
}

// ---- Host matrices and family tables -----------------------------------------------------------

TEST(HostMatrices, MirroredOrEmptyMatricesGiveFiniteTransforms) {
  // A scale of −2 in x still gives a scale of 2. An all-zero matrix yields finite values both as a
  // transform and after normalising.
  double mirrored[4][4] = {{-2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}};
  Transform3d t = toTransform3d(mirrored);
  EXPECT_TRUE(t.isFinite());
  EXPECT_NEAR(t.getScale(), 2.0, 1e-12);
  double zero[4][4] = {};
  EXPECT_TRUE(toTransform3d(zero).isFinite());
  normalizeMatrix(zero);
  for (auto& row : zero)
    for (double v : row) EXPECT_TRUE(std::isfinite(v));
}

class FamilyTables : public modeltest::ModelTest {};

// hasFamilyTable takes a pointer to the model handle and fills table.owner with that model. The
// bracket has no table.
TEST_F(FamilyTables, PartWithInstancesHasOneAndAPartWithoutHasNone) {
  ProMdl plate = load(modeltest::example("plate.prt"));  // the example carries instances
  ProMdl bracket = load(modeltest::example("bracket.prt"));
  ProFamtable table{};
  EXPECT_TRUE(hasFamilyTable(&plate, table));
  EXPECT_EQ(table.owner, plate);
  EXPECT_FALSE(hasFamilyTable(&bracket, table));
}

// A drawing has no family table, and a null model pointer is answered with false.
TEST_F(FamilyTables, DrawingAndNoModelHaveNone) {
  ProFamtable table{};
  ProMdl drawing = addBareModel(PRO_MDL_DRAWING, L"sheet");
  EXPECT_FALSE(hasFamilyTable(&drawing, table));
  EXPECT_FALSE(hasFamilyTable(nullptr, table));
}

}  // namespace
