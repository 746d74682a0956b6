// Scene pieces that parts and assembly levels draw alike: one curve as an edge, and one datum
// plane as a translucent rectangle.
#pragma once

#include <ProSurface.h>
#include <vexcore/Transform3d.h>

class ProECurve;
class VXBody;

// An edge of the curve in `body`: colour, line pattern and geometry scaled by `toMetres` (a
// line from its own data, any other curve in its NURBS form, none when the host gives none).
void addCurveEdge(ProECurve* curve, VXBody* body, const Transform3d& toMetres);

// The plane's rectangle over its part of the outline box, lengths scaled by `s`, then placed
// with `placement` (corners and normals) when one is given.
void addDatumRectangle(VXBody* body, const ProSurfacedata& data, double s,
                       const Transform3d* placement);
