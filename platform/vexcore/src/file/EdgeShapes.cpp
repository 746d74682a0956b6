// Sampling of edges into points for their glTF primitive: lines as they are, arcs and circles at
// a fixed angular step or within a chord tolerance, NURBS splines by de Boor evaluation (evenly
// in their parameter, or within the chord tolerance).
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
// Splines on a sheet: each knot span halved at most this often, and this many points at most.
constexpr int kSheetDepth = 12;
constexpr int kMaxSheetSamples = 1 << 16;

void push(std::vector<float>* out, double x, double y, double z) {
  out->push_back(static_cast<float>(x));
  out->push_back(static_cast<float>(y));
  out->push_back(static_cast<float>(z));
}

void push(std::vector<float>* out, const model::Vec3& p) {
  push(out, p.x, p.y, p.z);
}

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

double lengthOf(const model::Vec3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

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

// Several polylines as one primitive of segments over their points, each point stored once.
EdgeShape polylines(const model::Edge& e) {
  EdgeShape shape;
  shape.mode = kModeLines;
  shape.positions = e.polygon;
  shape.runs = e.runs;
  return shape;
}

// A NURBS curve's degree, control points, weights and knots, checked to be usable.
class Nurbs {
 public:
  explicit Nurbs(const model::Edge& e)
      : e_(e),
        p_(e.degree),
        n_(e.controlPoints.size() / 3),
        weighted_(e.weights.size() == n_),
        d_(std::size_t(std::max(p_, 0) + 1) * 4) {}

  bool valid() const {
    return p_ >= 1 && n_ > std::size_t(p_) && e_.knots.size() == n_ + std::size_t(p_) + 1 &&
           (e_.weights.empty() || weighted_) && std::is_sorted(e_.knots.begin(), e_.knots.end()) &&
           e_.knots[std::size_t(p_)] < e_.knots[n_];
  }
  double lo() const { return e_.knots[std::size_t(p_)]; }
  double hi() const { return e_.knots[n_]; }
  // The distinct knots inside the curve's range, from lo() to hi().
  std::vector<double> spans() const {
    std::vector<double> out{lo()};
    for (std::size_t k = std::size_t(p_) + 1; k < n_; ++k)
      if (e_.knots[k] > out.back()) out.push_back(e_.knots[k]);
    out.push_back(hi());
    return out;
  }

  // The point at t by de Boor's algorithm; false when it is not a finite float.
  bool at(double t, model::Vec3* out) {
    const std::size_t p = std::size_t(p_);
    // The knot span k with knots[k] <= t < knots[k + 1], the last span at the end.
    std::size_t k = p;
    while (k + 1 < n_ && e_.knots[k + 1] <= t) ++k;
    for (std::size_t j = 0; j <= p; ++j) {
      const std::size_t c = k - p + j;
      const double w = weighted_ ? e_.weights[c] : 1.0;
      for (std::size_t i = 0; i < 3; ++i) d_[j * 4 + i] = e_.controlPoints[c * 3 + i] * w;
      d_[j * 4 + 3] = w;
    }
    for (std::size_t r = 1; r <= p; ++r) {
      for (std::size_t j = p; j >= r; --j) {
        const std::size_t left = k - p + j;
        const double a0 = e_.knots[left], a1 = e_.knots[left + p + 1 - r];
        const double alpha = a1 > a0 ? (t - a0) / (a1 - a0) : 0.0;
        for (std::size_t c = 0; c < 4; ++c)
          d_[j * 4 + c] = (1 - alpha) * d_[(j - 1) * 4 + c] + alpha * d_[j * 4 + c];
      }
    }
    const double* q = &d_[p * 4];
    *out = {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
    return std::isfinite(out->x) && std::isfinite(out->y) && std::isfinite(out->z) &&
           std::fabs(out->x) <= 3e38 && std::fabs(out->y) <= 3e38 && std::fabs(out->z) <= 3e38;
  }

 private:
  const model::Edge& e_;
  int p_;
  std::size_t n_;
  bool weighted_;
  std::vector<double> d_;
};

double distanceToSegment(const model::Vec3& q, const model::Vec3& a, const model::Vec3& b) {
  const model::Vec3 ab{b.x - a.x, b.y - a.y, b.z - a.z}, aq{q.x - a.x, q.y - a.y, q.z - a.z};
  const double squared = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
  double t = squared > 0 ? (aq.x * ab.x + aq.y * ab.y + aq.z * ab.z) / squared : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const model::Vec3 d{aq.x - ab.x * t, aq.y - ab.y * t, aq.z - ab.z * t};
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The pieces of a knot span for drawing: each halved while a point within it strays more than
// the chord from its chord (at its quarters, so that an S-bend is seen), within a depth.
bool sampleWithin(Nurbs& curve, double t0, const model::Vec3& p0, double t1, const model::Vec3& p1,
                  double chord, int depth, std::vector<float>* out) {
  model::Vec3 quarter[3];
  bool straight = true;
  for (int i = 0; i < 3; ++i) {
    if (!curve.at(t0 + (t1 - t0) * (i + 1) / 4, &quarter[i])) return false;
    straight = straight && distanceToSegment(quarter[i], p0, p1) <= chord;
  }
  if (straight || depth == 0 || out->size() / 3 >= std::size_t(kMaxSheetSamples)) {
    push(out, p1);
    return true;
  }
  const double tm = (t0 + t1) / 2;
  return sampleWithin(curve, t0, p0, tm, quarter[1], chord, depth - 1, out) &&
         sampleWithin(curve, tm, quarter[1], t1, p1, chord, depth - 1, out);
}

EdgeShape spline(const model::Edge& e, const Sampling& sampling) {
  Nurbs curve(e);
  if (!curve.valid()) return polyline(e.controlPoints, false);
  EdgeShape shape;
  shape.mode = kModeLineStrip;
  if (sampling.chord > 0) {
    // Each knot span on its own, finer where the curve bends.
    const std::vector<double> spans = curve.spans();
    model::Vec3 from;
    if (!curve.at(spans[0], &from)) return polyline(e.controlPoints, false);
    push(&shape.positions, from);
    for (std::size_t i = 1; i < spans.size(); ++i) {
      model::Vec3 to;
      if (!curve.at(spans[i], &to) || !sampleWithin(curve, spans[i - 1], from, spans[i], to,
                                                    sampling.chord, kSheetDepth, &shape.positions))
        return polyline(e.controlPoints, false);
      from = to;
    }
    return shape;
  }
  const std::size_t n = e.controlPoints.size() / 3;
  const int samples = std::clamp(int(n) * 8, 16, kMaxSamples);
  for (int i = 0; i <= samples; ++i) {
    const double t =
        i == samples ? curve.hi() : curve.lo() + (curve.hi() - curve.lo()) * i / samples;
    model::Vec3 q;
    if (!curve.at(t, &q)) return polyline(e.controlPoints, false);
    push(&shape.positions, q);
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
      shape = spline(e, sampling);
      break;
    case model::EdgeKind::Polygon:
      shape = e.runs.empty() ? polyline(e.polygon, e.closed) : polylines(e);
      break;
  }
  return shape;
}

std::vector<std::uint32_t> segmentsOfRuns(const std::vector<std::int32_t>& runs) {
  std::vector<std::uint32_t> out;
  std::uint32_t first = 0;
  for (std::int32_t run : runs) {
    const std::uint32_t count = std::uint32_t(std::max(run, 0));
    for (std::uint32_t i = 1; i < count; ++i) out.insert(out.end(), {first + i - 1, first + i});
    first += count;
  }
  return out;
}

}  // namespace vexcore::file
