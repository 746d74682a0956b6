// Shapes and curves a model file describes: primitives (box, cylinder, cone, sphere, torus,
// extruded profile) as Open CASCADE solids, and curves as exact curve data.
#pragma once

#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include "JsonValues.h"
#include "PartGeometry.h"

namespace vexhost {

inline gp_Pnt pnt(const Vec3& v) {
  return gp_Pnt(v[0], v[1], v[2]);
}
inline gp_Dir dir(const Vec3& v) {
  return gp_Dir(v[0], v[1], v[2]);
}

// `v` holds one primitive: {"box": {...}}. Throws FileFault.
TopoDS_Shape readPrimitive(const json& v, const Ptr& at);
// `v` holds one curve: {"line": {...}} ... Throws FileFault.
CurveGeom readCurve(const json& v, const Ptr& at);

}  // namespace vexhost
