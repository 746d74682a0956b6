// Reading a published drawing's views and 2D edges (vexdump's JSON).
#include "DrawingEdges.h"

#include <gtest/gtest.h>

#include <cmath>

namespace e2e {

using nlohmann::json;

// Scans `list` in order and returns the first item whose "name" equals `name`. When nothing
// matches, it records a non-fatal gtest failure and returns a reference to a null value, so the
// test keeps running.
const json& findNamed(const json& list, const std::string& name) {
  for (const json& item : list)
    if (item["name"] == name) return item;
  // Static, so the null value still exists after the function returns and the reference handed
  // back stays valid.
  static const json none;
  ADD_FAILURE() << "nothing named " << name;
  return none;
}

// The sheet's "bodies" holds indices into the scene's "bodies". The edges of each listed body are
// copied out in the sheet's order, so bodies [2, 0] give body 2's edges and then body 0's.
std::vector<json> sheetEdges(const json& scene, const json& sheet) {
  std::vector<json> edges;
  for (int body : sheet["bodies"])
    for (const json& e : scene["bodies"][size_t(body)]["edges"]) edges.push_back(e);
  return edges;
}

// Only the first two coordinates are compared, each strictly within kSheetTolerance. Any third
// coordinate is ignored.
bool near(const json& point, double x, double y) {
  return std::fabs(point[0].get<double>() - x) < kSheetTolerance &&
         std::fabs(point[1].get<double>() - y) < kSheetTolerance;
}

bool hasLine(const std::vector<json>& edges, std::array<double, 2> a, std::array<double, 2> b,
             int pattern) {
  for (const json& e : edges) {
    // Only edges of exactly two points with the same pattern can match. Either point order is
    // accepted, so a=(0,0), b=(0.1,0) matches the points [[0.1,0],[0,0]].
    if (e["points"].size() != 2 || e["pattern"] != pattern) continue;
    const json& p = e["points"][0];
    const json& q = e["points"][1];
    if ((near(p, a[0], a[1]) && near(q, b[0], b[1])) ||
        (near(p, b[0], b[1]) && near(q, a[0], a[1])))
      return true;
  }
  return false;
}

bool hasCircle(const std::vector<json>& edges, double x, double y, double r) {
  for (const json& e : edges) {
    // A circle counts only when its edge is a full circle given by three points. Each point's
    // distance from (x, y) must differ from r by less than the tolerance.
    if (!e["fullCircle"].get<bool>() || e["points"].size() != 3) continue;
    bool on = true;
    for (const json& p : e["points"])
      on = on && std::fabs(std::hypot(p[0].get<double>() - x, p[1].get<double>() - y) - r) <
                     kSheetTolerance;
    if (on) return true;
  }
  return false;
}

std::vector<json> strokesInside(const std::vector<json>& edges, std::array<double, 2> lo,
                                std::array<double, 2> hi) {
  std::vector<json> strokes;
  for (const json& e : edges) {
    // "polygon" is a flat list with three numbers (x, y, z) per point.
    const json& p = e["polygon"];
    // A text's strokes come as the runs of one edge.
    std::vector<size_t> runs;
    // "runs" lists point counts, one per stroke. With runs [2, 3], the first stroke takes numbers
    // 0..5 and the second takes 6..14. Without runs, the whole polygon is a single stroke.
    if (e.contains("runs"))
      for (const json& run : e["runs"]) runs.push_back(run.get<size_t>());
    else
      runs.push_back(p.size() / 3);
    size_t first = 0;
    for (size_t count : runs) {
      json stroke = json::array();
      // The `p.size()` bound clips a run that claims more points than the polygon holds.
      for (size_t i = first * 3; i < (first + count) * 3 && i < p.size(); ++i)
        stroke.push_back(p[i]);
      first += count;
      // Fewer than six numbers means fewer than two points, so there is no stroke to draw.
      if (stroke.size() < 6) continue;
      bool inside = true;
      // Only x and y are tested, and the tests are strict, so a point lying on the box's border
      // counts as outside.
      for (size_t i = 0; i + 2 < stroke.size(); i += 3)
        inside = inside && stroke[i] > lo[0] && stroke[i] < hi[0] && stroke[i + 1] > lo[1] &&
                 stroke[i + 1] < hi[1];
      if (inside) strokes.push_back(stroke);
    }
  }
  return strokes;
}

}  // namespace e2e
