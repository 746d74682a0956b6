// Sampling of edges into points for their glTF primitive: lines as they are, arcs and circles at
// a fixed angular step or within a chord tolerance, NURBS splines by de Boor evaluation.
#include "file/EdgeShapes.h"

#include <algorithm>
#include <cmath>

#include "model/CircleThrough.h"

namespace vexcore::file {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kStep = kPi / 32;  // angular step of sampled arcs
constexpr int kMaxSamples = 1024;
constexpr int kMinCircleSamples = 16;  // points of a full circle at least, however small

void push(std::vector<float>* out, double x, double y, double z) {
  out->push_back(static_cast<float>(x));
  out->push_back(static_cast<float>(y));
  out->push_back(static_cast<float>(z));
}

void push(std::vector<float>* out, const model::Vec3& p) { push(out, p.x, p.y, p.z); }

int samplesFor(double angle) {
  return std::clamp(static_cast<int>(std::ceil(std::fabs(angle) / kStep)), 1, kMaxSamples);
}

// The number of chords for `sweep` radians of a curve of (at most) `radius`.
int samplesFor(double sweep, double radius, const Sampling& sampling) {
  if (!(sampling.chord > 0)) return samplesFor(sweep);
  const double turn = std::fabs(sweep) / (2 * kPi);
  int floor = static_cast<int>(std::ceil(turn * kMinCircleSamples - 1e-9));
  int n = 1;
  if (radius > sampling.chord) {
    // A chord over the angle a strays radius * (1 - cos(a / 2)) from its arc.
    const double step = 2 * std::acos(1 - sampling.chord / radius);
    n = static_cast<int>(std::ceil(std::fabs(sweep) / step - 1e-9));
  }
  return std::clamp(std::max(n, floor), 1, kMaxSamples);
}

EdgeShape circularArc(const model::Edge& e, const Sampling& sampling) {
  EdgeShape shape;
  model::Circle circle;
  if (e.points.size() < 3 ||
      !model::circleThrough(e.points[0], e.points[1], e.points[2], &circle)) {
    shape.mode = e.points.size() >= 2 ? kModeLineStrip : kModePoints;
    for (const auto& p : e.points) push(&shape.positions, p);
    return shape;
  }
  const model::Vec3 &centre = circle.centre, &u = circle.u, &v = circle.v;
  const double radius = circle.radius;
  const double sweep = model::sweepOf(circle, e.points[1], e.points[2], e.fullCircle);
  const int n = samplesFor(sweep, radius, sampling);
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

double lengthOf(const model::Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

EdgeShape arc(const model::Edge& e, const Sampling& sampling) {
  EdgeShape shape;
  shape.mode = kModeLineStrip;
  const double sweep = double(e.endAngle) - double(e.startAngle);
  // The chord error of an ellipse is at most that of a circle of its axes' combined length.
  const int n = samplesFor(sweep, std::hypot(lengthOf(e.axis1), lengthOf(e.axis2)), sampling);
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

EdgeShape shapeOfEdge(const model::Edge& e, const Sampling& sampling) {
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
      shape = arc(e, sampling);
      break;
    case model::EdgeKind::CircularArc:
      shape = circularArc(e, sampling);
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
