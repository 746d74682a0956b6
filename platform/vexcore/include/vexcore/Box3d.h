// Box3d: a box given by two corners, kept in the order given (a view's outline on its sheet).
#pragma once

#include "vexcore/Point3d.h"

class Box3d {
 public:
  Box3d() = default;
  Box3d(const Point3d& corner1, const Point3d& corner2) : c1_(corner1), c2_(corner2) {}

  const Point3d& getCorner1() const { return c1_; }
  const Point3d& getCorner2() const { return c2_; }
  Point3d getMin() const;
  Point3d getMax() const;
  bool isFinite() const { return c1_.isFinite() && c2_.isFinite(); }

 private:
  Point3d c1_;
  Point3d c2_;
};
