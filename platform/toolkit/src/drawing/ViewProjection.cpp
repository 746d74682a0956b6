// Projections of drawing views (of parts, and of assemblies as their placed components), kept
// per shapes, placements, orientation and cut; the view matrix and outline follow from the
// projection's box, so the 2D curves and the 3D placement agree.
#include "ViewProjection.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>
#include <map>
#include <tuple>
#include <vector>

#include "assembly/AssemblyModel.h"
#include "part/PartModel.h"

namespace vexhost {
namespace {

// What a view shows, in the view model's units: a part's unsplit B-rep; for an assembly its own
// geometry and each active component's shape (scaled from the component's units, placed
// assembled), at any depth.
struct ViewShape {
  std::vector<TopoDS_Shape> pieces;  // the models' own shapes, unmoved
  std::vector<gp_Trsf> places;       // where each goes
};

gp_Trsf trsfOf(const Matrix4& m, double scale) {
  gp_Trsf place;
  place.SetValues(m[0][0], m[1][0], m[2][0], m[3][0], m[0][1], m[1][1], m[2][1], m[3][1], m[0][2],
                  m[1][2], m[2][2], m[3][2]);
  gp_Trsf size;
  size.SetScaleFactor(scale);
  return place.Multiplied(size);
}

// A component the assembly shows: active, kept by the active representation, and neither hidden
// nor on a layer that hides what it holds.
bool shown(const AssemblyModel& assembly, const AssemblyComponent& c) {
  if (!assembly.included(c.id)) return false;
  if (!c.feature) return true;
  if (c.feature->status != kFeatureActive || !c.feature->visible || c.feature->hidden) return false;
  for (const Layer& layer : assembly.geometry->layers)
    if (layer.status == kLayerBlank || layer.status == kLayerHidden)
      for (int id : layer.ids)
        if (id == c.feature->id) return false;
  return true;
}

void collectShape(const PartModel& model, const gp_Trsf& toView, ViewShape* out) {
  if (!model.geometry->unsplit.IsNull()) {
    out->pieces.push_back(model.geometry->unsplit);
    out->places.push_back(toView);
  }
  auto* assembly = dynamic_cast<const AssemblyModel*>(&model);
  if (!assembly) return;
  const double si = assembly->geometry->lengthUnit.siFactor;
  for (const AssemblyComponent& c : assembly->components) {
    if (!shown(*assembly, c)) continue;
    auto* child = dynamic_cast<const PartModel*>(c.model);
    if (!child || dynamic_cast<const HarnessModel*>(c.model)) continue;
    const double scale = child->geometry->lengthUnit.siFactor / si;
    collectShape(*child, toView.Multiplied(trsfOf(c.placement, scale)), out);
  }
}

TopoDS_Shape placedShape(const ViewShape& v) {
  if (v.pieces.size() == 1 && v.places[0].Form() == gp_Identity) return v.pieces[0];
  BRep_Builder builder;
  TopoDS_Compound all;
  builder.MakeCompound(all);
  for (size_t i = 0; i < v.pieces.size(); ++i)
    builder.Add(all, BRepBuilderAPI_Transform(v.pieces[i], v.places[i], true).Shape());
  return all;
}

struct CacheKey {
  std::vector<const void*> shapes;
  std::vector<double> values;  // placements, frame and cut
  bool operator<(const CacheKey& o) const {
    return std::tie(shapes, values) < std::tie(o.shapes, o.values);
  }
};

struct CacheEntry {
  std::vector<TopoDS_Shape> pieces;  // keep the shapes alive, so that their addresses name them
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

CacheKey keyOf(const ViewShape& shape, const DrawingView& view) {
  CacheKey k;
  for (size_t i = 0; i < shape.pieces.size(); ++i) {
    k.shapes.push_back(shape.pieces[i].TShape().get());
    const gp_Trsf& t = shape.places[i];
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 4; ++c) k.values.push_back(t.Value(r, c));
  }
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
  // Assemblies are part models too (their own geometry), with components.
  PartModel* part = partOf(view.model ? view.model->handle() : nullptr);
  if (!part) {
    *fault = "views of this kind of model cannot be projected";
    return false;
  }
  ViewShape shown;
  collectShape(*part, gp_Trsf(), &shown);
  CacheKey key = keyOf(shown, view);
  auto it = cache().find(key);
  if (it == cache().end()) {
    auto projection = std::make_shared<Projection>();
    if (!projectShape(placedShape(shown), view.frame, view.cut, projection.get(), fault))
      return false;
    ++computed();
    it = cache().emplace(key, CacheEntry{shown.pieces, projection}).first;
  }
  const Projection& p = *it->second.projection;
  // A blank view of a model with faces is never what the drawing means (a cut that leaves
  // nothing included).
  bool faces = false;
  for (const TopoDS_Shape& piece : shown.pieces) faces = faces || hasFaces(piece);
  if (p.curves.empty() && faces) {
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
