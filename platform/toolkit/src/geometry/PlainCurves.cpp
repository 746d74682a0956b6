// Telling a projected B-spline that is a line or a circular arc, from points sampled along it
// (evenly in its parameter, and at its knots, where a polygon has its corners).
#include "PlainCurves.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexhost {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Of the curve's size: models' B-spline approximations of circles stray up to about 3e-6.
constexpr double kRelativeTolerance = 1e-5;
constexpr int kSamplesPerPole = 8;
constexpr int kFewestSamples = 32;

struct Sample {
  double x, y;
};

double distance(const Sample& a, const Sample& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

std::vector<Sample> samplesOf(const Geom_BSplineCurve& spline, double first, double last) {
  std::vector<double> at;
  const int count = std::max(kFewestSamples, kSamplesPerPole * spline.NbPoles());
  for (int i = 0; i <= count; ++i) at.push_back(first + (last - first) * i / count);
  for (int i = 1; i <= spline.NbKnots(); ++i)
    if (spline.Knot(i) > first && spline.Knot(i) < last) at.push_back(spline.Knot(i));
  std::sort(at.begin(), at.end());
  std::vector<Sample> out;
  out.reserve(at.size());
  for (double t : at) {
    gp_Pnt p = spline.Value(t);
    out.push_back({p.X(), p.Y()});
  }
  return out;
}

// The sample farthest from `from`.
const Sample& farthest(const std::vector<Sample>& samples, const Sample& from) {
  const Sample* best = &samples.front();
  for (const Sample& s : samples)
    if (distance(s, from) > distance(*best, from)) best = &s;
  return *best;
}

// The segment the samples cover, when every one lies within `tolerance` of it.
bool readLine(const std::vector<Sample>& samples, double tolerance, ProjectedCurve* out) {
  // The two samples farthest apart span the segment.
  Sample a = farthest(samples, samples.front());
  Sample b = farthest(samples, a);
  const double length = distance(a, b);
  if (!(length > tolerance)) return false;
  const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
  for (const Sample& s : samples)
    if (std::fabs((s.x - a.x) * uy - (s.y - a.y) * ux) > tolerance) return false;
  // Drawn from the end the curve starts at.
  if (distance(samples.front(), b) < distance(samples.front(), a)) std::swap(a, b);
  out->kind = ProjectedCurve::Kind::Line;
  out->start = {a.x, a.y};
  out->end = {b.x, b.y};
  return true;
}

// The circle through three points; false when they are (nearly) in a line.
bool circleThrough(const Sample& a, const Sample& b, const Sample& c, Sample* centre,
                   double* radius) {
  const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
  const double d = 2 * (bx * cy - by * cx);
  const double scale = (bx * bx + by * by) * (cx * cx + cy * cy);
  if (!(std::fabs(d) * std::fabs(d) > 1e-24 * scale)) return false;
  const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  centre->x = a.x + (cy * b2 - by * c2) / d;
  centre->y = a.y + (bx * c2 - cx * b2) / d;
  *radius = distance(*centre, a);
  return std::isfinite(*radius);
}

// The arc the samples run along, one way round and at most once, when every one lies within
// `tolerance` of its circle.
bool readArc(const std::vector<Sample>& samples, double tolerance, ProjectedCurve* out) {
  const size_t n = samples.size();
  Sample centre{};
  double radius = 0;
  if (!circleThrough(samples.front(), samples[n / 3], samples[2 * n / 3], &centre, &radius))
    return false;
  double turned = 0, previous = std::atan2(samples[0].y - centre.y, samples[0].x - centre.x);
  int way = 0;
  for (const Sample& s : samples) {
    if (std::fabs(distance(s, centre) - radius) > tolerance) return false;
    const double angle = std::atan2(s.y - centre.y, s.x - centre.x);
    double step = angle - previous;
    if (step > kTwoPi / 2) step -= kTwoPi;
    if (step < -kTwoPi / 2) step += kTwoPi;
    previous = angle;
    if (std::fabs(step) * radius <= tolerance) continue;  // samples at one place
    const int sign = step > 0 ? 1 : -1;
    if (way != 0 && sign != way) return false;
    way = sign;
    turned += step;
  }
  const double sweep = std::fabs(turned);
  if (way == 0 || sweep > kTwoPi + tolerance / radius) return false;
  auto angleOf = [&](const Sample& s) {
    double a = std::atan2(s.y - centre.y, s.x - centre.x);
    if (a < 0) a += kTwoPi;
    return (kTwoPi - a) * radius > tolerance ? a : 0.0;  // just below 0 is 0
  };
  out->kind = ProjectedCurve::Kind::Arc;
  out->centre = {centre.x, centre.y};
  out->radius = radius;
  out->full = (kTwoPi - sweep) * radius <= tolerance;
  double a1 = angleOf(samples.front()), a2 = angleOf(samples.back());
  // Arcs run counter-clockwise.
  if (way < 0) std::swap(a1, a2);
  out->angle1 = out->full ? 0 : a1;
  out->angle2 = out->full ? kTwoPi : a2;
  return true;
}

}  // namespace

bool readPlainCurve(const Geom_BSplineCurve& spline, double first, double last,
                    ProjectedCurve* out) {
  if (!(last > first)) return false;
  const std::vector<Sample> samples = samplesOf(spline, first, last);
  double lox = samples[0].x, hix = lox, loy = samples[0].y, hiy = loy;
  for (const Sample& s : samples) {
    lox = std::min(lox, s.x), hix = std::max(hix, s.x);
    loy = std::min(loy, s.y), hiy = std::max(hiy, s.y);
  }
  const double size = std::hypot(hix - lox, hiy - loy);
  if (!(size > 0) || !std::isfinite(size)) return false;
  const double tolerance = kRelativeTolerance * size;
  ProjectedCurve found;
  if (!readLine(samples, tolerance, &found) && !readArc(samples, tolerance, &found)) return false;
  const bool hidden = out->hidden;
  *out = found;
  out->hidden = hidden;
  return true;
}

}  // namespace vexhost
