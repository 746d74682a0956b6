// Meshing of a whole shape with BRepMesh, except planar faces with many holes: those are
// triangulated over the nodes BRepMesh laid on their edges by a constrained Delaunay
// triangulation that grows as n log n in the face's nodes (BRepMesh's own grows with their
// square). Every other face gets BRepMesh's triangles unchanged.
#pragma once

// Declared, not included: the mesher includes CGAL before any Open CASCADE header.
class TopoDS_Shape;

namespace vexhost {

// Inner wires from which a planar face leaves BRepMesh's own healing and triangulation.
constexpr int kInnerWiresForOwnPlaneMesh = 64;

// Meshes `shape` in place at the chord height (model units) and angle (radians), faces side by
// side when `parallel`; false when the mesher gives up on the shape as a whole.
bool meshShape(const TopoDS_Shape& shape, double chord, double angle, bool parallel);

}  // namespace vexhost
