// Drawings as a generic glTF client sees them, from core glTF alone (tinygltf, the private
// extension unread): the example drawing with its views' parts and the 3D-to-2D drawing of the
// plate. Every full circle is a closed loop of at least 16 points on the circle within the
// sheet's chord tolerance, nothing of a clipped view lies outside its rectangle, hidden edges
// are dashes in a lighter colour, and the views' parts lie just behind their sheet. What the
// file should show is taken from vexdump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DrawingEdges.h"
#include "GltfClient.h"
#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::ClientPrimitive;
using e2e::ClientScene;
using e2e::Point3;
using nlohmann::json;

constexpr double kOnCircle = 1e-6;  // metres: float positions on a sheet
constexpr double kChord = 1e-5;     // the sheet's chord tolerance, metres
constexpr double kOutside = 1e-6;   // metres past a clip rectangle still counted inside
constexpr int kHiddenPattern = 1;   // the host's dashed line style
constexpr int kLines = 1, kLineLoop = 2;
constexpr double kLongestDash = 0.005;  // metres: a dash of 3 mm, stretched to fit its edge
constexpr double kHiddenDepth = 1e-4;   // metres: hidden edges are drawn this far behind

struct Published {
  json scene;                       // vexdump's scene: what the file holds
  std::vector<ClientScene> client;  // what a client draws
};

class GenericClientDrawing : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt", "shaft.prt", "plate.drw"});
    fs::create_directories(dir() / "tmp");
    fs::create_directories(dir() / "out");
  }
  const fs::path& dir() const { return folder_->dir(); }

  Published read(const fs::path& file) const {
    Published p;
    p.scene = e2e::dumpedScene(file, dir() / "dump.json");
    std::string error;
    EXPECT_TRUE(e2e::readAsClient(vextest::readFile(file), &p.client, &error)) << error;
    auto report = vextest::validateGltf(file, dir() / "report.json");
    EXPECT_TRUE(report && report->json["issues"]["numErrors"] == 0 &&
                report->json["issues"]["numWarnings"] == 0)
        << (report ? report->text : "");
    return p;
  }

  Published exampleDrawing() {
    e2e::HostRun run =
        folder_->run({"+batchvdrw", "+input=plate.drw", "+output=out/plate", "+Shaded"},
                     {{"TMPDIR", (dir() / "tmp").string()}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return read(dir() / "out/plate.vDRW");
  }

  Published convertedPlate() {
    vextest::writeFile(dir() / "name.txt", "show message_input\nanswer PLATE_DRW\n");
    const std::string templatePath = e2e::windowsForm(
        (vextest::stageDir() / "templates" / "a3_three_views.drw").lexically_normal());
    e2e::HostRun run = folder_->run(
        {"--open", "plate.prt", "--ui-script", (dir() / "name.txt").string(), "--option",
         "template_drawing=" + templatePath, "--command", "IDS_PM_VEXTRA_3DTO2D"},
        {{"VEXTRA_VIEWER", PUBLISH_TEST_VIEWER},
         {"VEXTRA_TEST_VIEWER_COPY", (dir() / "seen.vDRW").string()},
         {"TMPDIR", (dir() / "tmp").string()}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return read(dir() / "seen.vDRW");
  }

  std::unique_ptr<e2e::HostFolder> folder_;
};

// The 2D edges of a sheet, its own and its views' (a view lists its bodies as a sheet does).
std::vector<json> edgesOfSheet(const json& scene, const json& sheet) {
  std::vector<json> edges = e2e::sheetEdges(scene, sheet);
  for (const json& view : sheet["views"]) {
    std::vector<json> more = e2e::sheetEdges(scene, view);
    edges.insert(edges.end(), more.begin(), more.end());
  }
  return edges;
}

double distance(const Point3& a, const Point3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

Point3 pointOf(const json& p) {
  return {p[0].get<double>(), p[1].get<double>(), p[2].get<double>()};
}

// A closed loop of at least 16 points, every one on the circle and every chord within the
// tolerance of its arc.
bool drawsCircle(const ClientPrimitive& p, const Point3& centre, double radius) {
  if (p.mode != kLineLoop || p.points.size() < 16) return false;
  for (const Point3& q : p.points)
    if (std::fabs(distance(q, centre) - radius) > kOnCircle) return false;
  for (size_t i = 0; i < p.points.size(); ++i) {
    const double chord = distance(p.points[i], p.points[(i + 1) % p.points.size()]);
    const double half = std::asin(std::min(1.0, chord / (2 * radius)));
    if (radius * (1 - std::cos(half)) > kChord * 1.001) return false;
  }
  return true;
}

// Checks every full circle of every sheet; returns how many there were.
int expectCirclesDrawnWhole(const Published& p) {
  int circles = 0;
  const json& sheets = p.scene["drawing"]["sheets"];
  for (size_t s = 0; s < sheets.size(); ++s) {
    for (const json& e : edgesOfSheet(p.scene, sheets[s])) {
      if (e["kind"] != 4 || !e["fullCircle"].get<bool>()) continue;
      ++circles;
      const Point3 centre = pointOf(e["centre"]);
      const double radius = distance(pointOf(e["points"][0]), centre);
      bool drawn = false;
      for (const ClientPrimitive& prim : p.client.at(s).primitives)
        drawn = drawn || drawsCircle(prim, centre, radius);
      EXPECT_TRUE(drawn) << sheets[s]["name"] << ": the circle through " << e["points"]
                         << " is not drawn as a loop of 16 points or more on it";
    }
  }
  return circles;
}

// A colour lighter than the black of the sheets' solid edges.
bool isLight(const std::array<double, 4>& color) {
  return color[0] + color[1] + color[2] > 0.3;
}

// The line segments a client draws in a light colour along the segment a-b (both ends on it,
// within its span). Hidden edges may lie under visible ones; those are drawn in black.
std::vector<std::array<Point3, 2>> drawnLightAlong(const ClientScene& scene, const Point3& a,
                                                   const Point3& b) {
  std::vector<std::array<Point3, 2>> out;
  // Along it as seen on the sheet: hidden edges are drawn a little behind it.
  const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
  auto on = [&](const Point3& q) {
    const double t =
        ((q[0] - a[0]) * (b[0] - a[0]) + (q[1] - a[1]) * (b[1] - a[1])) / (length * length);
    const double fx = a[0] + (b[0] - a[0]) * t, fy = a[1] + (b[1] - a[1]) * t;
    return t >= -1e-6 && t <= 1 + 1e-6 && std::hypot(q[0] - fx, q[1] - fy) < 1e-7 && q[2] <= a[2] &&
           q[2] > a[2] - 0.001;
  };
  for (const ClientPrimitive& p : scene.primitives) {
    if (!isLight(p.color)) continue;
    for (const auto& segment : e2e::segmentsOf(p))
      if (on(segment[0]) && on(segment[1]) && distance(segment[0], segment[1]) > 1e-9)
        out.push_back(segment);
  }
  return out;
}

// Every hidden straight edge is drawn as dashes (separate strokes with gaps, none the whole
// line) in a colour lighter than the sheet's solid edges; returns how many were checked.
int expectHiddenLinesDashed(const Published& p) {
  int hidden = 0;
  const json& sheets = p.scene["drawing"]["sheets"];
  for (size_t s = 0; s < sheets.size(); ++s) {
    const std::vector<json> edges = edgesOfSheet(p.scene, sheets[s]);
    for (const json& e : edges) {
      if (e["kind"] != 2 || e["pattern"] != kHiddenPattern) continue;
      const Point3 a = pointOf(e["points"][0]), b = pointOf(e["points"][1]);
      if (distance(a, b) < 0.006) continue;  // room for two dashes at least
      ++hidden;
      // Hidden edges may lie along one another (the side of a bore along the plate's face), so
      // the strokes along one are counted, not its share of ink.
      const auto strokes = drawnLightAlong(p.client.at(s), a, b);
      double longest = 0;
      for (const auto& stroke : strokes)
        longest = std::max(longest, distance(stroke[0], stroke[1]));
      EXPECT_GE(strokes.size(), 2u) << "hidden edge " << e["points"] << " is not dashed";
      EXPECT_LE(longest, kLongestDash) << "hidden edge " << e["points"] << " has a long stroke";
    }
    // Dashes are drawn as separate strokes: every hidden edge's primitive is of lines.
    int dashedPrimitives = 0, hiddenEdges = 0;
    for (const json& e : edges) hiddenEdges += e["pattern"] == kHiddenPattern ? 1 : 0;
    for (const ClientPrimitive& prim : p.client.at(s).primitives)
      dashedPrimitives += prim.mode == kLines && isLight(prim.color);
    EXPECT_EQ(dashedPrimitives, hiddenEdges) << sheets[s]["name"];
  }
  return hidden;
}

// No vertex of a clipped view's content lies outside its rectangle; returns the views checked.
int expectClippedViewsInside(const Published& p) {
  int clipped = 0;
  const json& sheets = p.scene["drawing"]["sheets"];
  for (size_t s = 0; s < sheets.size(); ++s) {
    for (const json& view : sheets[s]["views"]) {
      if (view["clip"].is_null()) continue;
      ++clipped;
      const json& c = view["clip"];
      const double x1 = std::min(c[0].get<double>(), c[2].get<double>());
      const double x2 = std::max(c[0].get<double>(), c[2].get<double>());
      const double y1 = std::min(c[1].get<double>(), c[3].get<double>());
      const double y2 = std::max(c[1].get<double>(), c[3].get<double>());
      size_t vertices = 0, outside = 0;
      for (const ClientPrimitive& prim : p.client.at(s).primitives) {
        if (!e2e::isUnder(prim, view["name"].get<std::string>())) continue;
        for (const Point3& q : prim.points) {
          ++vertices;
          outside += q[0] < x1 - kOutside || q[0] > x2 + kOutside || q[1] < y1 - kOutside ||
                     q[1] > y2 + kOutside;
        }
      }
      EXPECT_GT(vertices, 0u) << view["name"] << " shows nothing";
      EXPECT_EQ(outside, 0u) << view["name"] << ": " << outside << " of " << vertices
                             << " vertices lie outside its clip rectangle";
    }
  }
  return clipped;
}

// Each view's parts lie right behind their sheet, as near as a client with a depth buffer needs:
// their nearest point within 1 mm behind, and behind the hidden edges' dashes too, so that every
// line of the sheet is drawn over them. Returns the views checked.
int expectViewPartsJustBehindTheSheet(const Published& p) {
  int views = 0;
  const json& sheets = p.scene["drawing"]["sheets"];
  for (size_t s = 0; s < sheets.size(); ++s) {
    for (const json& view : sheets[s]["views"]) {
      if (view["roots"].empty()) continue;
      ++views;
      const std::string placed = view["name"].get<std::string>() + " 3D";
      double nearest = -1e300;
      for (const ClientPrimitive& prim : p.client.at(s).primitives)
        if (e2e::isUnder(prim, placed))
          for (const Point3& q : prim.points) nearest = std::max(nearest, q[2]);
      EXPECT_LT(nearest, -kHiddenDepth) << view["name"] << " reaches the sheet's lines";
      EXPECT_GT(nearest, -0.001) << view["name"] << " lies further than 1 mm behind its sheet";
    }
  }
  return views;
}

TEST_F(GenericClientDrawing, ExampleDrawingShowsCirclesDashesAndClippedViews) {
  const Published p = exampleDrawing();
  ASSERT_EQ(p.client.size(), 2u);
  EXPECT_EQ(expectCirclesDrawnWhole(p), 7);   // six holes in TOP, the circle of Sheet2
  EXPECT_EQ(expectHiddenLinesDashed(p), 32);  // the hidden straight edges of FRONT and RIGHT
  EXPECT_EQ(expectClippedViewsInside(p), 1);  // the scale-3 detail of Sheet2
  EXPECT_EQ(expectViewPartsJustBehindTheSheet(p), 6);  // four views of Sheet1, two of Sheet2
}

TEST_F(GenericClientDrawing, ConvertedPlateShowsCirclesAndDashes) {
  const Published p = convertedPlate();
  ASSERT_EQ(p.client.size(), 1u);
  EXPECT_EQ(expectCirclesDrawnWhole(p), 6);
  EXPECT_EQ(expectHiddenLinesDashed(p), 32);
  EXPECT_EQ(expectClippedViewsInside(p), 0);
}

}  // namespace
