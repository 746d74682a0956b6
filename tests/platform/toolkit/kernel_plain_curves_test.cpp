// B-splines of a hidden-line result told as the lines and circular arcs they are: circles seen
// edge-on (polygons, also turning back), rational arcs either way round and whole circles; an
// ellipse and an S-bend stay splines.
#include <gtest/gtest.h>

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <cmath>
#include <string>
#include <vector>

#include "PlainCurves.h"

namespace {

using Kind = vexhost::ProjectedCurve::Kind;

constexpr double kPi = 3.14159265358979323846;

struct SplineCase {
  std::string name;
  int degree;
  std::vector<vexhost::Vec2> poles;
  std::vector<double> weights;  // empty: all 1
  std::vector<double> knots;    // distinct
  std::vector<int> mults;
  bool plain = false;  // read as a line or an arc
  Kind kind = Kind::Line;
  vexhost::Vec2 start{}, end{};  // a line's ends
  vexhost::Vec2 centre{};        // an arc's
  double radius = 0, angle1 = 0, angle2 = 0;
  bool full = false;
};

void PrintTo(const SplineCase& c, std::ostream* os) {
  *os << c.name;
}

Handle(Geom_BSplineCurve) splineOf(const SplineCase& c) {
  TColgp_Array1OfPnt poles(1, int(c.poles.size()));
  for (size_t i = 0; i < c.poles.size(); ++i)
    poles.SetValue(int(i) + 1, gp_Pnt(c.poles[i][0], c.poles[i][1], 0));
  TColStd_Array1OfReal knots(1, int(c.knots.size()));
  TColStd_Array1OfInteger mults(1, int(c.mults.size()));
  for (size_t i = 0; i < c.knots.size(); ++i) {
    knots.SetValue(int(i) + 1, c.knots[i]);
    mults.SetValue(int(i) + 1, c.mults[i]);
  }
  if (c.weights.empty()) return new Geom_BSplineCurve(poles, knots, mults, c.degree);
  TColStd_Array1OfReal weights(1, int(c.weights.size()));
  for (size_t i = 0; i < c.weights.size(); ++i) weights.SetValue(int(i) + 1, c.weights[i]);
  return new Geom_BSplineCurve(poles, weights, knots, mults, c.degree);
}

// A circle of radius 10 seen edge-on from its side, from angle 0 to `sweep`, as the kernel gives
// it: a polygon of 15 points at y = 5.
SplineCase edgeOn(const std::string& name, double sweep, vexhost::Vec2 end) {
  SplineCase c{name, 1, {}, {}, {}, {}, true, Kind::Line, {10, 5}, end, {}, 0, 0, 0, false};
  for (int i = 0; i < 15; ++i) {
    c.poles.push_back({10 * std::cos(sweep * i / 14), 5});
    c.knots.push_back(sweep * i / 14);
    c.mults.push_back(i == 0 || i == 14 ? 2 : 1);
  }
  return c;
}

const double kHalf = std::sqrt(0.5);

// A rational quadratic spline (weights 1 and kHalf by turns) of those poles, knots and
// multiplicities.
SplineCase conic(const std::string& name, std::vector<vexhost::Vec2> poles,
                 std::vector<double> knots, std::vector<int> mults) {
  SplineCase c{name, 2, std::move(poles), {}, std::move(knots), std::move(mults)};
  for (size_t i = 0; i < c.poles.size(); ++i) c.weights.push_back(i % 2 ? kHalf : 1);
  return c;
}

// The case read as the arc of that centre, radius and angles.
SplineCase arc(SplineCase c, vexhost::Vec2 centre, double radius, double angle2, bool full) {
  c.plain = true;
  c.kind = Kind::Arc;
  c.centre = centre;
  c.radius = radius;
  c.angle2 = angle2;
  c.full = full;
  return c;
}

std::vector<SplineCase> cases() {
  std::vector<SplineCase> out;
  out.push_back(edgeOn("EdgeOnHalfCircle", kPi, {-10, 5}));
  // Three quarters: out to its polygon's farthest point (the 10th, at 0.964 pi) and back.
  out.push_back(edgeOn("EdgeOnArcTurningBack", 1.5 * kPi, {10 * std::cos(1.5 * kPi * 9 / 14), 5}));
  const std::vector<double> oneSpan{0, 1};
  const std::vector<int> ends{3, 3};
  out.push_back(arc(conic("QuarterCircle", {{10, 0}, {10, 10}, {0, 10}}, oneSpan, ends), {0, 0}, 10,
                    kPi / 2, false));
  out.push_back(arc(conic("QuarterCircleClockwise", {{0, 10}, {10, 10}, {10, 0}}, oneSpan, ends),
                    {0, 0}, 10, kPi / 2, false));
  out.push_back(arc(
      conic("WholeCircle", {{5, 4}, {5, 6}, {3, 6}, {1, 6}, {1, 4}, {1, 2}, {3, 2}, {5, 2}, {5, 4}},
            {0, 1, 2, 3, 4}, {3, 2, 2, 2, 3}),
      {3, 4}, 2, 2 * kPi, true));
  out.push_back(conic("QuarterEllipse", {{10, 0}, {10, 4}, {0, 4}}, oneSpan, ends));
  out.push_back({"SBend", 3, {{0, 0}, {3, 2}, {6, -2}, {9, 0}}, {}, oneSpan, {4, 4}});
  return out;
}

class PlainCurve : public testing::TestWithParam<SplineCase> {};

TEST_P(PlainCurve, IsReadAsTheLineOrArcItIs) {
  const SplineCase& c = GetParam();
  Handle(Geom_BSplineCurve) spline = splineOf(c);
  vexhost::ProjectedCurve out;
  out.hidden = true;
  ASSERT_EQ(
      vexhost::readPlainCurve(*spline, spline->FirstParameter(), spline->LastParameter(), &out),
      c.plain);
  EXPECT_TRUE(out.hidden);
  if (!c.plain) {
    EXPECT_EQ(out.kind, Kind::Line);  // untouched
    EXPECT_EQ(out.start, (vexhost::Vec2{0, 0}));
    return;
  }
  ASSERT_EQ(out.kind, c.kind);
  constexpr double kNear = 1e-9;
  if (c.kind == Kind::Line) {
    EXPECT_NEAR(out.start[0], c.start[0], kNear);
    EXPECT_NEAR(out.start[1], c.start[1], kNear);
    EXPECT_NEAR(out.end[0], c.end[0], kNear);
    EXPECT_NEAR(out.end[1], c.end[1], kNear);
    return;
  }
  EXPECT_NEAR(out.centre[0], c.centre[0], kNear);
  EXPECT_NEAR(out.centre[1], c.centre[1], kNear);
  EXPECT_NEAR(out.radius, c.radius, kNear);
  EXPECT_NEAR(out.angle1, c.angle1, kNear);
  EXPECT_NEAR(out.angle2, c.angle2, kNear);
  EXPECT_EQ(out.full, c.full);
}

INSTANTIATE_TEST_SUITE_P(Splines, PlainCurve, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<SplineCase>& info) {
                           return info.param.name;
                         });

}  // namespace
