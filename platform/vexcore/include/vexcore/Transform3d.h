// Transform3d: rotation (a Matrix3d), translation, uniform scale and three flags; 112 bytes, the
// layout ExportParams carries. A position p maps to scale * (p * rotation) + translation (row
// vectors, as the host's matrices). `a.mult(b)` applies a first, then b.
#pragma once

#include "vexcore/Matrix3d.h"
#include "vexcore/Point3d.h"

class Transform3d {
 public:
  Transform3d();  // the identity, no flags
  // Scale only.
  explicit Transform3d(double scale);
  // The flags are set from the values: rotates (rotation is not the identity), translates
  // (translation is not zero), scales (scale is not 1).
  Transform3d(const Matrix3d& rotation, const Point3d& translation, double scale);
  // The flags as given (callers copy them from another transform).
  Transform3d(const Matrix3d& rotation, const Point3d& translation, double scale, bool rotates,
              bool translates, bool scales);
  // A rotation by `angle` radians about `axis` through the origin, counter-clockwise looking
  // down the axis; a zero axis gives the identity.
  Transform3d(const Point3d& axis, double angle);

  const Matrix3d& getRotation() const { return rotation_; }
  const Point3d& getTranslation() const { return translation_; }
  double getScale() const { return scale_; }
  bool hasRotation() const { return rotates_; }
  bool hasTranslation() const { return translates_; }
  bool hasScale() const { return scales_; }
  void setRotation(const Matrix3d& r);
  void setTranslation(const Point3d& t);
  void setScale(double s);

  // This transform followed by `next`.
  Transform3d mult(const Transform3d& next) const;
  // The inverse: a.mult(a.inverse()) is the identity. A singular transform (scale 0 or a
  // singular rotation matrix) has none: the result is not finite, and every scene call refuses
  // it.
  Transform3d inverse() const;
  // Scales the whole transform in place (scale and translation by k): what came out in one unit
  // comes out in another. Returns *this.
  Transform3d& scale(double k);

  Point3d apply_to_position(const Point3d& p) const;  // scale * (p * R) + t
  Point3d apply_to_vector(const Point3d& v) const;    // scale * (v * R)
  Point3d apply_to_unitvec(const Point3d& v) const;   // v * R, normalised
  double apply_to_scalar(double length) const;        // scale * length

  bool isIdentity(double tolerance = 0.0) const;
  bool isFinite() const;

 private:
  void updateFlags();

  Matrix3d rotation_;
  Point3d translation_;
  double scale_;
  bool rotates_;
  bool translates_;
  bool scales_;
};

static_assert(sizeof(Transform3d) == 112, "Transform3d is 28 32-bit words in ExportParams");
