// The circle through three points, from the perpendicular bisectors in the points' plane.
#include "model/CircleThrough.h"

#include <cmath>

namespace vexcore::model {
namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Worked case: a = (0, 0, 0), b = (2, 0, 0), c = (0, 2, 0) give n = (0, 0, 4) and nn = 16, so the
// centre is (1, 1, 0) and the radius is sqrt 2.
bool circleThrough(const Vec3& a, const Vec3& b, const Vec3& c, Circle* circle) {
  const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double ac[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  const double n[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                       ab[0] * ac[1] - ab[1] * ac[0]};
  const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  const double abab = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  const double acac = ac[0] * ac[0] + ac[1] * ac[1] + ac[2] * ac[2];
  // nn = |ab|^2 |ac|^2 sin^2 of the angle at a, so the test rejects sin below 1e-12 whatever the
  // size of the points; the negated comparison also rejects NaN.
  if (!(nn > 1e-24 * abab * acac) || !std::isfinite(nn)) return false;
  // centre = a + ((|ab|^2 ac - |ac|^2 ab) x n) / (2 |n|^2)
  const double w[3] = {abab * ac[0] - acac * ab[0], abab * ac[1] - acac * ab[1],
                       abab * ac[2] - acac * ab[2]};
  const double cx = (w[1] * n[2] - w[2] * n[1]) / (2 * nn);
  const double cy = (w[2] * n[0] - w[0] * n[2]) / (2 * nn);
  const double cz = (w[0] * n[1] - w[1] * n[0]) / (2 * nn);
  const double radius = std::sqrt(cx * cx + cy * cy + cz * cz);
  if (!(radius > 0) || !std::isfinite(radius)) return false;
  circle->centre = {a.x + cx, a.y + cy, a.z + cz};
  circle->radius = radius;
  // (cx, cy, cz) is the centre minus a, so its negation points from the centre towards a.
  const Vec3 u{-cx / radius, -cy / radius, -cz / radius};  // towards a
  const double len = std::sqrt(nn);
  const double nz[3] = {n[0] / len, n[1] / len, n[2] / len};
  circle->u = u;
  // v = unit n x u; in the case above u = (-1, -1, 0) / sqrt 2 and v = (1, -1, 0) / sqrt 2, which
  // points from the centre towards b.
  circle->v = {nz[1] * u.z - nz[2] * u.y, nz[2] * u.x - nz[0] * u.z, nz[0] * u.y - nz[1] * u.x};
  return true;
}

double angleOnCircle(const Circle& circle, const Vec3& p) {
  const double d[3] = {p.x - circle.centre.x, p.y - circle.centre.y, p.z - circle.centre.z};
  const double t = std::atan2(d[0] * circle.v.x + d[1] * circle.v.y + d[2] * circle.v.z,
                              d[0] * circle.u.x + d[1] * circle.u.y + d[2] * circle.u.z);
  // atan2 returns -pi .. pi; negative angles are moved up by 2 pi.
  return t < 0 ? t + 2 * kPi : t;
}

double sweepOf(const Circle& circle, const Vec3& middle, const Vec3& end, bool fullCircle) {
  if (fullCircle) return 2 * kPi;
  // The end angle on the side of the middle.
  const double mid = angleOnCircle(circle, middle);
  const double last = angleOnCircle(circle, end);
  // Forward to the end when the middle comes first, otherwise backwards: mid 1.0 and last 3.0 give
  // 3.0, mid 4.0 and last 3.0 give 3.0 - 2 pi.
  return mid <= last ? last : last - 2 * kPi;
}

}  // namespace vexcore::model
