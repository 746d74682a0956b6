// Cutting triangles (Sutherland-Hodgman, one side at a time) and line segments at the four
// sides of a view's clip rectangle. Vertices inside are kept and shared as they were; cut
// points are new vertices with interpolated normals and texture coordinates.
#include "file/ViewClip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vexcore::file {
namespace {

// One value per side of the rectangle; clipPlanesFor fills them as sheet x above its lower bound,
// x below its upper bound, y above its lower bound and y below its upper bound, and every loop
// over sides runs in that order.
constexpr int kSides = 4;

// A vertex on its way through the cut: its data (position, normal, texture coordinates), its
// value for each side (inside when >= 0), and its index in the face when it is an original.
struct Corner {
  // Slots 0-2 hold the position, 3-5 the normal and 6-7 the texture coordinates; a face without
  // normals or coordinates leaves those slots at zero.
  std::array<double, 8> data{};
  // Side values are linear in the position, so interpolating them with the same t as the data
  // gives the cut point's own side values without evaluating the planes again.
  std::array<double, kSides> side{};
  // Stays -1 for a cut point, which tells emit to append it as a new vertex instead of looking it
  // up in kept.
  int original = -1;
};

// Linear interpolation of every data and side component, e.g. t = 0.25 from 0 to 4 gives 1; the
// result's original stays -1.
Corner between(const Corner& a, const Corner& b, double t) {
  Corner c;
  for (std::size_t k = 0; k < c.data.size(); ++k) c.data[k] = a.data[k] + (b.data[k] - a.data[k]) * t;
  for (std::size_t k = 0; k < c.side.size(); ++k) c.side[k] = a.side[k] + (b.side[k] - a.side[k]) * t;
  return c;
}

// The plane's value at the point, not a distance: the normal carries the view's scale and is not
// unit length, so only the sign and ratios of values are used.
double sideValue(const ClipPlanes& clip, int k, double x, double y, double z) {
  const auto& p = clip.planes[std::size_t(k)];
  return p[0] * x + p[1] * y + p[2] * z + p[3];
}

// The polygon cut by one side; a corner exactly on the side stays, and no cut point repeats it.
std::vector<Corner> cutBy(const std::vector<Corner>& polygon, int k) {
  std::vector<Corner> out;
  // Walks every edge a to b, including the closing edge from the last corner back to the first.
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Corner& a = polygon[i];
    const Corner& b = polygon[(i + 1) % polygon.size()];
    const double fa = a.side[std::size_t(k)], fb = b.side[std::size_t(k)];
    if (fa >= 0) out.push_back(a);
    // Only a strict change of sign makes a cut point; a corner with value exactly 0 was already
    // kept above and gets no second copy.
    if ((fa > 0 && fb < 0) || (fa < 0 && fb > 0)) {
      // t is where the value reaches zero: fa = 2 and fb = -6 give t = 2 / 8 = 0.25; the strict
      // signs keep fa - fb away from zero.
      Corner c = between(a, b, fa / (fa - fb));
      c.side[std::size_t(k)] = 0;
      out.push_back(c);
    }
  }
  return out;
}

// Narrows each double to float and appends it.
void push(std::vector<float>* out, const double* values, int count) {
  for (int i = 0; i < count; ++i) out->push_back(static_cast<float>(values[i]));
}

}  // namespace

// Worked case: identity rotation, scale 2, translation x 1 and a rectangle from x 3 to 5 give
// plane 0 = (2, 0, 0, -2), inside for p.x >= 1 (sheet x 3), and plane 1 = (-2, 0, 0, 4), inside
// for p.x <= 2 (sheet x 5).
ClipPlanes clipPlanesFor(const model::ClipRectangle& rect, const model::Transform& t) {
  // On the sheet x = s * (p . column 0 of the rotation) + tx, and y likewise with column 1.
  const double s = t.scale;
  // The rotation is row-major, so its column 0 is elements 0, 3 and 6 and column 1 is elements 1,
  // 4 and 7.
  const std::array<double, 3> ax{s * t.rotation[0], s * t.rotation[3], s * t.rotation[6]};
  const std::array<double, 3> ay{s * t.rotation[1], s * t.rotation[4], s * t.rotation[7]};
  // Sorting the bounds lets the rectangle's corners come in either order.
  const double x1 = std::min(rect.x1, rect.x2), x2 = std::max(rect.x1, rect.x2);
  const double y1 = std::min(rect.y1, rect.y2), y2 = std::max(rect.y1, rect.y2);
  ClipPlanes clip;
  // Each plane is the sheet coordinate minus the lower bound, or the upper bound minus the sheet
  // coordinate, so it is non-negative inside.
  clip.planes[0] = {ax[0], ax[1], ax[2], t.translation.x - x1};
  clip.planes[1] = {-ax[0], -ax[1], -ax[2], x2 - t.translation.x};
  clip.planes[2] = {ay[0], ay[1], ay[2], t.translation.y - y1};
  clip.planes[3] = {-ay[0], -ay[1], -ay[2], y2 - t.translation.y};
  return clip;
}

model::Face clipFace(const model::Face& face, const ClipPlanes& clip) {
  const std::size_t vertices = face.vertexCount();
  // Normals and texture coordinates are carried only when there is exactly one set per vertex;
  // otherwise the result has none; the vertices > 0 test stops an empty face from passing the size
  // check.
  const bool normals = face.normals.size() == vertices * 3 && vertices > 0;
  const bool uv = face.uv.size() == vertices * 2 && vertices > 0;
  // Side values are computed once per vertex here and shared by every triangle that uses the
  // vertex.
  std::vector<Corner> corners(vertices);
  for (std::size_t i = 0; i < vertices; ++i) {
    Corner& c = corners[i];
    c.original = int(i);
    for (int k = 0; k < 3; ++k) c.data[std::size_t(k)] = face.positions[i * 3 + std::size_t(k)];
    if (normals)
      for (int k = 0; k < 3; ++k) c.data[3 + std::size_t(k)] = face.normals[i * 3 + std::size_t(k)];
    if (uv)
      for (int k = 0; k < 2; ++k) c.data[6 + std::size_t(k)] = face.uv[i * 2 + std::size_t(k)];
    for (int k = 0; k < kSides; ++k)
      c.side[std::size_t(k)] = sideValue(clip, k, c.data[0], c.data[1], c.data[2]);
  }
  // A corner on a side (value 0) counts as inside.
  auto inside = [](const Corner& c) {
    return std::all_of(c.side.begin(), c.side.end(), [](double f) { return f >= 0; });
  };

  // Copying the face and then clearing its geometry keeps the name, appearance and texture
  // settings in the result.
  model::Face out = face;
  out.positions.clear();
  out.normals.clear();
  out.uv.clear();
  out.indices.clear();
  // Lets triangles that share an original vertex keep sharing it in the result.
  std::vector<int> kept(vertices, -1);  // original vertex -> its index in the cut face
  // Returns the output index of the corner; an original is appended once, but cut points are
  // always appended, so two triangles cut along a shared edge get separate copies of the cut
  // point.
  auto emit = [&](const Corner& c) {
    if (c.original >= 0 && kept[std::size_t(c.original)] >= 0) {
      return uint32_t(kept[std::size_t(c.original)]);
    }
    const uint32_t index = uint32_t(out.positions.size() / 3);
    push(&out.positions, c.data.data(), 3);
    if (normals) {
      std::array<double, 3> n{c.data[3], c.data[4], c.data[5]};
      // Interpolated normals come out shorter than unit length and are rescaled; a zero-length
      // normal, such as the midpoint between opposite normals, is written as it is.
      const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (length > 0)
        for (double& v : n) v /= length;
      push(&out.normals, n.data(), 3);
    }
    if (uv) push(&out.uv, c.data.data() + 6, 2);
    if (c.original >= 0) kept[std::size_t(c.original)] = int(index);
    return index;
  };

  // With no indices, each vertex inside all four sides is kept, in its original order.
  if (face.indices.empty()) {  // a face of points
    for (const Corner& c : corners)
      if (inside(c)) emit(c);
    return out;
  }
  // A trailing group of fewer than three indices is ignored.
  for (std::size_t t = 0; t + 2 < face.indices.size(); t += 3) {
    std::vector<Corner> polygon{corners[face.indices[t]], corners[face.indices[t + 1]],
                                corners[face.indices[t + 2]]};
    // whole means no corner lies outside any side; gone means all three corners lie outside one
    // side, so the triangle is dropped uncut; corners outside different sides still go through
    // cutting.
    bool whole = true, gone = false;
    for (int k = 0; k < kSides; ++k) {
      int outside = 0;
      for (const Corner& c : polygon) outside += c.side[std::size_t(k)] < 0 ? 1 : 0;
      whole = whole && outside == 0;
      gone = gone || outside == 3;
    }
    if (gone) continue;
    // Whole triangles skip cutting; cutting stops as soon as fewer than three corners remain.
    for (int k = 0; k < kSides && !whole && polygon.size() >= 3; ++k) polygon = cutBy(polygon, k);
    if (polygon.size() < 3) continue;
    // The cut of a triangle is convex: a fan from its first corner.
    const uint32_t first = emit(polygon[0]);
    uint32_t previous = emit(polygon[1]);
    for (std::size_t i = 2; i < polygon.size(); ++i) {
      const uint32_t next = emit(polygon[i]);
      out.indices.insert(out.indices.end(), {first, previous, next});
      previous = next;
    }
  }
  return out;
}

EdgeShape clipShape(const EdgeShape& shape, const ClipPlanes& clip) {
  const std::vector<float>& p = shape.positions;
  const std::size_t count = p.size() / 3;
  auto valueAt = [&](std::size_t i, int k) {
    return sideValue(clip, k, p[i * 3], p[i * 3 + 1], p[i * 3 + 2]);
  };
  EdgeShape out;
  // Every mode other than points is written as separate segments, so it becomes lines.
  out.mode = shape.mode == kModePoints ? kModePoints : kModeLines;
  // Fewer than two points form no segment, so the shape is treated as points.
  if (shape.mode == kModePoints || count < 2) {
    out.mode = kModePoints;
    for (std::size_t i = 0; i < count; ++i) {
      bool in = true;
      for (int k = 0; k < kSides; ++k) in = in && valueAt(i, k) >= 0;
      if (in) out.positions.insert(out.positions.end(), p.begin() + std::ptrdiff_t(i * 3),
                                   p.begin() + std::ptrdiff_t(i * 3 + 3));
    }
    return out;
  }
  bool allInside = true;
  for (std::size_t i = 0; i < count && allInside; ++i)
    for (int k = 0; k < kSides; ++k) allInside = allInside && valueAt(i, k) >= 0;
  // When every point is inside, the shape is returned unchanged, keeping its mode and runs.
  if (allInside) return shape;
  std::vector<std::pair<std::size_t, std::size_t>> segments;
  if (!shape.runs.empty()) {
    const std::vector<std::uint32_t> pairs = segmentsOfRuns(shape.runs);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
      if (pairs[i + 1] < count) segments.push_back({pairs[i], pairs[i + 1]});
  } else if (shape.mode == kModeLines) {
    // Plain lines pair points 0-1, 2-3 and so on; an odd last point is left out.
    for (std::size_t i = 0; i + 1 < count; i += 2) segments.push_back({i, i + 1});
  } else {
    // Any other mode joins each point to the next; a loop also joins the last point back to the
    // first.
    for (std::size_t i = 0; i + 1 < count; ++i) segments.push_back({i, i + 1});
    if (shape.mode == kModeLineLoop) segments.push_back({count - 1, 0});
  }
  // [from, to] is the part of the segment inside every side so far: entering a side raises from,
  // leaving it lowers to; fa = -1 and fb = 3 give from = 0.25.
  for (auto [a, b] : segments) {
    double from = 0, to = 1;
    for (int k = 0; k < kSides && from <= to; ++k) {
      const double fa = valueAt(a, k), fb = valueAt(b, k);
      // Setting from above to ends the loop and drops the segment.
      if (fa < 0 && fb < 0) from = 2;  // wholly outside this side
      else if (fa < 0) from = std::max(from, fa / (fa - fb));
      else if (fb < 0) to = std::min(to, fa / (fa - fb));
    }
    // A segment reduced to one point (from == to) is dropped as well.
    if (!(from < to)) continue;
    // Each kept segment is appended as two points, at from and at to.
    for (double t : {from, to}) {
      for (int k = 0; k < 3; ++k) {
        const double x = p[a * 3 + std::size_t(k)], y = p[b * 3 + std::size_t(k)];
        out.positions.push_back(static_cast<float>(x + (y - x) * t));
      }
    }
  }
  return out;
}

}  // namespace vexcore::file
