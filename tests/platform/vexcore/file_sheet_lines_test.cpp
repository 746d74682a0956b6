// The 2D content of drawings as any glTF client draws it: circles and arcs as polylines within
// the sheet's chord tolerance (a full circle a closed loop of at least 16 points on it), hidden
// edges as dashes in a lighter colour; 3D curves at their fixed step, in dashes when their line
// is not solid; the library's own reader reads the same edges back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "file/SceneDump.h"
#include "file/TinyGltf.h"
#include "file/ViewerFile.h"
#include "model/SceneModel.h"
#include "vex_gltf_strict.h"
#include "vex_test_support.h"

namespace {

namespace model = vexcore::model;
using Point = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kChord = 1e-5;    // the sheet's chord tolerance, metres
constexpr int kHiddenPattern = 1;  // the host's dashed line style

struct Drawn {
  int mode = -1;
  std::vector<Point> points;  // as drawn (through the indices, when it has them)
  size_t stored = 0;          // the points the primitive holds
  std::vector<double> color;  // empty without a material
};

model::Edge circle(double cx, double cy, double r, bool full, int pattern = 0) {
  model::Edge e;
  e.kind = model::EdgeKind::CircularArc;
  e.hasColor = true;
  e.pattern = pattern;
  const double end = full ? kPi : kPi / 3;
  e.points = {{cx + r, cy, 0},
              {cx + r * std::cos(end / 2), cy + r * std::sin(end / 2), 0},
              {cx + r * std::cos(end), cy + r * std::sin(end), 0}};
  e.fullCircle = full;
  return e;
}

model::Edge line(Point a, Point b, int pattern) {
  model::Edge e;
  e.kind = model::EdgeKind::Line;
  e.hasColor = true;
  e.pattern = pattern;
  e.points = {{a[0], a[1], a[2]}, {b[0], b[1], b[2]}};
  return e;
}

// A scene of one body holding the edges: on a drawing sheet, or the curves of a part.
model::Scene sceneOf(const std::vector<model::Edge>& edges, bool onSheet) {
  model::Scene scene;
  model::Body body;
  body.name = "lines";
  body.kind = model::BodyKind::Curves;
  body.edges = edges;
  scene.bodies.push_back(body);
  if (onSheet) {
    model::Sheet sheet;
    sheet.name = "Sheet1";
    sheet.bodies = {0};
    scene.drawing = model::Drawing{{sheet}};
  } else {
    model::Node part;
    part.name = "PART";
    part.configuration = 0;
    part.bodies = {0};
    scene.nodes.push_back(part);
    model::Configuration config;
    config.name = "Default";
    config.roots = {0};
    scene.configurations.push_back(config);
  }
  return scene;
}

// The edges' primitives as tinygltf reads them, in order.
std::vector<Drawn> drawnEdges(const model::Scene& scene, std::string* bytes = nullptr) {
  std::string data, error;
  EXPECT_TRUE(vexcore::file::encodeViewerFile(scene, "", &data, &error)) << error;
  if (bytes) *bytes = data;
  tinygltf::Model m;
  std::string err, warn;
  EXPECT_TRUE(vextest::loadStrictly(data, &m, &err, &warn)) << err;
  std::vector<Drawn> out;
  if (m.meshes.empty()) return out;
  for (const tinygltf::Primitive& p : m.meshes[0].primitives) {
    Drawn d;
    d.mode = p.mode;
    const tinygltf::Accessor& a = m.accessors[size_t(p.attributes.at("POSITION"))];
    const tinygltf::BufferView& v = m.bufferViews[size_t(a.bufferView)];
    const unsigned char* base = m.buffers[0].data.data() + v.byteOffset + a.byteOffset;
    for (size_t i = 0; i < a.count; ++i) {
      float f[3];
      std::memcpy(f, base + i * 12, 12);
      d.points.push_back({f[0], f[1], f[2]});
    }
    d.stored = d.points.size();
    if (p.indices >= 0) {  // the points in the order the indices draw them
      const tinygltf::Accessor& ia = m.accessors[size_t(p.indices)];
      const tinygltf::BufferView& iv = m.bufferViews[size_t(ia.bufferView)];
      const unsigned char* at = m.buffers[0].data.data() + iv.byteOffset + ia.byteOffset;
      std::vector<Point> stored = d.points;
      d.points.clear();
      for (size_t i = 0; i < ia.count; ++i) {
        uint32_t index = 0;
        if (ia.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
          uint16_t narrow = 0;
          std::memcpy(&narrow, at + i * 2, 2);
          index = narrow;
        } else {
          std::memcpy(&index, at + i * 4, 4);
        }
        d.points.push_back(stored.at(index));
      }
    }
    if (p.material >= 0)
      d.color = m.materials[size_t(p.material)].pbrMetallicRoughness.baseColorFactor;
    out.push_back(d);
  }
  return out;
}

double distance(const Point& a, const Point& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// How far the chord a-b of a circle of radius r strays from its arc.
double sagitta(const Point& a, const Point& b, double r) {
  const double half = std::asin(std::min(1.0, distance(a, b) / (2 * r)));
  return r * (1 - std::cos(half));
}

struct CircleCase {
  const char* name;
  double radius;
  size_t points;  // the loop's points
};

void PrintTo(const CircleCase& c, std::ostream* os) {
  *os << c.name;
}

class SheetCircle : public testing::TestWithParam<CircleCase> {};

TEST_P(SheetCircle, IsAClosedLoopOnTheCircleWithinTheChord) {
  const double r = GetParam().radius;
  const std::vector<Drawn> drawn = drawnEdges(sceneOf({circle(0.1, 0.2, r, true)}, true));
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].mode, TINYGLTF_MODE_LINE_LOOP);
  EXPECT_EQ(drawn[0].points.size(), GetParam().points);
  const Point centre{0.1, 0.2, 0};
  const auto& p = drawn[0].points;
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_NEAR(distance(p[i], centre), r, 1e-7) << i;
    EXPECT_LE(sagitta(p[i], p[(i + 1) % p.size()], r), kChord * 1.001) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Radii, SheetCircle,
    testing::Values(CircleCase{"Tiny", 0.0005, 16}, CircleCase{"Hole", 0.0033, 41},
                    CircleCase{"Bore", 0.008, 63}, CircleCase{"Large", 0.3, 385}),
    [](const testing::TestParamInfo<CircleCase>& info) { return std::string(info.param.name); });

TEST(SheetLines, ArcsKeepTheChordAndTheirEnds) {
  const double r = 0.05;
  const model::Edge arc = circle(0, 0, r, false);
  const std::vector<Drawn> drawn = drawnEdges(sceneOf({arc}, true));
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].mode, TINYGLTF_MODE_LINE_STRIP);
  const auto& p = drawn[0].points;
  ASSERT_GE(p.size(), 4u);  // a sixth of a circle: a sixth of 16 chords at least
  EXPECT_NEAR(distance(p.front(), {r, 0, 0}), 0, 1e-7);
  EXPECT_NEAR(distance(p.back(), {arc.points[2].x, arc.points[2].y, 0}), 0, 1e-7);
  for (size_t i = 0; i + 1 < p.size(); ++i) EXPECT_LE(sagitta(p[i], p[i + 1], r), kChord * 1.001);
}

// Curves of parts are not drawing content: their circles keep the fixed step of 64 points. A
// curve whose line is not solid (dashed, dotted, centre line, phantom) is cut into dashes as
// hidden edges are, where it lies and in its own colour.
TEST(SheetLines, PartCurvesKeepTheirStepAndShowTheirLineStyle) {
  const std::vector<int> patterns = {0, 1, 2, 4, 8};
  std::vector<model::Edge> edges = {circle(0, 0, 0.3, true)};
  for (int pattern : patterns) edges.push_back(line({0, 0, 0.05}, {0.1, 0, 0.05}, pattern));
  const std::vector<Drawn> drawn = drawnEdges(sceneOf(edges, false));
  ASSERT_EQ(drawn.size(), edges.size());
  EXPECT_EQ(drawn[0].points.size(), 64u);
  for (size_t i = 0; i < patterns.size(); ++i) {
    const Drawn& d = drawn[i + 1];
    SCOPED_TRACE("pattern " + std::to_string(patterns[i]));
    EXPECT_EQ(d.mode, TINYGLTF_MODE_LINE);
    EXPECT_EQ(d.color, (std::vector<double>{0, 0, 0, 1}));
    ASSERT_EQ(d.points.size() % 2, 0u);
    for (const Point& p : d.points) {
      EXPECT_NEAR(p[1], 0, 1e-9);
      EXPECT_NEAR(p[2], 0.05, 1e-7);
    }
    if (patterns[i] == 0) {
      EXPECT_EQ(d.points.size(), 2u);
      continue;
    }
    EXPECT_GE(d.points.size(), 2 * 10u);  // 100 mm in dashes of 3 mm
    for (size_t k = 0; k < d.points.size(); k += 2)
      EXPECT_LE(distance(d.points[k], d.points[k + 1]), 0.005);
  }
}

TEST(SheetLines, HiddenEdgesAreDashesInALighterColour) {
  const std::vector<Drawn> drawn =
      drawnEdges(sceneOf({line({0, 0, 0}, {0.02, 0, 0}, 1), line({0, 0.01, 0}, {0.02, 0.01, 0}, 0),
                          circle(0.05, 0.05, 0.01, true, 1)},
                         true));
  ASSERT_EQ(drawn.size(), 3u);
  // 20 mm: dashes of 3 mm, gaps of 1.5 mm, stretched so both ends are dashes.
  const Drawn& hidden = drawn[0];
  EXPECT_EQ(hidden.mode, TINYGLTF_MODE_LINE);
  ASSERT_EQ(hidden.points.size(), 10u);  // five dashes
  EXPECT_NEAR(hidden.points.front()[0], 0.0, 1e-9);
  EXPECT_NEAR(hidden.points.back()[0], 0.02, 1e-9);
  // Just behind the sheet, so that a visible edge along it stays in front.
  for (const Point& p : hidden.points) EXPECT_NEAR(p[2], -1e-4, 1e-9);
  double inked = 0;
  for (size_t i = 0; i < hidden.points.size(); i += 2) {
    const double dash = distance(hidden.points[i], hidden.points[i + 1]);
    EXPECT_NEAR(dash, 0.02 * 3 / 21, 1e-7);
    inked += dash;
    if (i + 2 < hidden.points.size()) {
      EXPECT_NEAR(distance(hidden.points[i + 1], hidden.points[i + 2]), 0.02 * 1.5 / 21, 1e-7);
    }
  }
  EXPECT_NEAR(inked, 0.02 * 15 / 21, 1e-7);
  ASSERT_EQ(hidden.color.size(), 4u);
  // Black halfway to white (sRGB 128), in glTF's linear values.
  EXPECT_NEAR(hidden.color[0], vextest::srgbToLinear(128 / 255.0), 1e-6);
  // A solid edge stays whole and black.
  EXPECT_EQ(drawn[1].mode, TINYGLTF_MODE_LINE);
  EXPECT_EQ(drawn[1].points.size(), 2u);
  EXPECT_EQ(drawn[1].color, (std::vector<double>{0, 0, 0, 1}));
  // A hidden circle: dashes around it, their corners on it and their ends on its chords.
  EXPECT_EQ(drawn[2].mode, TINYGLTF_MODE_LINE);
  EXPECT_EQ(drawn[2].points.size() % 2, 0u);
  EXPECT_GT(drawn[2].points.size(), 2 * 14u);  // 63 mm round: 14 dashes, with their corners
  for (const Point& p : drawn[2].points) {
    EXPECT_LE(distance(p, {0.05, 0.05, -1e-4}), 0.01 + 1e-7);
    EXPECT_GE(distance(p, {0.05, 0.05, -1e-4}), 0.01 - kChord);
  }
}

// A one-span NURBS curve (a Bezier, rational when weighted) in the plane z = 0.
struct SplineCase {
  const char* name;
  std::vector<Point> poles;
  std::vector<double> weights;  // empty: all 1
};

void PrintTo(const SplineCase& c, std::ostream* os) {
  *os << c.name;
}

model::Edge splineEdge(const SplineCase& c) {
  model::Edge e;
  e.kind = model::EdgeKind::Spline;
  e.hasColor = true;
  e.degree = int(c.poles.size()) - 1;
  for (const Point& p : c.poles)
    for (double v : p) e.controlPoints.push_back(float(v));
  for (double w : c.weights) e.weights.push_back(float(w));
  for (int end = 0; end < 2; ++end)
    for (size_t i = 0; i < c.poles.size(); ++i) e.knots.push_back(float(end));
  return e;
}

// The curve at t in Bernstein form, from the poles as the edge holds them (floats).
Point bezierAt(const model::Edge& e, double t) {
  const size_t n = e.controlPoints.size() / 3;
  double x = 0, y = 0, z = 0, sum = 0, binomial = 1;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) binomial = binomial * double(n - i) / double(i);
    const double b = binomial * std::pow(t, double(i)) * std::pow(1 - t, double(n - 1 - i)) *
                     (e.weights.empty() ? 1.0 : e.weights[i]);
    x += b * e.controlPoints[i * 3];
    y += b * e.controlPoints[i * 3 + 1];
    z += b * e.controlPoints[i * 3 + 2];
    sum += b;
  }
  return {x / sum, y / sum, z / sum};
}

double distanceToSegment(const Point& q, const Point& a, const Point& b) {
  double ab2 = 0, dot = 0;
  for (int i = 0; i < 3; ++i) {
    ab2 += (b[i] - a[i]) * (b[i] - a[i]);
    dot += (q[i] - a[i]) * (b[i] - a[i]);
  }
  const double t = ab2 > 0 ? std::clamp(dot / ab2, 0.0, 1.0) : 0.0;
  return distance(q,
                  {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t});
}

class SheetSpline : public testing::TestWithParam<SplineCase> {};

// Every point of the curve lies within the chord of the strip drawn for it, which runs from its
// start to its end through points on it.
TEST_P(SheetSpline, IsDrawnWithinTheChord) {
  const model::Edge e = splineEdge(GetParam());
  const std::vector<Drawn> drawn = drawnEdges(sceneOf({e}, true));
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].mode, TINYGLTF_MODE_LINE_STRIP);
  const auto& p = drawn[0].points;
  ASSERT_GE(p.size(), 2u);
  EXPECT_LE(distance(p.front(), bezierAt(e, 0)), 1e-7);
  EXPECT_LE(distance(p.back(), bezierAt(e, 1)), 1e-7);
  constexpr int kChecks = 2000;
  for (int i = 0; i <= kChecks; ++i) {
    const Point q = bezierAt(e, double(i) / kChecks);
    double nearest = 1e300;
    for (size_t k = 0; k + 1 < p.size(); ++k)
      nearest = std::min(nearest, distanceToSegment(q, p[k], p[k + 1]));
    ASSERT_LE(nearest, kChord * 1.001) << "at t = " << double(i) / kChecks;
  }
}

const double kHalf = std::sqrt(0.5);

INSTANTIATE_TEST_SUITE_P(
    Curves, SheetSpline,
    testing::Values(
        SplineCase{"QuarterCircle", {{0.05, 0, 0}, {0.05, 0.05, 0}, {0, 0.05, 0}}, {1, kHalf, 1}},
        SplineCase{"QuarterEllipse", {{0.05, 0, 0}, {0.05, 0.02, 0}, {0, 0.02, 0}}, {1, kHalf, 1}},
        SplineCase{"SBend", {{0, 0, 0}, {0.03, 0.02, 0}, {0.06, -0.02, 0}, {0.09, 0, 0}}, {}}),
    [](const testing::TestParamInfo<SplineCase>& info) { return std::string(info.param.name); });

constexpr double kSliver = 1e-4;  // metres: the shortest piece of a dash

model::Edge hiddenPolyline(const std::vector<Point>& points) {
  model::Edge e;
  e.kind = model::EdgeKind::Polygon;
  e.hasColor = true;
  e.pattern = kHiddenPattern;
  for (const Point& p : points)
    for (double v : p) e.polygon.push_back(float(v));
  return e;
}

struct DashCase {
  const char* name;
  model::Edge edge;
  std::vector<Point> path;  // what the edge draws (a loop: its first point again at the end)
};

void PrintTo(const DashCase& c, std::ostream* os) {
  *os << c.name;
}

class SheetDashes : public testing::TestWithParam<DashCase> {};

// A hidden edge is one primitive of separate segments on its path, none shorter than a sliver.
TEST_P(SheetDashes, AreSegmentsOnThePathWithoutSlivers) {
  const DashCase& c = GetParam();
  const std::vector<Drawn> drawn = drawnEdges(sceneOf({c.edge}, true));
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].mode, TINYGLTF_MODE_LINE);
  const auto& p = drawn[0].points;
  ASSERT_EQ(p.size() % 2, 0u);
  ASSERT_GE(p.size(), 4u);
  for (size_t i = 0; i < p.size(); i += 2)
    EXPECT_GE(distance(p[i], p[i + 1]), kSliver * 0.999) << "segment " << i / 2;
  for (size_t i = 0; i < p.size(); ++i) {
    const Point onSheet{p[i][0], p[i][1], 0};  // drawn just behind the sheet
    double nearest = 1e300;
    for (size_t k = 0; k + 1 < c.path.size(); ++k)
      nearest = std::min(nearest, distanceToSegment(onSheet, c.path[k], c.path[k + 1]));
    EXPECT_LE(nearest, 1e-7) << "point " << i;
  }
}

// The points of a circle's loop as drawn whole, its first point again at the end.
std::vector<Point> loopOf(const model::Edge& circle) {
  model::Edge whole = circle;
  whole.pattern = 0;
  std::vector<Point> path = drawnEdges(sceneOf({whole}, true)).at(0).points;
  path.push_back(path.front());
  return path;
}

std::vector<DashCase> dashCases() {
  const model::Edge bore = circle(0.05, 0.05, 0.01, true, kHiddenPattern);
  const model::Edge hole = circle(0.02, 0.03, 0.0033, true, kHiddenPattern);
  // 12 mm: dashes of 3 mm at 0, 4.5 and 9 mm, unstretched; corners 0.05 mm inside the first
  // dash's end and the second's start.
  const std::vector<Point> corners{
      {0, 0, 0}, {0.00295, 0, 0}, {0.00295, 0.0016, 0}, {0.0104, 0.0016, 0}};
  // A corner 0.01 mm after another, inside a dash: it is left out.
  const std::vector<Point> doubled{{0, 0, 0}, {0.001, 0, 0}, {0.00101, 0, 0}, {0.012, 0.001, 0}};
  const std::vector<Point> undoubled{{0, 0, 0}, {0.001, 0, 0}, {0.012, 0.001, 0}};
  return {DashCase{"Bore", bore, loopOf(bore)}, DashCase{"Hole", hole, loopOf(hole)},
          DashCase{"CornersNearDashEnds", hiddenPolyline(corners), corners},
          DashCase{"CornersCloseTogether", hiddenPolyline(doubled), undoubled}};
}

INSTANTIATE_TEST_SUITE_P(Edges, SheetDashes, testing::ValuesIn(dashCases()),
                         [](const testing::TestParamInfo<DashCase>& info) {
                           return std::string(info.param.name);
                         });

// Two strokes of a text as one edge: a V of three points and a bar of two.
model::Edge strokes(int pattern) {
  model::Edge e;
  e.kind = model::EdgeKind::Polygon;
  e.hasColor = true;
  e.pattern = pattern;
  e.polygon = {0, 0.02f, 0, 0.01f, 0, 0, 0.02f, 0.02f, 0, 0.03f, 0.01f, 0, 0.05f, 0.01f, 0};
  e.runs = {3, 2};
  return e;
}

// The distance from q to the polyline, in the sheet's plane (hidden lines lie just behind it).
double distanceToPolyline(const Point& q, const std::vector<Point>& line) {
  double nearest = 1e300;
  for (size_t k = 0; k + 1 < line.size(); ++k)
    nearest = std::min(nearest, distanceToSegment({q[0], q[1], 0}, line[k], line[k + 1]));
  return nearest;
}

struct StrokesCase {
  const char* name;
  int pattern;
  bool onSheet;
  bool dashed;  // else drawn as they are
};

void PrintTo(const StrokesCase& c, std::ostream* os) {
  *os << c.name;
}

class Strokes : public testing::TestWithParam<StrokesCase> {};

// Several polylines in one edge make one primitive of segments, none of which joins two of
// them; drawn as they are, each point is stored once. The reader gets the exact edge back.
TEST_P(Strokes, AreOneLinesPrimitiveThatNeverJoinsTwoStrokes) {
  const StrokesCase& c = GetParam();
  const model::Edge edge = strokes(c.pattern);
  auto f = [](float x) { return double(x); };  // the edge's values, as floats hold them
  const std::vector<Point> v{{0, f(0.02f), 0}, {f(0.01f), 0, 0}, {f(0.02f), f(0.02f), 0}};
  const std::vector<Point> bar{{f(0.03f), f(0.01f), 0}, {f(0.05f), f(0.01f), 0}};
  std::string bytes;
  const std::vector<Drawn> drawn = drawnEdges(sceneOf({edge}, c.onSheet), &bytes);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].mode, TINYGLTF_MODE_LINE);
  const auto& p = drawn[0].points;
  ASSERT_EQ(p.size() % 2, 0u);
  for (size_t i = 0; i < p.size(); i += 2) {
    const bool onV = distanceToPolyline(p[i], v) < 1e-7 && distanceToPolyline(p[i + 1], v) < 1e-7;
    const bool onBar =
        distanceToPolyline(p[i], bar) < 1e-7 && distanceToPolyline(p[i + 1], bar) < 1e-7;
    EXPECT_TRUE(onV || onBar) << "segment " << i / 2;
  }
  if (c.dashed) {
    EXPECT_GT(p.size(), 6u);
  } else {
    EXPECT_EQ(drawn[0].stored, 5u);
    EXPECT_EQ(p, (std::vector<Point>{v[0], v[1], v[1], v[2], bar[0], bar[1]}));
  }
  model::Scene back;
  std::string error;
  ASSERT_TRUE(vexcore::file::decodeViewerFile(bytes, "", &back, &error)) << error;
  EXPECT_EQ(vexcore::file::dumpScene(back), vexcore::file::dumpScene(sceneOf({edge}, c.onSheet)));
}

INSTANTIATE_TEST_SUITE_P(Edges, Strokes,
                         testing::Values(StrokesCase{"OnASheet", 0, true, false},
                                         StrokesCase{"HiddenOnASheet", kHiddenPattern, true, true},
                                         StrokesCase{"OfAPart", 0, false, false},
                                         StrokesCase{"CentreLineOfAPart", 4, false, true}),
                         [](const testing::TestParamInfo<StrokesCase>& info) {
                           return std::string(info.param.name);
                         });

// The point counts of an edge's polylines must add up to its points, or the file is damaged.
TEST(Strokes, CountsThatDoNotAddUpAreRefusedByTheReader) {
  std::string bytes;
  drawnEdges(sceneOf({strokes(0)}, true), &bytes);
  const std::string runs = "\"runs\":[3,2]";
  const size_t at = bytes.find(runs);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, runs.size(), "\"runs\":[3,3]");  // the same length: the layout holds
  model::Scene back;
  std::string error;
  EXPECT_FALSE(vexcore::file::decodeViewerFile(bytes, "", &back, &error));
  EXPECT_NE(error.find("bodies[0].edges[0].runs"), std::string::npos) << error;
}

// The drawn forms are for others: the library's reader sees the exact edges as they were.
TEST(SheetLines, TheReaderReadsTheSameEdges) {
  const model::Scene scene = sceneOf({circle(0.1, 0.2, 0.01, true), circle(0, 0, 0.05, false, 1),
                                      line({0, 0, 0}, {0.02, 0, 0}, 1)},
                                     true);
  std::string bytes;
  drawnEdges(scene, &bytes);
  model::Scene back;
  std::string error;
  ASSERT_TRUE(vexcore::file::decodeViewerFile(bytes, "", &back, &error)) << error;
  EXPECT_EQ(vexcore::file::dumpScene(back), vexcore::file::dumpScene(scene));
}

}  // namespace
