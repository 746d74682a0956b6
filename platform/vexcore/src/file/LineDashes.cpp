// Cutting a drawn polyline into dashes by its arc length, across its corners, without slivers.
#include "file/LineDashes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexcore::file {
namespace {

struct Point {
  double x, y, z;
};

Point lerp(const Point& a, const Point& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

void push(std::vector<float>* out, const Point& p) {
  out->push_back(static_cast<float>(p.x));
  out->push_back(static_cast<float>(p.y));
  out->push_back(static_cast<float>(p.z));
}

double distance(const Point& a, const Point& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                   (b.z - a.z) * (b.z - a.z));
}

// The polyline the shape draws, in order (a loop with its first point again at the end), without
// the corners within `sliver` of the corner kept before them (or of its end), or empty for
// shapes that are no single polyline.
std::vector<Point> pathOf(const EdgeShape& shape, double sliver) {
  std::vector<Point> path;
  const std::vector<float>& p = shape.positions;
  const std::size_t count = p.size() / 3;
  if (shape.mode == kModePoints || count < 2) return path;
  if (shape.mode == kModeLines && count != 2) return path;
  for (std::size_t i = 0; i < count; ++i) {
    const Point q{p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};
    if (path.empty() || distance(path.back(), q) >= sliver) path.push_back(q);
  }
  const Point end = shape.mode == kModeLineLoop
                        ? path.front()
                        : Point{p[count * 3 - 3], p[count * 3 - 2], p[count * 3 - 1]};
  if (path.size() > 1 && distance(path.back(), end) < sliver) path.pop_back();
  path.push_back(end);
  return path;
}

// The segments of a drawn line as LINES pairs, appended to `out`.
void appendSegments(const EdgeShape& shape, std::vector<float>* out) {
  const std::vector<float>& p = shape.positions;
  const std::size_t count = p.size() / 3;
  if (shape.mode == kModeLines || count < 2) {
    out->insert(out->end(), p.begin(), p.begin() + std::ptrdiff_t(count / 2 * 6));
    return;
  }
  auto pushAt = [&](std::size_t i) {
    out->insert(out->end(), p.begin() + std::ptrdiff_t(i * 3),
                p.begin() + std::ptrdiff_t(i * 3 + 3));
  };
  for (std::size_t i = 0; i + 1 < count; ++i) {
    pushAt(i);
    pushAt(i + 1);
  }
  if (shape.mode == kModeLineLoop) {
    pushAt(count - 1);
    pushAt(0);
  }
}

// Each polyline of a shape of runs dashed on its own, all in one LINES primitive.
EdgeShape dashedRuns(const EdgeShape& shape, double dash, double gap, double sliver) {
  EdgeShape out;
  out.mode = kModeLines;
  std::size_t first = 0;
  for (std::int32_t run : shape.runs) {
    const std::size_t count = std::size_t(std::max(run, 0));
    if ((first + count) * 3 > shape.positions.size()) break;
    EdgeShape one;
    one.mode = kModeLineStrip;
    one.positions.assign(shape.positions.begin() + std::ptrdiff_t(first * 3),
                         shape.positions.begin() + std::ptrdiff_t((first + count) * 3));
    appendSegments(dashed(one, dash, gap, sliver), &out.positions);
    first += count;
  }
  return out;
}

}  // namespace

EdgeShape dashed(const EdgeShape& shape, double dash, double gap, double sliver) {
  if (!shape.runs.empty()) return dashedRuns(shape, dash, gap, sliver);
  const std::vector<Point> path = pathOf(shape, sliver);
  if (path.size() < 2 || !(dash > 0) || !(gap > 0)) return shape;
  std::vector<double> at(path.size(), 0.0);  // arc length at each point
  for (std::size_t i = 1; i < path.size(); ++i) at[i] = at[i - 1] + distance(path[i - 1], path[i]);
  const double length = at.back();
  if (!(length > 0) || !std::isfinite(length)) return shape;
  // n dashes and n - 1 gaps along an open line, n of each around a loop.
  const bool loop = shape.mode == kModeLineLoop;
  const double period = dash + gap;
  double count = std::round(loop ? length / period : (length + gap) / period);
  count = std::max(count, loop ? 2.0 : 1.0);
  if (count > 1e5) return shape;  // a line too long to cut finely stays whole
  const double stretch = length / (loop ? count * period : count * period - gap);
  const double on = dash * stretch, step = period * stretch;

  EdgeShape out;
  out.mode = kModeLines;
  std::size_t segment = 1;  // the path segment holding the current position
  auto pointAt = [&](double s) {
    while (segment + 1 < path.size() && at[segment] < s) ++segment;
    const double span = at[segment] - at[segment - 1];
    const double t = span > 0 ? (s - at[segment - 1]) / span : 0.0;
    return lerp(path[segment - 1], path[segment], std::clamp(t, 0.0, 1.0));
  };
  const int dashes = static_cast<int>(count);
  std::vector<std::size_t> corners;
  for (int k = 0; k < dashes; ++k) {
    double from = k * step, to = std::min(from + on, length);
    // The corners the dash runs through; one within a sliver of an end takes that end.
    corners.clear();
    for (std::size_t i = segment; i + 1 < path.size() && at[i] < to; ++i)
      if (at[i] > from) corners.push_back(i);
    if (!corners.empty() && at[corners.front()] - from < sliver &&
        to - at[corners.front()] >= sliver) {
      from = at[corners.front()];
      corners.erase(corners.begin());
    }
    if (!corners.empty() && to - at[corners.back()] < sliver &&
        at[corners.back()] - from >= sliver) {
      to = at[corners.back()];
      corners.pop_back();
    }
    push(&out.positions, pointAt(from));
    for (std::size_t i : corners) {
      push(&out.positions, path[i]);
      push(&out.positions, path[i]);
    }
    push(&out.positions, pointAt(to));
  }
  return out;
}

void moveAlongZ(EdgeShape* shape, double dz) {
  for (std::size_t i = 2; i < shape->positions.size(); i += 3)
    shape->positions[i] = static_cast<float>(shape->positions[i] + dz);
}

uint32_t lighterColor(uint32_t color) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t c = (color >> shift) & 0xFFu;
    out |= ((c + 255u + 1u) / 2u) << shift;
  }
  return out;
}

}  // namespace vexcore::file
