// Sampling of edges into points for their glTF primitive: lines as they are, arcs and circles at
// a fixed angular step, NURBS splines by de Boor evaluation.
#include "file/EdgeShapes.h"

#include <algorithm>
#include <cmath>

namespace vexcore::file {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = kPi / 32;  // angular step of sampled arcs
constexpr int kMaxSamples = 1024;

void push(std::vector<float>* out, double x, double y, double z) {
  out->push_back(static_cast<float>(x));
  out->push_back(static_cast<float>(y));
  out->push_back(static_cast<float>(z));
}

void push(std::vector<float>* out, const model::Vec3& p) { push(out, p.x, p.y, p.z); }

int samplesFor(double angle) {
  return std::clamp(static_cast<int>(std::ceil(std::fabs(angle) / kStep)), 1, kMaxSamples);
}

// Circle through three points: centre and the in-plane axes, or false when they are collinear.
bool circleThrough(const model::Vec3& a, const model::Vec3& b, const model::Vec3& c,
                   model::Vec3* centre, double* radius, model::Vec3* u, model::Vec3* v) {
  const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  const double ac[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
  const double n[3] = {ab[1] * ac[2] - ab[2] * ac[1], ab[2] * ac[0] - ab[0] * ac[2],
                       ab[0] * ac[1] - ab[1] * ac[0]};
  const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  const double abab = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
  const double acac = ac[0] * ac[0] + ac[1] * ac[1] + ac[2] * ac[2];
  if (!(nn > 1e-24 * abab * acac) || !std::isfinite(nn)) return false;
  // centre = a + ((|ab|^2 ac - |ac|^2 ab) x n) / (2 |n|^2)
  const double w[3] = {abab * ac[0] - acac * ab[0], abab * ac[1] - acac * ab[1],
                       abab * ac[2] - acac * ab[2]};
  const double cx = (w[1] * n[2] - w[2] * n[1]) / (2 * nn);
  const double cy = (w[2] * n[0] - w[0] * n[2]) / (2 * nn);
  const double cz = (w[0] * n[1] - w[1] * n[0]) / (2 * nn);
  *centre = {a.x + cx, a.y + cy, a.z + cz};
  *radius = std::sqrt(cx * cx + cy * cy + cz * cz);
  if (!(*radius > 0)) return false;
  *u = {-cx / *radius, -cy / *radius, -cz / *radius};  // towards a
  const double len = std::sqrt(nn);
  const double nz[3] = {n[0] / len, n[1] / len, n[2] / len};
  *v = {nz[1] * u->z - nz[2] * u->y, nz[2] * u->x - nz[0] * u->z, nz[0] * u->y - nz[1] * u->x};
  return true;
}

EdgeShape circularArc(const model::Edge& e) {
  EdgeShape shape;
  model::Vec3 centre, u, v;
  double radius = 0;
  if (e.points.size() < 3 || !circleThrough(e.points[0], e.points[1], e.points[2], &centre,
                                            &radius, &u, &v)) {
    shape.mode = e.points.size() >= 2 ? kModeLineStrip : kModePoints;
    for (const auto& p : e.points) push(&shape.positions, p);
    return shape;
  }
  auto angleOf = [&](const model::Vec3& p) {
    const double d[3] = {p.x - centre.x, p.y - centre.y, p.z - centre.z};
    double t = std::atan2(d[0] * v.x + d[1] * v.y + d[2] * v.z,
                          d[0] * u.x + d[1] * u.y + d[2] * u.z);
    return t < 0 ? t + 2 * kPi : t;
  };
  double sweep = 2 * kPi;
  if (!e.fullCircle) {
    // From the start through the middle to the end: the end angle on the side of the middle.
    const double mid = angleOf(e.points[1]);
    const double end = angleOf(e.points[2]);
    sweep = mid <= end ? end : end - 2 * kPi;
  }
  const int n = samplesFor(sweep);
  const int last = e.fullCircle ? n - 1 : n;
  shape.mode = e.fullCircle ? kModeLineLoop : kModeLineStrip;
  for (int i = 0; i <= last; ++i) {
    const double t = sweep * i / n;
    const double c = std::cos(t) * radius, s = std::sin(t) * radius;
    push(&shape.positions, centre.x + u.x * c + v.x * s, centre.y + u.y * c + v.y * s,
         centre.z + u.z * c + v.z * s);
  }
  return shape;
}

EdgeShape arc(const model::Edge& e) {
  EdgeShape shape;
  shape.mode = kModeLineStrip;
  const double sweep = double(e.endAngle) - double(e.startAngle);
  const int n = samplesFor(sweep);
  for (int i = 0; i <= n; ++i) {
    const double t = double(e.startAngle) + sweep * i / n;
    const double c = std::cos(t), s = std::sin(t);
    push(&shape.positions, e.centre.x + e.axis1.x * c + e.axis2.x * s,
         e.centre.y + e.axis1.y * c + e.axis2.y * s, e.centre.z + e.axis1.z * c + e.axis2.z * s);
  }
  return shape;
}

EdgeShape polyline(const std::vector<float>& points, bool closed) {
  EdgeShape shape;
  const std::size_t count = points.size() / 3;
  shape.positions.assign(points.begin(), points.begin() + std::ptrdiff_t(count * 3));
  shape.mode = count < 2 ? kModePoints : closed && count >= 3 ? kModeLineLoop : kModeLineStrip;
  return shape;
}

EdgeShape spline(const model::Edge& e) {
  const int p = e.degree;
  const std::size_t n = e.controlPoints.size() / 3;
  const bool weighted = e.weights.size() == n;
  const bool valid = p >= 1 && n > std::size_t(p) && e.knots.size() == n + std::size_t(p) + 1 &&
                     (e.weights.empty() || weighted) &&
                     std::is_sorted(e.knots.begin(), e.knots.end()) &&
                     e.knots[std::size_t(p)] < e.knots[n];
  if (!valid) return polyline(e.controlPoints, false);
  const double lo = e.knots[std::size_t(p)], hi = e.knots[n];
  const int samples = std::clamp(int(n) * 8, 16, kMaxSamples);
  EdgeShape shape;
  shape.mode = kModeLineStrip;
  std::vector<double> d(std::size_t(p + 1) * 4);
  for (int i = 0; i <= samples; ++i) {
    const double t = i == samples ? hi : lo + (hi - lo) * i / samples;
    // The knot span k with knots[k] <= t < knots[k + 1], the last span at the end.
    std::size_t k = std::size_t(p);
    while (k + 1 < n && e.knots[k + 1] <= t) ++k;
    for (int j = 0; j <= p; ++j) {
      const std::size_t c = k - std::size_t(p) + std::size_t(j);
      const double w = weighted ? e.weights[c] : 1.0;
      d[std::size_t(j) * 4 + 0] = e.controlPoints[c * 3 + 0] * w;
      d[std::size_t(j) * 4 + 1] = e.controlPoints[c * 3 + 1] * w;
      d[std::size_t(j) * 4 + 2] = e.controlPoints[c * 3 + 2] * w;
      d[std::size_t(j) * 4 + 3] = w;
    }
    for (int r = 1; r <= p; ++r) {
      for (int j = p; j >= r; --j) {
        const std::size_t left = k - std::size_t(p) + std::size_t(j);
        const double a0 = e.knots[left], a1 = e.knots[left + std::size_t(p) + 1 - std::size_t(r)];
        const double alpha = a1 > a0 ? (t - a0) / (a1 - a0) : 0.0;
        for (int c = 0; c < 4; ++c) {
          d[std::size_t(j) * 4 + std::size_t(c)] =
              (1 - alpha) * d[std::size_t(j - 1) * 4 + std::size_t(c)] +
              alpha * d[std::size_t(j) * 4 + std::size_t(c)];
        }
      }
    }
    const double* q = &d[std::size_t(p) * 4];
    const double x = q[0] / q[3], y = q[1] / q[3], z = q[2] / q[3];
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) ||
        std::fabs(x) > 3e38 || std::fabs(y) > 3e38 || std::fabs(z) > 3e38) {
      return polyline(e.controlPoints, false);
    }
    push(&shape.positions, x, y, z);
  }
  return shape;
}

}  // namespace

EdgeShape shapeOfEdge(const model::Edge& e) {
  EdgeShape shape;
  switch (e.kind) {
    case model::EdgeKind::None:
      break;
    case model::EdgeKind::Point:
      if (!e.points.empty()) push(&shape.positions, e.points[0]);
      break;
    case model::EdgeKind::Line:
      shape.mode = e.points.size() >= 2 ? kModeLines : kModePoints;
      for (std::size_t i = 0; i < std::min<std::size_t>(e.points.size(), 2); ++i) {
        push(&shape.positions, e.points[i]);
      }
      break;
    case model::EdgeKind::Arc:
      shape = arc(e);
      break;
    case model::EdgeKind::CircularArc:
      shape = circularArc(e);
      break;
    case model::EdgeKind::Spline:
      shape = spline(e);
      break;
    case model::EdgeKind::Polygon:
      shape = polyline(e.polygon, e.closed);
      break;
  }
  return shape;
}

}  // namespace vexcore::file
