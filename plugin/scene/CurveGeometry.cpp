// addCurvesToVX: one host curve record into one scene edge.
#include "CurveGeometry.h"

#include <vexcore/VXEdge.h>

#include <cmath>
#include <vector>

#include "Angles.h"
#include "CurveRecords.h"
#include "EntryLog.h"
#include "TranslationLosses.h"

namespace {

Point3d toPoint(const double (&p)[3]) {
  return {p[0], p[1], p[2]};
}

void appendFloats(std::vector<float>& out, const Point3d& p) {
  out.push_back(static_cast<float>(p.x));
  out.push_back(static_cast<float>(p.y));
  out.push_back(static_cast<float>(p.z));
}

// A point at angle t is origin + r·cos t·u + r·sin t·v on the normalised axes. The arc is handed
// over through its start, middle and end points.
void setCircularArc(const ProArcdata& arc, VXEdge* edge) {
  Point3d u = toPoint(arc.vector1).normalize();
  Point3d v = toPoint(arc.vector2).normalize();
  Point3d origin = toPoint(arc.origin);
  double r = arc.radius, a0 = arc.start_angle, a1 = arc.end_angle;
  // A full circle may come from angles that were computed, not given: it is told by a relative
  // tolerance, and handed over as the half from its own start.
  bool full = std::fabs((a1 - a0) - 2 * kPi) <= 2 * kPi * 1e-9;
  // A full circle's start and end would coincide, so the end moves to a0 + π. From a0 = 0 the
  // points are at 0, π/2 and π, with the full flag set.
  if (full) a1 = a0 + kPi;
  double mid = (a1 + a0) * 0.5;
  auto at = [&](double t) { return origin + (r * std::cos(t)) * u + (r * std::sin(t)) * v; };
  noteUnlessDone(edge->setCircularArc(at(a0), at(mid), at(a1), full) == VX_SUCCESS, "an edge");
}

void setEllipse(const ProEllipsedata& e, VXEdge* edge) {
  Point3d u = toPoint(e.x_axis).normalize();
  Point3d w = toPoint(e.plane_normal).normalize();
  // The second semi-axis is y_radius times w * u of the normalised plane normal and x axis. The
  // angles are narrowed to float.
  Point3d second = e.y_radius * (w * u);
  noteUnlessDone(
      edge->setArc(toPoint(e.center), e.x_radius * u, second, static_cast<float>(e.start_ang),
                   static_cast<float>(e.end_ang)) == VX_SUCCESS,
      "an edge");
}

// A Hermite spline as the cubic B-spline of its Bezier segments.
void setHermite(const ProSplinedata& s, VXEdge* edge) {
  int n = s.num_points;
  // At least two points and all three arrays are needed for one segment; otherwise the edge gets
  // no geometry.
  if (n < 2 || !s.par_arr || !s.pnt_arr || !s.tan_arr) return;  // no segment to hand over
  std::vector<float> points;
  std::vector<float> knots;
  for (int i = 0; i + 1 < n; ++i) {
    // Segment i becomes the Bezier points p0, p0 + d·t0 and p1 − d·t1 with d = Δparameter/3.
    // Parameters 0 and 3 give d = 1.
    double d = (s.par_arr[i + 1] - s.par_arr[i]) / 3;
    Point3d p0 = toPoint(s.pnt_arr[i]), p1 = toPoint(s.pnt_arr[i + 1]);
    appendFloats(points, p0);
    appendFloats(points, p0 + d * toPoint(s.tan_arr[i]));
    appendFloats(points, p1 - d * toPoint(s.tan_arr[i + 1]));
  }
  // The last point closes the final segment, so n points give 3(n−1)+1 control points; n = 3 gives
  // 7.
  appendFloats(points, toPoint(s.pnt_arr[n - 1]));
  // The first and last parameters appear four times and each interior one three times. That is
  // 3n+2 knots, the control count plus degree plus one; n = 3 gives 11.
  for (int k = 0; k < 4; ++k) knots.push_back(static_cast<float>(s.par_arr[0]));
  for (int i = 1; i + 1 < n; ++i)
    for (int k = 0; k < 3; ++k) knots.push_back(static_cast<float>(s.par_arr[i]));
  for (int k = 0; k < 4; ++k) knots.push_back(static_cast<float>(s.par_arr[n - 1]));
  // Null weights make the spline non-rational.
  noteUnlessDone(edge->setSpline(3, static_cast<int>(points.size() / 3), points.data(), nullptr,
                                 knots.data(), static_cast<int>(knots.size())) == VX_SUCCESS,
                 "an edge");
}

void setBspline(const ProBsplinedata& b, VXEdge* edge) {
  // A record without control points, knots or their arrays leaves the edge without geometry.
  if (b.num_c_points <= 0 || b.num_knots <= 0 || !b.c_pnts || !b.params) return;
  std::vector<float> points, weights, knots;
  for (int i = 0; i < b.num_c_points; ++i) appendFloats(points, toPoint(b.c_pnts[i]));
  for (int i = 0; i < b.num_knots; ++i) knots.push_back(static_cast<float>(b.params[i]));
  // Weights are copied only when the host gives them, one per control point.
  if (b.weights)
    for (int i = 0; i < b.num_c_points; ++i) weights.push_back(static_cast<float>(b.weights[i]));
  noteUnlessDone(
      edge->setSpline(b.degree, b.num_c_points, points.data(), b.weights ? weights.data() : nullptr,
                      knots.data(), b.num_knots) == VX_SUCCESS,
      "an edge");
}

void setPolygon(const ProPolygondata& p, VXEdge* edge) {
  // A polygon without points or without its array leaves the edge without geometry.
  if (p.num_points <= 0 || !p.pnt_arr) return;
  std::vector<float> points;
  for (int i = 0; i < p.num_points; ++i) appendFloats(points, toPoint(p.pnt_arr[i]));
  noteUnlessDone(edge->setPolygon(p.num_points, points.data(), false) == VX_SUCCESS, "an edge");
}

}  // namespace

// A null edge is ignored. getCurveEntityType picks which member of the record is read.
void addCurvesToVX(const ProCurvedata& data, VXEdge* edge) {
  logEntry("addCurvesToVX");
  if (!edge) return;
  switch (getCurveEntityType(data)) {
    case PRO_ENT_POINT:
      // Each failed setter call is noted as a lost edge.
      noteUnlessDone(edge->setPoint(toPoint(data.point.position)) == VX_SUCCESS, "an edge");
      break;
    case PRO_ENT_LINE:
      noteUnlessDone(edge->setLine(toPoint(data.line.end1), toPoint(data.line.end2)) == VX_SUCCESS,
                     "an edge");
      break;
    case PRO_ENT_ARC:
      setCircularArc(data.arc, edge);
      break;
    case PRO_ENT_ELLIPSE:
      setEllipse(data.ellipse, edge);
      break;
    case PRO_ENT_SPLINE:
      setHermite(data.spline, edge);
      break;
    case PRO_ENT_B_SPLINE:
      setBspline(data.b_spline, edge);
      break;
    case PRO_ENT_POLYGON:
      setPolygon(data.polygon, edge);
      break;
    // Other entity types leave the edge untouched.
    default:
      break;
  }
}
