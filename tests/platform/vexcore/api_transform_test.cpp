// Value-type algebra of the scene library: Transform3d composition order, inverse, the apply
// functions with scale, unit scaling, and the Matrix3d / Point3d operations the scene code uses.
#include <gtest/gtest.h>

#include <cmath>

#include "vexcore/Matrix3d.h"
#include "vexcore/Point3d.h"
#include "vexcore/Transform3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void expectNear(const Point3d& a, const Point3d& b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A placement as the host gives it: a rotation about z, a translation and a scale.
Transform3d placement(double angle, const Point3d& t, double scale) {
  Transform3d r(Point3d(0, 0, 1), angle);
  return Transform3d(r.getRotation(), t, scale);
}

TEST(Transform3dLayout, IsTwentyEightWords) {
  EXPECT_EQ(sizeof(Transform3d), 112u);
  EXPECT_EQ(sizeof(Transform3d), 28 * sizeof(int32_t));
}

TEST(Transform3d, RotationAboutZIsCounterClockwiseForRowVectors) {
  Transform3d r(Point3d(0, 0, 1), kPi / 2);
  expectNear(r.apply_to_position({1, 0, 0}), {0, 1, 0});
  expectNear(r.apply_to_position({0, 1, 0}), {-1, 0, 0});
}

TEST(Transform3d, MultAppliesTheObjectFirstThenTheArgument) {
  Transform3d a = placement(kPi / 2, {10, 0, 0}, 1.0);  // rotate, then move along x
  Transform3d b = placement(0.0, {0, 5, 0}, 2.0);       // scale 2, then move along y
  Point3d p(1, 2, 3);
  Point3d expected = b.apply_to_position(a.apply_to_position(p));
  expectNear(a.mult(b).apply_to_position(p), expected);
  // The other order is a different transform.
  Point3d other = a.apply_to_position(b.apply_to_position(p));
  EXPECT_GT((a.mult(b).apply_to_position(p) - other).norm(), 1.0);
  EXPECT_NEAR(a.mult(b).getScale(), 2.0, 0);
}

TEST(Transform3d, InverseRoundTripsPositionsWithScaleAndNonOrthogonalMatrix) {
  // A texture-like matrix: a flip and a non-uniform scale, as the texture transforms have.
  Transform3d t(Matrix3d(-1, 0, 0, 0, 0.5, 0, 0, 0, 1), {0.25, -3, 7}, 3.0);
  Transform3d inv = t.inverse();
  ASSERT_TRUE(inv.isFinite());
  for (const Point3d& p : {Point3d(1, 2, 3), Point3d(-4, 0.5, 9)}) {
    expectNear(inv.apply_to_position(t.apply_to_position(p)), p, 1e-12);
    expectNear(t.apply_to_position(inv.apply_to_position(p)), p, 1e-12);
  }
  EXPECT_TRUE(t.mult(inv).isIdentity(1e-12));
  EXPECT_TRUE(inv.mult(t).isIdentity(1e-12));
}

TEST(Transform3d, ExplodeFrameMovesTheAssembledPlacementOntoTheExplodedOne) {
  // The explode frame D = inverse(A).mult(E): applied after A it gives E.
  Transform3d a = placement(0.3, {1, 2, 3}, 1.0);
  Transform3d e = placement(0.3, {1, 2, 13}, 1.0);
  Transform3d d = a.inverse().mult(e);
  Point3d p(0.5, -0.5, 2);
  expectNear(a.mult(d).apply_to_position(p), e.apply_to_position(p), 1e-12);
}

TEST(Transform3d, SingularTransformHasNoFiniteInverse) {
  EXPECT_FALSE(Transform3d(0.0).inverse().isFinite());
  Transform3d flat(Matrix3d(1, 0, 0, 0, 1, 0, 0, 0, 0), {}, 1.0);
  EXPECT_FALSE(flat.inverse().isFinite());
}

TEST(Transform3d, ApplyFunctionsTreatScaleAsTheirKindNeeds) {
  Transform3d t = placement(kPi / 2, {10, 20, 30}, 2.0);
  expectNear(t.apply_to_position({1, 0, 0}), {10, 22, 30});
  expectNear(t.apply_to_vector({1, 0, 0}), {0, 2, 0});       // scaled, not moved
  expectNear(t.apply_to_unitvec({3, 0, 0}), {0, 1, 0});      // a direction: unit length
  EXPECT_DOUBLE_EQ(t.apply_to_scalar(1.5), 3.0);
}

TEST(Transform3d, ScaleChangesUnitsOfTranslationToo) {
  // A sheet transform in inches scaled to metres: positions come out in metres.
  Transform3d t(Matrix3d(), {10, 20, 0}, 1.0);
  Point3d inches = t.apply_to_position({1, 1, 0});
  t.scale(0.0254);
  expectNear(t.apply_to_position({1, 1, 0}), inches * 0.0254, 1e-15);
  EXPECT_DOUBLE_EQ(Transform3d().scale(0.5).getScale(), 0.5);
}

TEST(Transform3d, FlagsFollowTheValuesOrAreKeptAsGiven) {
  Transform3d id;
  EXPECT_FALSE(id.hasRotation() || id.hasTranslation() || id.hasScale());
  Transform3d t = placement(0.1, {0, 0, 1}, 2.0);
  EXPECT_TRUE(t.hasRotation() && t.hasTranslation() && t.hasScale());
  Transform3d copy(Matrix3d(), t.getTranslation(), t.getScale(), true, false, true);
  EXPECT_TRUE(copy.hasRotation());
  EXPECT_FALSE(copy.hasTranslation());
}

TEST(Matrix3d, DefaultIsIdentityAndNormalizeRemovesUniformScale) {
  EXPECT_TRUE(Matrix3d().isIdentity());
  Matrix3d r = Transform3d(Point3d(1, 1, 0), 0.7).getRotation();
  Matrix3d scaled = r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) scaled(i, j) *= 2.0;
  EXPECT_NEAR(std::cbrt(scaled.determinant()), 2.0, 1e-12);
  scaled.normalize();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(scaled(i, j), r(i, j), 1e-12);
}

TEST(Matrix3d, MultOfPointRotatesLikeTheTransform) {
  Transform3d t = placement(0.4, {1, 2, 3}, 1.0);
  Point3d c(5, 6, 7);
  expectNear(t.getRotation().mult(c) + t.getTranslation(), t.apply_to_position(c));
}

TEST(Point3d, ProductsNormAndNormalize) {
  Point3d w(0, 0, 1), u(1, 0, 0);
  expectNear(w * u, {0, 1, 0});  // two points: the cross product, w first
  expectNear(2.0 * u, {2, 0, 0});
  EXPECT_DOUBLE_EQ(Point3d(3, 4, 0).dot({1, 1, 0}), 7.0);
  EXPECT_DOUBLE_EQ(Point3d(3, 4, 0).norm(), 5.0);
  expectNear(Point3d(0, 3, 4).normalize(), {0, 0.6, 0.8});
  Point3d zero;
  expectNear(zero.normalize(), {0, 0, 0});  // left alone, no NaN
}

}  // namespace
