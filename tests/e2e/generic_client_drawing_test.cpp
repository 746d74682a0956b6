// Drawings as a generic glTF client sees them, from core glTF alone (tinygltf, the private
// extension unread): the example drawing with its views' parts, the 3D-to-2D drawing of the
// plate, and four views of a STEP assembly whose circles are B-splines. Every full circle is a
// closed loop of at least 16 points on the circle and every arc a strip of even steps on it, both
// within the sheet's chord tolerance; a straight edge is one segment and no strip is straight;
// nothing of a clipped view lies outside its rectangle; hidden edges are dashes in a lighter
// colour, one primitive each, with no sliver of a segment; the views' parts lie just behind
// their sheet. What the file should show is taken from vexdump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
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
constexpr double kHiddenDepth = 1e-4;  // metres: hidden edges are drawn this far behind
// Metres: a dash of 3 mm stretched to fit its edge; an edge shorter than 1.5 periods of dash and
// gap less a gap (5.25 mm) is one dash.
constexpr double kLongestDash = 0.00525;
constexpr double kSliver = 1e-4;     // metres: the shortest piece of a dash
constexpr double kEvenSteps = 3e-7;  // metres: chords of one arc alike, up to float positions
constexpr double kStraight = 1e-7;   // metres off a line still counted on it
constexpr int kStrip = 3;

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

  // Four views (front, top, right, iso) of the shared STEP assembly as1-oc-214, hidden lines
  // dashed; none when the model is not on this machine.
  std::optional<Published> fourViewsOfStepAssembly() {
    const fs::path step = vextest::sharedStepFile("as1-oc-214.stp");
    if (!fs::is_regular_file(step)) return std::nullopt;
    fs::copy_file(step, dir() / step.filename());
    vextest::writeFile(dir() / "four.drw", R"({"type": "drawing", "models": ["as1-oc-214.stp"],
      "sheets": [{"size": [1189, 841], "views": [
        {"name": "V0", "model": "as1-oc-214", "orientation": "front", "scale": 1,
         "place": [300, 200], "hidden_lines": "dashed"},
        {"name": "V1", "model": "as1-oc-214", "orientation": "top", "scale": 1,
         "place": [800, 200], "hidden_lines": "dashed"},
        {"name": "V2", "model": "as1-oc-214", "orientation": "right", "scale": 1,
         "place": [300, 600], "hidden_lines": "dashed"},
        {"name": "V3", "model": "as1-oc-214", "orientation": "iso", "scale": 1,
         "place": [800, 600], "hidden_lines": "dashed"}]}]})");
    e2e::HostRun run = folder_->run({"+batchvdrw", "+input=four.drw", "+output=out/four"},
                                    {{"TMPDIR", (dir() / "tmp").string()}});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return read(dir() / "out/four.vDRW");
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
    const double slack = 1e-7 / length;  // float positions' rounding at the ends
    return t >= -slack && t <= 1 + slack && std::hypot(q[0] - fx, q[1] - fy) < 1e-7 &&
           q[2] <= a[2] && q[2] > a[2] - 0.001;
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

// On the circle, or for a dash's end, on one of its chords.
bool onCircle(const Point3& q, const Point3& centre, double radius, bool orChord) {
  const double off = std::hypot(q[0] - centre[0], q[1] - centre[1]) - radius;
  return off <= kOnCircle && off >= -(orChord ? kChord * 1.001 : kOnCircle);
}

// Checks every arc that is not a whole circle: a visible one is a strip from one end to the
// other on its circle, its chords within the tolerance and alike; a hidden one's dashes are
// chords within the tolerance. Returns how many arcs there were.
int expectArcsDrawnEvenlyWithinTheChord(const Published& p) {
  int arcs = 0;
  const json& sheets = p.scene["drawing"]["sheets"];
  for (size_t s = 0; s < sheets.size(); ++s) {
    for (const json& e : edgesOfSheet(p.scene, sheets[s])) {
      if (e["kind"] != 4 || e["fullCircle"].get<bool>()) continue;
      ++arcs;
      const Point3 centre = pointOf(e["centre"]);
      const Point3 start = pointOf(e["points"][0]), end = pointOf(e["points"][2]);
      const double radius = distance(start, centre);
      const bool hidden = e["pattern"] == kHiddenPattern;
      bool drawn = false;
      for (const ClientPrimitive& prim : p.client.at(s).primitives) {
        if (prim.mode != (hidden ? kLines : kStrip) || prim.points.size() < 2) continue;
        if (!std::all_of(prim.points.begin(), prim.points.end(),
                         [&](const Point3& q) { return onCircle(q, centre, radius, hidden); }))
          continue;
        const Point3 &first = prim.points.front(), &last = prim.points.back();
        auto at = [](const Point3& a, const Point3& b) {
          return std::hypot(a[0] - b[0], a[1] - b[1]) < kOnCircle;
        };
        if (!hidden &&
            !((at(first, start) && at(last, end)) || (at(first, end) && at(last, start))))
          continue;
        drawn = true;
        double shortest = 1e300, longest = 0;
        for (const auto& chord : e2e::segmentsOf(prim)) {
          const double length = distance(chord[0], chord[1]);
          const double half = std::asin(std::min(1.0, length / (2 * radius)));
          EXPECT_LE(radius * (1 - std::cos(half)), kChord * 1.001)
              << "a chord of " << length << " m on the arc through " << e["points"];
          shortest = std::min(shortest, length);
          longest = std::max(longest, length);
        }
        if (!hidden) {
          EXPECT_LE(longest - shortest, kEvenSteps)
              << "the arc through " << e["points"] << " is drawn in uneven steps";
        }
        break;
      }
      EXPECT_TRUE(drawn) << sheets[s]["name"] << ": the arc through " << e["points"]
                         << " is drawn nowhere";
    }
  }
  return arcs;
}

// Checks that every visible straight edge is drawn as one segment and that no strip on a sheet
// lies on one line (a circle seen edge-on is a straight edge); returns the edges checked.
int expectStraightPiecesOneSegment(const Published& p) {
  int lines = 0;
  const json& sheets = p.scene["drawing"]["sheets"];
  for (size_t s = 0; s < sheets.size(); ++s) {
    const auto& primitives = p.client.at(s).primitives;
    for (const json& e : edgesOfSheet(p.scene, sheets[s])) {
      if (e["kind"] != 2 || e["pattern"] == kHiddenPattern) continue;
      ++lines;
      const Point3 a = pointOf(e["points"][0]), b = pointOf(e["points"][1]);
      const bool drawn = std::any_of(primitives.begin(), primitives.end(), [&](const auto& prim) {
        return prim.mode == kLines && prim.points.size() == 2 &&
               distance(prim.points[0], a) < kOnCircle && distance(prim.points[1], b) < kOnCircle;
      });
      EXPECT_TRUE(drawn) << sheets[s]["name"] << ": the line " << e["points"]
                         << " is not one segment";
    }
    for (const ClientPrimitive& prim : primitives) {
      if (prim.mode != kStrip || prim.points.size() < 3) continue;
      const Point3 &a = prim.points.front(), &b = prim.points.back();
      const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
      const bool straight =
          length > 0 && std::all_of(prim.points.begin(), prim.points.end(), [&](const Point3& q) {
            return std::fabs((q[0] - a[0]) * (b[1] - a[1]) - (q[1] - a[1]) * (b[0] - a[0])) /
                       length <=
                   kStraight;
          });
      EXPECT_FALSE(straight) << sheets[s]["name"] << ": a straight strip of " << prim.points.size()
                             << " points from " << a[0] << " " << a[1];
    }
  }
  return lines;
}

// No segment of a hidden edge's dashes is shorter than a sliver, unless the edge is one
// segment shorter than that; returns the dashed primitives checked.
int expectDashesWithoutSlivers(const Published& p) {
  int dashed = 0;
  for (const ClientScene& sheet : p.client) {
    for (const ClientPrimitive& prim : sheet.primitives) {
      if (prim.mode != kLines || !isLight(prim.color)) continue;
      ++dashed;
      const auto segments = e2e::segmentsOf(prim);
      if (segments.size() < 2) continue;
      for (const auto& segment : segments)
        EXPECT_GE(distance(segment[0], segment[1]), kSliver * 0.999)
            << sheet.name << ": a sliver at " << segment[0][0] << " " << segment[0][1];
    }
  }
  return dashed;
}

TEST_F(GenericClientDrawing, ExampleDrawingShowsCirclesDashesAndClippedViews) {
  const Published p = exampleDrawing();
  ASSERT_EQ(p.client.size(), 2u);
  EXPECT_EQ(expectCirclesDrawnWhole(p), 7);  // six holes in TOP, the circle of Sheet2
  // The hidden straight edges of FRONT and RIGHT, the holes' circles seen edge-on among them.
  EXPECT_EQ(expectHiddenLinesDashed(p), 66);
  EXPECT_EQ(expectClippedViewsInside(p), 1);             // the scale-3 detail of Sheet2
  EXPECT_EQ(expectViewPartsJustBehindTheSheet(p), 6);    // four views of Sheet1, two of Sheet2
  EXPECT_EQ(expectArcsDrawnEvenlyWithinTheChord(p), 1);  // Sheet2's own arc
  EXPECT_GT(expectStraightPiecesOneSegment(p), 0);
  EXPECT_GT(expectDashesWithoutSlivers(p), 0);
}

TEST_F(GenericClientDrawing, ConvertedPlateShowsCirclesAndDashes) {
  const Published p = convertedPlate();
  ASSERT_EQ(p.client.size(), 1u);
  EXPECT_EQ(expectCirclesDrawnWhole(p), 6);
  EXPECT_EQ(expectHiddenLinesDashed(p), 66);
  EXPECT_EQ(expectClippedViewsInside(p), 0);
  EXPECT_GT(expectStraightPiecesOneSegment(p), 0);
  EXPECT_GT(expectDashesWithoutSlivers(p), 0);
}

// B-spline circles come out as the circles, arcs and lines they are seen as.
TEST_F(GenericClientDrawing, FourViewsOfAStepAssemblyKeepTheLineRules) {
  const std::optional<Published> p = fourViewsOfStepAssembly();
  if (!p) GTEST_SKIP() << "the shared STEP model as1-oc-214.stp is not on this machine";
  ASSERT_EQ(p->client.size(), 1u);
  expectCirclesDrawnWhole(*p);  // the kernel hands its circles over in arcs
  EXPECT_GT(expectArcsDrawnEvenlyWithinTheChord(*p), 0);
  EXPECT_GT(expectStraightPiecesOneSegment(*p), 0);
  EXPECT_GT(expectHiddenLinesDashed(*p), 0);
  EXPECT_GT(expectDashesWithoutSlivers(*p), 0);
}

}  // namespace
