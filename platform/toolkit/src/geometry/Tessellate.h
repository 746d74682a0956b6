// Tessellation of a part: Open CASCADE meshing at the chord height and angle asked for, in
// model units (0 means the host's default fineness). Triangles come out clockwise as seen from
// outside the material. The mesh of one surface is the same triangulation as in the whole
// part at the same parameters, with texture coordinates. The part is meshed once per fineness
// while its geometry stays (the geometry's mesh cache).
#pragma once

#include <array>
#include <vector>

#include "PartGeometry.h"

namespace vexhost {

struct SurfaceMesh {
  SurfaceItem* surface = nullptr;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;                  // out of the material, unit length
  std::vector<std::array<int, 3>> triangles;  // clockwise seen from outside
  std::vector<std::array<double, 2>> uv;      // 0..1 over the surface's uv range
};

// The fineness used for 0 arguments: a chord of a thousandth of the outline's diagonal and
// half a radian.
void defaultFineness(const PartGeometry& part, double* chord, double* angle);

// One mesh per surface of the solid, and of the shown quilts when `withQuilts` (not those of
// an inactive quilt, of a suppressed, invisible or hidden feature, or on a blank or hidden
// layer); false when the meshing fails.
bool tessellatePart(PartGeometry& part, double chord, double angle, bool withQuilts,
                    std::vector<SurfaceMesh>* out);

// The mesh of one surface of the part (solid or quilt).
bool tessellateSurface(PartGeometry& part, SurfaceItem* surface, double chord, double angle,
                       SurfaceMesh* out);

// How often the part's shape has been meshed since its geometry was made.
int meshingCount(const PartGeometry& part);

}  // namespace vexhost
