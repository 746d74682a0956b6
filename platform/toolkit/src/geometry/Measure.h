// What the host measures on a part: mass properties, the outline box, surface evaluation, uv
// boxes of contours, and polylines of edges.
#pragma once

#include <vector>

#include "PartGeometry.h"

namespace vexhost {

// Mass properties of the part's solid in model units (zero for a part without a solid). The
// density is the material's, 1 without a material.
MassProps massProperties(const PartGeometry& part);

// The outline box of the solid and the quilts; false when the part has no geometry.
bool outlineBox(const PartGeometry& part, Vec3* lo, Vec3* hi);

struct SurfacePoint {
  Vec3 point{}, du{}, dv{}, normal{};  // the normal points out of the material
  Vec3 duu{}, dvv{}, duv{};
};
SurfacePoint evaluateSurface(const SurfaceItem& s, double u, double v);

// Uv box of a contour on its surface.
void contourUvBox(const Contour& c, double* umin, double* vmin, double* umax, double* vmax);

// A polyline of an edge at the host's default fineness, with the parameter of each point.
void edgePolyline(const EdgeItem& e, std::vector<Vec3>* points, std::vector<double>* params);

}  // namespace vexhost
