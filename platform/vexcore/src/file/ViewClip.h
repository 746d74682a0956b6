// A drawing view's clip rectangle applied to its geometry: triangles and lines cut at the
// rectangle's edges, so that what lies outside is gone in any glTF client. The cut is made in
// the mesh's own coordinates, against the rectangle's four sides taken there by the transform
// that places the mesh on the sheet.
#pragma once

#include <array>

#include "file/EdgeShapes.h"
#include "model/SceneModel.h"

namespace vexcore::file {

// Four half-spaces a . p + b >= 0 (the inside) in a mesh's own coordinates.
struct ClipPlanes {
  std::array<std::array<double, 4>, 4> planes{};  // a.x, a.y, a.z, b
};

// The rectangle (x and y on the sheet, in either order) seen from a mesh that `toSheet` places.
ClipPlanes clipPlanesFor(const model::ClipRectangle& rect, const model::Transform& toSheet);

// The face's triangles cut to the inside, their normals and texture coordinates interpolated;
// a face of points keeps the points inside. Everything but the geometry is copied.
model::Face clipFace(const model::Face& face, const ClipPlanes& clip);

// The drawn edge cut to the inside: points kept when inside, lines as separate segments.
EdgeShape clipShape(const EdgeShape& shape, const ClipPlanes& clip);

}  // namespace vexcore::file
