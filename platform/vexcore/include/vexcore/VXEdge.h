// VXEdge: one exact curve of a body (point, line, arc, circular arc, spline or polygon) with its
// colour and line pattern. Setting a geometry replaces the one before.
#pragma once

#include <cstdint>

#include "vexcore/Outcome.h"
#include "vexcore/Point3d.h"

class VXScene;

namespace vexcore {
struct SceneState;
}

class VXEdge {
 public:
  // Packed colour: red in bits 0-7, green 8-15, blue 16-23 (bits 24-31 must be 0).
  OUTCOME setColor(uint32_t rgb);
  // Line pattern: 0 solid; the host's styles give 1, 4, 8 (0 to 255 accepted).
  OUTCOME setPattern(int pattern);
  OUTCOME setPoint(const Point3d& point);
  OUTCOME setLine(const Point3d& start, const Point3d& end);
  // The circle through three points; `full` makes it the whole circle.
  OUTCOME setCircularArc(const Point3d& start, const Point3d& middle, const Point3d& end,
                         bool full);
  // centre + axis1 cos t + axis2 sin t for t from start to end (radians): an ellipse arc.
  OUTCOME setArc(const Point3d& centre, const Point3d& axis1, const Point3d& axis2,
                 float startAngle, float endAngle);
  // A NURBS curve: `count` control points (3 floats each), weights (one each, positive) or null,
  // knots (non-decreasing, count + degree + 1 of them).
  OUTCOME setSpline(int degree, int count, const float* controlPoints, const float* weights,
                    const float* knots, int knotCount);
  // A polyline of `count` points (3 floats each, at least 2); `closed` joins the last to the
  // first.
  OUTCOME setPolygon(int count, const float* points, bool closed);
  // Several open polylines as one edge (the strokes of a text): `runCount` of them, the i-th of
  // counts[i] points (at least 2), their points one after another (3 floats each).
  OUTCOME setPolylines(int runCount, const int* counts, const float* points);

  VXScene* getScene() const { return scene_; }

  VXEdge(const VXEdge&) = delete;
  VXEdge& operator=(const VXEdge&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXEdge(VXScene* scene, int body, int edge) : scene_(scene), body_(body), edge_(edge) {}
  VXScene* scene_;
  int body_;
  int edge_;
};
