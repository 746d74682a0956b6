// DWGDirectEngine::populate: a DXF file's entities as edges of one body in metres, in the view
// or the sheet; bad entities and bad files dropped; colours and line types; the call record.
#include <gtest/gtest.h>
#include <vexcore/ExportParams.h>
#include <vexcore/SceneParam.h>
#include <vexcore/VXDrawing.h>
#include <vexcore/VXScene.h>
#include <vexcore/VXSheet.h>
#include <vexsheet2/DWGDirectEngine.h>
#include <vexsheet2/PopulateLog.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "file/ViewerFile.h"
#include "model/SceneModel.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using vexcore::model::Edge;
using vexcore::model::Scene;

std::string group(int code, const std::string& value) {
  return std::to_string(code) + "\n" + value + "\n";
}
// A LINE in the XY plane on a layer, with a line type group 6 only when one is given;
// std::to_string writes six decimals, so 100 becomes "100.000000".
std::string line(double x1, double y1, double x2, double y2, const std::string& layer = "V",
                 const std::string& linetype = "") {
  std::string s = group(0, "LINE") + group(8, layer);
  if (!linetype.empty()) s += group(6, linetype);
  return s + group(10, std::to_string(x1)) + group(20, std::to_string(y1)) + group(30, "0") +
         group(11, std::to_string(x2)) + group(21, std::to_string(y2)) + group(31, "0");
}
std::string dxf(const std::string& entities) {
  return group(0, "SECTION") + group(2, "ENTITIES") + entities + group(0, "ENDSEC") +
         group(0, "EOF");
}
// A degree-2 SPLINE that declares 6 knots, 3 control points and no fit points. The knot groups are
// appended as given, so a case can supply fewer or badly ordered knots than declared. Weights,
// when given, are read from the string one character per point.
std::string spline(const std::string& knots, const std::string& weights) {
  std::string s = group(0, "SPLINE") + group(8, "V") + group(70, "8") + group(71, "2") +
                  group(72, "6") + group(73, "3") + group(74, "0");
  s += knots;
  // Control points (0,0), (5,5) and (10,0), each with z 0.
  const char* points[3][2] = {{"0", "0"}, {"5", "5"}, {"10", "0"}};
  for (int i = 0; i < 3; ++i) {
    s += group(10, points[i][0]) + group(20, points[i][1]) + group(30, "0");
    // Reads characters 0, 2 and 4, so "1 2 1" gives weights 1, 2 and 1; only single-digit weights
    // fit this form.
    if (!weights.empty()) s += group(41, weights.substr(size_t(i) * 2, 1));
  }
  return s;
}
// Knot vector 0 0 0 a b 1; with ("1", "1") this is the valid 0 0 0 1 1 1, while ("1", "0.5") makes
// it fall.
std::string knots(const char* a, const char* b) {
  return group(40, "0") + group(40, "0") + group(40, "0") + group(40, a) + group(40, b) +
         group(40, "1");
}

class Populate : public testing::Test {
 protected:
  // Clears the populate call record first, so back() and size() on populateCalls() in each test
  // refer only to that test's calls.
  void SetUp() override {
    vexsheet2::clearPopulateCalls();
    // Each test gets its own folder, named after the test, for its input and output files.
    dir_ = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene_), 1);
    VXDrawing* drawing = nullptr;
    ASSERT_EQ(scene_->createDrawing(&drawing), 1);
    // The sheet and every populate call use a 0.001 transform; the tests expect 100 file units to
    // come out as 0.1.
    ASSERT_EQ(drawing->createSheet("Sheet1", Transform3d(0.001), &sheet_), 1);
    // The one view every test uses; viewEdges reads it as views[0].
    ASSERT_EQ(sheet_->createView("V", Box3d(Point3d(0, 0, 0), Point3d(1, 1, 0)), Transform3d(),
                                 1.0f, &view_, 0, false),
              1);
  }
  // Destroys the whole scene, including its drawing, sheet and view.
  void TearDown() override { VXScene::destroyScene(scene_); }

  // Populates with the text as the file; the scene read back.
  Scene populate(const std::string& text, bool toView, bool sheetItems,
                 unsigned long background = 0xFFFFFF) {
    // The same file name is rewritten on each call, so a test can populate twice with different
    // text or background.
    fs::path file = dir_ / "in.dxf";
    vextest::writeFile(file, text);
    Transform3d transform(0.001);
    // Only the view and the last flag vary here: passing nullptr for the view sends entities to
    // the sheet, and the last flag admits sheet items. A result of 1 is expected even when
    // entities are dropped or the file is cut.
    EXPECT_EQ(DWGDirectEngine::populate(file.string().c_str(), sheet_, transform, background,
                                        scene_, toView ? view_ : nullptr, false, true, false, false,
                                        false, sheetItems),
              1);
    fs::path out = dir_ / "out.vDRW";
    // The scene is serialized and read back through readViewerFile, so each check sees what
    // survives the file and not only what is held in memory.
    EXPECT_EQ(scene_->serialize(out.string().c_str(), ExportParams()), 1);
    Scene scene;
    std::string error;
    EXPECT_TRUE(vexcore::file::readViewerFile(out.string(), "", &scene, &error)) << error;
    return scene;
  }
  // Collects the edges of every body of the first sheet's first view, in body order and then edge
  // order; a view's bodies are indices into s.bodies.
  static std::vector<Edge> viewEdges(const Scene& s) {
    std::vector<Edge> edges;
    for (auto b : s.drawing->sheets[0].views[0].bodies)
      for (const Edge& e : s.bodies[size_t(b)].edges) edges.push_back(e);
    return edges;
  }

  fs::path dir_;
  VXScene* scene_ = nullptr;
  VXSheet* sheet_ = nullptr;
  VXView* view_ = nullptr;
};

TEST_F(Populate, EntitiesBecomeEdgesInMetresInTheView) {
  // A line to (100, 50) is expected to land at (0.1, 0.05) metres, in the view only, with nothing
  // on the sheet and one entity counted as added.
  Scene s = populate(dxf(line(0, 0, 100, 50)), true, true);
  std::vector<Edge> edges = viewEdges(s);
  ASSERT_EQ(edges.size(), 1u);
  EXPECT_DOUBLE_EQ(edges[0].points[1].x, 0.1);
  EXPECT_DOUBLE_EQ(edges[0].points[1].y, 0.05);
  EXPECT_TRUE(s.drawing->sheets[0].bodies.empty());
  EXPECT_EQ(vexsheet2::populateCalls().back().added, 1);
}

// A circle goes over as three points that fix it (not start, opposite and start again, which
// lie on one line), with the circle's centre and axes; an arc as its start, middle and end.
TEST_F(Populate, CirclesAndArcsKeepTheirCentreAndRadius) {
  // Centre (50, 40) and radius 10 become (0.05, 0.04) and 0.010 in metres.
  const std::string circle = group(0, "CIRCLE") + group(8, "V") + group(10, "50") +
                             group(20, "40") + group(30, "0") + group(40, "10");
  // Radius 20 from 0 to 90 degrees, which gives the endAngle of π/2 checked below.
  const std::string arc = group(0, "ARC") + group(8, "V") + group(10, "50") + group(20, "40") +
                          group(30, "0") + group(40, "20") + group(50, "0") + group(51, "90");
  std::vector<Edge> edges = viewEdges(populate(dxf(circle + arc), true, true));
  ASSERT_EQ(edges.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const Edge& e = edges[i];
    const double radius = i == 0 ? 0.010 : 0.020;
    EXPECT_EQ(e.kind, vexcore::model::EdgeKind::CircularArc);
    EXPECT_EQ(e.fullCircle, i == 0);
    EXPECT_NEAR(e.centre.x, 0.050, 1e-12);
    EXPECT_NEAR(e.centre.y, 0.040, 1e-12);
    EXPECT_NEAR(std::hypot(e.axis1.x, e.axis1.y), radius, 1e-12);
    EXPECT_NEAR(std::hypot(e.axis2.x, e.axis2.y), radius, 1e-12);
    // Every stored point, not only the centre, must lie on the circle at the expected radius.
    for (const auto& p : e.points)
      EXPECT_NEAR(std::hypot(p.x - 0.050, p.y - 0.040), radius, 1e-12);
  }
  // The full circle ends at 2π; the arc ends at its 90 degrees, expressed in radians.
  EXPECT_NEAR(edges[0].endAngle, 2 * M_PI, 1e-6);
  EXPECT_NEAR(edges[1].endAngle, M_PI / 2, 1e-6);
}

TEST_F(Populate, WithoutAViewTheSheetTakesThem) {
  // With no view passed, the single line becomes one sheet body and the view stays empty.
  Scene s = populate(dxf(line(0, 0, 1, 0)), false, true);
  EXPECT_EQ(s.drawing->sheets[0].bodies.size(), 1u);
  EXPECT_TRUE(s.drawing->sheets[0].views[0].bodies.empty());
}

TEST_F(Populate, SheetItemsComeOnlyWithTheLastFlag) {
  // The line on layer "0" is the one that counts as a sheet item: without the last flag only the V
  // line is added (1), and with it both are added (2).
  const std::string text = dxf(line(0, 0, 1, 0, "0") + line(0, 0, 2, 0, "V"));
  EXPECT_EQ(viewEdges(populate(text, true, false)).size(), 1u);
  EXPECT_EQ(vexsheet2::populateCalls().back().added, 1);
  populate(text, true, true);
  EXPECT_EQ(vexsheet2::populateCalls().back().added, 2);
}

TEST_F(Populate, ColourSevenContrastsWithTheBackgroundAndLineTypesArePatterns) {
  // Neither line sets colour group 62. The first line has the DASHED type and the second has none.
  const std::string text = dxf(line(0, 0, 1, 0, "V", "DASHED") + line(0, 0, 1, 1));
  // On the light 0xF0F0F0 background the first line is expected black, with pattern 1 for DASHED
  // and 0 for no line type.
  std::vector<Edge> light = viewEdges(populate(text, true, true, 0xF0F0F0));
  ASSERT_EQ(light.size(), 2u);
  EXPECT_EQ(light[0].color, 0x000000u);
  EXPECT_EQ(light[0].pattern, 1);
  EXPECT_EQ(light[1].pattern, 0);
  // On the dark 0x202020 background the same text is expected to give white instead.
  std::vector<Edge> dark = viewEdges(populate(text, true, true, 0x202020));
  EXPECT_EQ(dark.back().color, 0xFFFFFFu);
}

TEST_F(Populate, AMissingOrEmptyPathAddsNothing) {
  Transform3d t(0.001);
  // An empty path and a path to a missing file both return 1 and add nothing; each is still
  // recorded as a call, with the missing file marked as not read.
  EXPECT_EQ(DWGDirectEngine::populate("", sheet_, t, 0, scene_, view_, false, true, false, false,
                                      false, true),
            1);
  EXPECT_EQ(DWGDirectEngine::populate((dir_ / "none.dxf").string().c_str(), sheet_, t, 0, scene_,
                                      view_, false, true, false, false, false, true),
            1);
  auto calls = vexsheet2::populateCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].added + calls[1].added, 0);
  EXPECT_FALSE(calls[1].fileRead);
}

struct BadEntity {
  const char* name;
  std::string text;
};

void PrintTo(const BadEntity& e, std::ostream* os) {
  *os << e.name;
}

class BadEntities : public Populate, public testing::WithParamInterface<BadEntity> {};

// Each bad entity follows one good line, so exactly one edge must remain and exactly one entity be
// counted as dropped.
TEST_P(BadEntities, AreDroppedAndTheRestKept) {
  Scene s = populate(dxf(line(0, 0, 1, 0) + GetParam().text), true, true);
  EXPECT_EQ(viewEdges(s).size(), 1u);
  EXPECT_EQ(vexsheet2::populateCalls().back().dropped, 1);
}

// 1e999 is beyond the double range. The falling knots run 0 0 0 1 0.5 1. ZeroWeight sets the
// middle weight to 0. KnotsMissing gives 2 of the 6 declared knots. FlatEllipse has a major axis
// of (5,0,0) with an axis ratio (group 40) of 0 and an end parameter of about 2π.
INSTANTIATE_TEST_SUITE_P(
    Dxf, BadEntities,
    testing::Values(
        BadEntity{"HugeCoordinate", group(0, "LINE") + group(8, "V") + group(10, "1e999") +
                                        group(20, "0") + group(30, "0") + group(11, "1") +
                                        group(21, "0") + group(31, "0")},
        BadEntity{"NegativeRadius", group(0, "CIRCLE") + group(8, "V") + group(10, "0") +
                                        group(20, "0") + group(30, "0") + group(40, "-5")},
        BadEntity{"FallingKnots", spline(knots("1", "0.5"), "")},
        BadEntity{"ZeroWeight", spline(knots("1", "1"), "1 0 1")},
        BadEntity{"KnotsMissing", spline(group(40, "0") + group(40, "1"), "")},
        BadEntity{"FlatEllipse", group(0, "ELLIPSE") + group(8, "V") + group(10, "0") +
                                     group(20, "0") + group(30, "0") + group(11, "5") +
                                     group(21, "0") + group(31, "0") + group(40, "0") +
                                     group(41, "0") + group(42, "6.283")}),
    [](const testing::TestParamInfo<BadEntity>& info) { return std::string(info.param.name); });

// An open (or closed) polyline of `points` vertices along x from `x`, in a layer, colour (62)
// and line type, as the host writes it.
std::string polyline(int points, double x, const std::string& layer = "V", int color = 256,
                     const std::string& linetype = "", bool closed = false) {
  // Vertices lie at x, x+1 and so on, with y alternating 0 and 1. Colour 256 (by layer) writes no
  // group 62, and group 70 is 1 only for a closed polyline.
  std::string s = group(0, "LWPOLYLINE") + group(8, layer);
  if (!linetype.empty()) s += group(6, linetype);
  if (color != 256) s += group(62, std::to_string(color));
  s += group(90, std::to_string(points)) + group(70, closed ? "1" : "0");
  // Only x and y are written for each vertex; std::to_string gives six decimals.
  for (int i = 0; i < points; ++i)
    s += group(10, std::to_string(x + i)) + group(20, std::to_string(i % 2));
  return s;
}

struct StrokeRun {
  const char* name;
  std::string entities;
  // An empty inner vector stands for an edge that is not a polygon, such as the LINE in
  // ALineBetween.
  std::vector<std::vector<size_t>> edges;  // the points of each polyline of each edge
};

void PrintTo(const StrokeRun& r, std::ostream* os) {
  *os << r.name;
}

class StrokeRuns : public Populate, public testing::WithParamInterface<StrokeRun> {};

// Open polylines one after another in one layer, colour and line type (a stroked text) are one
// edge of several polylines, their points in order; anything else between them parts them.
TEST_P(StrokeRuns, JoinOpenPolylinesOfTheSameLook) {
  Scene s = populate(dxf(GetParam().entities), true, true);
  const std::vector<Edge> edges = viewEdges(s);
  std::vector<std::vector<size_t>> got;
  for (const Edge& e : edges) {
    // Non-polygon edges are recorded as empty so their position among the edges still counts in
    // the comparison.
    if (e.kind != vexcore::model::EdgeKind::Polygon) {
      got.push_back({});
      continue;
    }
    // The polygon is a flat list of x, y, z floats, so size()/3 is its point count. An edge
    // without runs is taken as one run of that many points.
    got.push_back(e.runs.empty() ? std::vector<size_t>{e.polygon.size() / 3}
                                 : std::vector<size_t>(e.runs.begin(), e.runs.end()));
  }
  EXPECT_EQ(got, GetParam().edges);
  // Only AText gives one edge of three runs. Its vertices at x 0,1 then 5,6,7 then 9,10 scale by
  // 0.001, and they must keep file order across the joins.
  if (got.size() == 1 && got[0].size() == 3) {  // the text's points in order, in metres
    std::vector<float> xs;
    const std::vector<float>& p = edges[0].polygon;
    for (size_t i = 0; i < p.size(); i += 3) xs.push_back(p[i]);
    EXPECT_EQ(xs, (std::vector<float>{0, 0.001f, 0.005f, 0.006f, 0.007f, 0.009f, 0.010f}));
  }
  // The added count is one per edge, so three joined polylines count once.
  EXPECT_EQ(vexsheet2::populateCalls().back().added, int(GetParam().edges.size()));
}

// A closed polyline in the middle splits what would be one run into three edges. A LINE between
// two polylines gives a non-polygon edge, which shows as the empty entry.
INSTANTIATE_TEST_SUITE_P(
    Dxf, StrokeRuns,
    testing::Values(
        StrokeRun{"AText", polyline(2, 0) + polyline(3, 5) + polyline(2, 9), {{2, 3, 2}}},
        StrokeRun{"OneStroke", polyline(4, 0), {{4}}},
        StrokeRun{"AnotherLayer", polyline(2, 0) + polyline(2, 5, "W"), {{2}, {2}}},
        StrokeRun{"AnotherColour", polyline(2, 0) + polyline(2, 5, "V", 1), {{2}, {2}}},
        StrokeRun{
            "AnotherLineType", polyline(2, 0, "V", 256, "DASHED") + polyline(2, 5), {{2}, {2}}},
        StrokeRun{"AClosedOne",
                  polyline(2, 0) + polyline(3, 5, "V", 256, "", true) + polyline(2, 9),
                  {{2}, {3}, {2}}},
        StrokeRun{
            "ALineBetween", polyline(2, 0) + line(0, 0, 1, 0) + polyline(2, 9), {{2}, {}, {2}}}),
    [](const testing::TestParamInfo<StrokeRun>& info) { return std::string(info.param.name); });

TEST_F(Populate, RationalSplinesKeepTheirWeights) {
  // Weights "1 2 1" are expected to survive as three values, with the middle one still 2.
  Scene s = populate(dxf(spline(knots("1", "1"), "1 2 1")), true, true);
  std::vector<Edge> edges = viewEdges(s);
  ASSERT_EQ(edges.size(), 1u);
  ASSERT_EQ(edges[0].weights.size(), 3u);
  EXPECT_FLOAT_EQ(edges[0].weights[1], 2.0f);
}

TEST_F(Populate, ACutFileKeepsWhatCameWhole) {
  std::string text = dxf(line(0, 0, 1, 0) + line(0, 0, 2, 0));
  // Keeps half the text plus 20 characters, so at most the first LINE can arrive whole and the
  // second is cut off along with ENDSEC and EOF.
  text.resize(text.size() / 2 + 20);
  Scene s = populate(text, true, true);
  EXPECT_LE(viewEdges(s).size(), 1u);
}

}  // namespace
