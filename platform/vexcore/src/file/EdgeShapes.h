// The drawn form of an edge: the points of a glTF point or line primitive. Arcs, circles and
// splines are sampled for display only; their exact data travels in VEXTRA_scene.
#pragma once

#include <cstdint>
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
  // kModeLines drawn from several polylines: the points of each, one after another; the
  // primitive then joins them by indices. Empty: positions in pairs for kModeLines.
  std::vector<std::int32_t> runs;
};

// The segments of a shape of runs as index pairs into its positions.
std::vector<std::uint32_t> segmentsOfRuns(const std::vector<std::int32_t>& runs);

// How finely curves are sampled. A chord of 0 keeps the fixed steps of 3D curves; a chord above
// 0 (2D content of drawings, in metres on the sheet) samples every arc, evenly, and every spline
// so that no chord strays further from it, with at least 16 points to a full circle.
struct Sampling {
  double chord = 0.0;
};

// The chord tolerance of a drawing's sheets and views: a hundredth of a millimetre on paper.
inline constexpr double kSheetChord = 1e-5;

// The caller has checked that the edge's numbers are finite; samples that still come out
// non-finite (a spline with a zero weight) fall back to the control polygon.
EdgeShape shapeOfEdge(const model::Edge& edge, const Sampling& sampling = {});

}  // namespace vexcore::file
