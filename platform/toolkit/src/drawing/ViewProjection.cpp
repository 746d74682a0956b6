// Projections of drawing views, kept per model shape, orientation and cut; the view matrix and
// outline follow from the projection's box, so the 2D curves and the 3D placement agree.
#include "ViewProjection.h"

#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <map>
#include <tuple>
#include <vector>

#include "part/PartModel.h"

namespace vexhost {
namespace {

struct CacheKey {
  const void* shape;
  std::vector<double> values;  // frame and cut
  bool operator<(const CacheKey& o) const {
    return std::tie(shape, values) < std::tie(o.shape, o.values);
  }
};

struct CacheEntry {
  TopoDS_Shape shape;  // keeps the shape alive, so that its address names it alone
  std::shared_ptr<const Projection> projection;
};

std::map<CacheKey, CacheEntry>& cache() {
  static auto* c = new std::map<CacheKey, CacheEntry>();
  return *c;
}
int& computed() {
  static int n = 0;
  return n;
}

CacheKey keyOf(const TopoDS_Shape& shape, const DrawingView& view) {
  CacheKey k{shape.TShape().get(), {}};
  for (const Vec3* v : {&view.frame.x, &view.frame.y, &view.frame.z})
    k.values.insert(k.values.end(), v->begin(), v->end());
  if (view.cut.section)
    for (const Vec3& v : *view.cut.section) k.values.insert(k.values.end(), v.begin(), v.end());
  else
    k.values.push_back(0.5);  // no section
  if (view.cut.area)
    for (const Vec2& v : *view.cut.area) k.values.insert(k.values.end(), v.begin(), v.end());
  return k;
}

bool hasFaces(const TopoDS_Shape& shape) {
  return !shape.IsNull() && TopExp_Explorer(shape, TopAbs_FACE).More();
}

}  // namespace

int projectionsComputed() {
  return computed();
}

bool projectView(DrawingView& view, int sheetUnit, std::string* fault) {
  PartModel* part = partOf(view.model ? view.model->handle() : nullptr);
  if (!part) {
    *fault = "views of this kind of model cannot be projected";
    return false;
  }
  const TopoDS_Shape& shape = part->geometry->unsplit;
  CacheKey key = keyOf(shape, view);
  auto it = cache().find(key);
  if (it == cache().end()) {
    auto projection = std::make_shared<Projection>();
    if (!projectShape(shape, view.frame, view.cut, projection.get(), fault)) return false;
    ++computed();
    it = cache().emplace(key, CacheEntry{shape, projection}).first;
  }
  const Projection& p = *it->second.projection;
  // A blank view of a model with faces is never what the drawing means (a cut that leaves
  // nothing included).
  if (p.curves.empty() && hasFaces(shape)) {
    *fault = "the view's model has faces but projects to nothing";
    return false;
  }
  view.projection = it->second.projection;
  // Model units to sheet units at the view's scale.
  double s = view.scale * part->geometry->lengthUnit.siFactor / sheetUnitMetres(sheetUnit);
  Vec2 centre{0, 0};
  if (p.hi[0] >= p.lo[0]) centre = {(p.lo[0] + p.hi[0]) / 2, (p.lo[1] + p.hi[1]) / 2};
  const Vec3* axes[3] = {&view.frame.x, &view.frame.y, &view.frame.z};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) view.matrix[row][col] = s * (*axes[col])[size_t(row)];
  view.matrix[3][0] = view.place[0] - s * centre[0];
  view.matrix[3][1] = view.place[1] - s * centre[1];
  view.matrix[3][2] = 0;
  view.matrix[3][3] = 1;
  for (int row = 0; row < 3; ++row) view.matrix[row][3] = 0;
  if (p.hi[0] >= p.lo[0]) {
    view.outlineLo = {view.place[0] + s * (p.lo[0] - centre[0]),
                      view.place[1] + s * (p.lo[1] - centre[1])};
    view.outlineHi = {view.place[0] + s * (p.hi[0] - centre[0]),
                      view.place[1] + s * (p.hi[1] - centre[1])};
  } else {
    view.outlineLo = view.outlineHi = view.place;
  }
  return true;
}

}  // namespace vexhost
