// The drawn form of an edge: the points of a glTF point or line primitive. Arcs, circles and
// splines are sampled for display only; their exact data travels in VEXTRA_scene.
#pragma once

#include <vector>

#include "model/SceneModel.h"

namespace vexcore::file {

inline constexpr int kModePoints = 0;
inline constexpr int kModeLines = 1;
inline constexpr int kModeLineLoop = 2;
inline constexpr int kModeLineStrip = 3;
inline constexpr int kModeTriangles = 4;

struct EdgeShape {
  int mode = kModePoints;
  std::vector<float> positions;  // 3 per point; empty: the edge is not drawn
};

// The caller has checked that the edge's numbers are finite; samples that still come out
// non-finite (a spline with a zero weight) fall back to the control polygon.
EdgeShape shapeOfEdge(const model::Edge& edge);

}  // namespace vexcore::file
