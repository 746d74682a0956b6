// Hidden edges of drawings drawn as dashes: a drawn edge cut into separate strokes (a LINES
// primitive), so that any glTF client shows the line style without knowing the edge's pattern.
#pragma once

#include <cstdint>

#include "file/EdgeShapes.h"

namespace vexcore::file {

// The host's line pattern of hidden edges (dashed).
inline constexpr int32_t kHiddenPattern = 1;

// Dash and gap on the sheet, in metres: 3 mm strokes, 1.5 mm apart.
inline constexpr double kDashLength = 0.003;
inline constexpr double kDashGap = 0.0015;

// The shortest piece of a dash, in metres on the sheet: 0.1 mm, below the thinnest line a
// drawing prints (0.13 mm), so that moving a dash's end by it does not show.
inline constexpr double kSliver = 1e-4;

// The shape cut into dashes, stretched a little so that an open line starts and ends with a
// dash and a closed one has whole periods; one primitive of separate segments. A dash's end
// within `sliver` of a corner of the shape moves onto the corner, and corners closer than that
// to the one before are left out, so no piece is shorter (unless the whole shape is). Points and
// shapes of no length stay as they are. Each polyline of a shape of runs is cut on its own.
EdgeShape dashed(const EdgeShape& shape, double dash = kDashLength, double gap = kDashGap,
                 double sliver = kSliver);

// How far hidden edges are drawn behind the sheet (towards -z, in metres), so that the visible
// edges they often lie under stay in front in any client.
inline constexpr double kHiddenDepth = 1e-4;

// The shape moved by `dz` along z.
void moveAlongZ(EdgeShape* shape, double dz);

// The colour a hidden edge is drawn in: its own, halfway to white (0x00BBGGRR).
uint32_t lighterColor(uint32_t color);

}  // namespace vexcore::file
