// Lines and circular arcs among the B-spline edges of a hidden-line result: the kernel hands a
// circle of a B-spline model, and a circle seen edge-on, back as a B-spline (the latter as a
// polygon of 15 points); a drawing shows them as the line or arc they are.
#pragma once

#include <Geom_BSplineCurve.hxx>

#include "Projection.h"

namespace vexhost {

// Fills `out` (kind, ends, centre, radius, angles, full; `hidden` untouched) when the spline (in
// the view plane, z = 0) between `first` and `last` lies within 1e-5 of its own size of one
// straight segment, or of one arc of a circle run one way round at most once. A curve that turns
// back along a line becomes the segment it covers. False, `out` untouched, otherwise.
bool readPlainCurve(const Geom_BSplineCurve& spline, double first, double last,
                    ProjectedCurve* out);

}  // namespace vexhost
