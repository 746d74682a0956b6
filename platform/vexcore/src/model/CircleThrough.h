// The circle through three points of a circular arc: its centre, radius and in-plane axes, and
// the arc's sweep from the start through the middle to the end.
#pragma once

#include "model/SceneModel.h"

namespace vexcore::model {

struct Circle {
  Vec3 centre;
  double radius = 0.0;
  Vec3 u;  // unit, from the centre towards the start point
  Vec3 v;  // unit, in the plane, a quarter turn on from u in the arc's direction
};

// False when the points are collinear (or coincide): no circle passes through them.
bool circleThrough(const Vec3& start, const Vec3& middle, const Vec3& end, Circle* circle);

// The angle (0 .. 2 pi) of `point` on the circle, measured from u towards v.
double angleOnCircle(const Circle& circle, const Vec3& point);

// The signed sweep from the start through the middle to the end; 2 pi for a full circle.
double sweepOf(const Circle& circle, const Vec3& middle, const Vec3& end, bool fullCircle);

}  // namespace vexcore::model
