// addCurvesToVX: host curve records as scene edges, read from the scene's data.
#include <gtest/gtest.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXEdge.h>
#include <vexcore/VXScene.h>

#include <cmath>

#include "CurveGeometry.h"
#include "model/SceneModel.h"

namespace {

constexpr double kPi = 3.141592653589793;
using vexcore::model::Edge;
using vexcore::model::EdgeKind;

// Each test gets a fresh scene holding one body, "geom1". Edges converted by a test collect on
// that body.
class CurveGeometry : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VXScene::createScene(SceneParam("t", "1", "b"), &scene_), 1);
    ASSERT_EQ(scene_->createBody("geom1", &body_, 1, nullptr, false), 1);
  }
  void TearDown() override { VXScene::destroyScene(scene_); }

  // Creates a new edge on the body, fills it with addCurvesToVX, and copies back the last edge of
  // body 0 from the scene's model, which is the one just made. Each call appends, so earlier edges
  // stay on the body.
  Edge convert(const ProCurvedata& data) {
    VXEdge* edge = nullptr;
    EXPECT_EQ(body_->createEdge(&edge, nullptr, false), 1);
    addCurvesToVX(data, edge);
    return scene_->getModel().bodies[0].edges.back();
  }

  VXScene* scene_ = nullptr;
  VXBody* body_ = nullptr;
};

void expectPoint(const vexcore::model::Vec3& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}

// Builds an arc in the XY plane with vector1 along x and vector2 along y. Every other field is
// zeroed by d{}, so the centre is the origin.
ProCurvedata arc(double start, double end, double radius) {
  ProCurvedata d{};
  d.arc.type = PRO_ENT_ARC;
  d.arc.vector1[0] = 1;
  d.arc.vector2[1] = 1;
  d.arc.start_angle = start;
  d.arc.end_angle = end;
  d.arc.radius = radius;
  return d;
}

// A quarter turn of radius 2 from 0 to pi/2 is handed over as its start (2,0,0), its middle at
// pi/4 (√2,√2,0), and its end (0,2,0).
TEST_F(CurveGeometry, QuarterArcIsHandedOverByThreePoints) {
  const Edge& e = convert(arc(0, kPi / 2, 2));
  ASSERT_EQ(e.kind, EdgeKind::CircularArc);
  expectPoint(e.points[0], 2, 0, 0);
  expectPoint(e.points[1], std::sqrt(2.0), std::sqrt(2.0), 0);
  expectPoint(e.points[2], 0, 2, 0);
  EXPECT_FALSE(e.fullCircle);
}

// A full turn cannot be given by start, middle and end, since its start and end coincide. It is
// handed over as the half from 0 to pi, with points at 0, pi/2 and pi, and flagged fullCircle.
TEST_F(CurveGeometry, FullCircleFromZeroIsItsFirstHalf) {
  const Edge& e = convert(arc(0, 2 * kPi, 1));
  ASSERT_EQ(e.kind, EdgeKind::CircularArc);
  EXPECT_TRUE(e.fullCircle);
  expectPoint(e.points[0], 1, 0, 0);
  expectPoint(e.points[1], 0, 1, 0);
  expectPoint(e.points[2], -1, 0, 0);
}

// Angles computed from degrees miss 2 pi by a few units in the last place; a circle is handed
// over as the half that begins at its own start.
TEST_F(CurveGeometry, FullCircleIsFoundFromComputedAnglesAndStartsWhereItStarts) {
  // The two angles are converted separately, so their difference is not exactly 2 pi. The half
  // then runs from start to start plus pi: the middle is (−sin, cos) and the end is (−cos, −sin)
  // of the start angle.
  double start = 33 * (kPi / 180), end = 393 * (kPi / 180);
  ASSERT_NE(end - start, 2 * kPi);
  Edge e = convert(arc(start, end, 1));
  EXPECT_TRUE(e.fullCircle);
  expectPoint(e.points[0], std::cos(start), std::sin(start), 0);
  expectPoint(e.points[1], -std::sin(start), std::cos(start), 0);
  expectPoint(e.points[2], -std::cos(start), -std::sin(start), 0);
  // A circle starting at pi has its half running from pi to 2 pi, so it begins at (-1,0,0) and
  // ends at (1,0,0).
  e = convert(arc(kPi, 3 * kPi, 1));
  EXPECT_TRUE(e.fullCircle);
  expectPoint(e.points[0], -1, 0, 0);
  expectPoint(e.points[2], 1, 0, 0);
}

// The parameters 0, 3 and 9 give two Hermite segments, each becoming a cubic Bezier with inner
// poles P ± (Δt/3)·T. The segments share the triple knot 3 and end in quadruple knots, giving 7
// control points (P0 c c P1 c c P2) and 11 knots.
TEST_F(CurveGeometry, HermiteSplineBecomesACubicBSpline) {
  double params[3] = {0, 3, 9};
  Pro3dPnt points[3] = {{0, 0, 0}, {3, 0, 0}, {9, 0, 0}};
  ProVector tangents[3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  ProCurvedata d{};
  d.spline = {PRO_ENT_SPLINE, params, points, tangents, 3};
  const Edge& e = convert(d);
  ASSERT_EQ(e.kind, EdgeKind::Spline);
  EXPECT_EQ(e.degree, 3);
  ASSERT_EQ(e.controlPoints.size(), 7u * 3);
  EXPECT_EQ(e.knots, (std::vector<float>{0, 0, 0, 0, 3, 3, 3, 9, 9, 9, 9}));
  EXPECT_FLOAT_EQ(e.controlPoints[3], 1);   // P0 + (3 - 0) / 3 * T0
  EXPECT_FLOAT_EQ(e.controlPoints[12], 5);  // P1 + (9 - 3) / 3 * T1
  EXPECT_FLOAT_EQ(e.controlPoints[15], 7);  // P2 - (9 - 3) / 3 * T2
  EXPECT_TRUE(e.weights.empty());
}

// Fewer than two points make no segment, so both one point and zero points give an edge of kind
// None.
TEST_F(CurveGeometry, HermiteSplineOfOnePointGivesNoGeometry) {
  double params[1] = {0};
  Pro3dPnt points[1] = {{1, 2, 3}};
  ProVector tangents[1] = {{1, 0, 0}};
  ProCurvedata d{};
  d.spline = {PRO_ENT_SPLINE, params, points, tangents, 1};
  EXPECT_EQ(convert(d).kind, EdgeKind::None);
  d.spline.num_points = 0;
  EXPECT_EQ(convert(d).kind, EdgeKind::None);
}

// axis1 is x_axis scaled to x_radius: x_axis has length 2, yet axis1 is (3,0,0). axis2 is normal ×
// x_axis scaled to y_radius: z × x gives y, so axis2 is (0,1,0).
TEST_F(CurveGeometry, EllipseTakesItsSecondAxisFromTheNormal) {
  ProCurvedata d{};
  d.ellipse.type = PRO_ENT_ELLIPSE;
  d.ellipse.x_axis[0] = 2;
  d.ellipse.plane_normal[2] = 1;
  d.ellipse.x_radius = 3;
  d.ellipse.y_radius = 1;
  d.ellipse.end_ang = kPi;
  const Edge& e = convert(d);
  ASSERT_EQ(e.kind, EdgeKind::Arc);
  expectPoint(e.axis1, 3, 0, 0);
  expectPoint(e.axis2, 0, 1, 0);
}

// The rational B-spline keeps its weights as floats. The polygon's 3 poles flatten to 9
// coordinates, and it is not closed because its first and last poles differ.
TEST_F(CurveGeometry, WeightedBSplineAndPolygonKeepTheirData) {
  double knots[6] = {0, 0, 0, 1, 1, 1};
  double weights[3] = {1, 0.5, 1};
  Pro3dPnt poles[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  ProCurvedata d{};
  d.b_spline = {PRO_ENT_B_SPLINE, 2, knots, weights, poles, 6, 3};
  const Edge& s = convert(d);
  ASSERT_EQ(s.kind, EdgeKind::Spline);
  EXPECT_EQ(s.weights, (std::vector<float>{1, 0.5f, 1}));
  ProCurvedata p{};
  p.polygon = {PRO_ENT_POLYGON, poles, 3};
  const Edge& poly = convert(p);
  ASSERT_EQ(poly.kind, EdgeKind::Polygon);
  EXPECT_EQ(poly.polygon.size(), 9u);
  EXPECT_FALSE(poly.closed);
}

}  // namespace
