// Data records the host hands out (ProGeomitemdata, ProCurvedata) with the memory they point
// into; each is freed once, and a pointer the host did not hand out is refused.
#pragma once

#include <ProGeomitem.h>

#include "PartGeometry.h"

namespace vexhost {

ProGeomitemdata* newCurveItemdata(const CurveGeom& geom, int components);
ProGeomitemdata* newSurfaceItemdata(const SurfaceItem& surface);
ProGeomitemdata* newAxisItemdata(const AxisItem& axis);
ProCurvedata* newCurvedata(const CurveGeom& geom);

// False for a pointer that is not a live record the host handed out.
bool freeItemdata(ProGeomitemdata* data);
bool freeCurvedata(ProCurvedata* data);

}  // namespace vexhost
