// Shapes and curves a model file describes: primitives (box, cylinder, cone, sphere, torus,
// extruded profile) as Open CASCADE solids, and curves as exact curve data.
#pragma once

#include <TopoDS_Shape.hxx>

#include "JsonValues.h"
#include "OcctVectors.h"
#include "PartGeometry.h"

namespace vexhost {

// `v` holds one primitive: {"box": {...}}. Throws FileFault.
TopoDS_Shape readPrimitive(const json& v, const Ptr& at);
// `v` holds one curve: {"line": {...}} ... Throws FileFault.
CurveGeom readCurve(const json& v, const Ptr& at);

}  // namespace vexhost
