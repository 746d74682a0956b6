// Projections of drawing views (of parts, and of assemblies as their placed components), kept
// per shapes, placements, orientation and cut, and worked out side by side for the views of a
// drawing; the view matrix and outline follow from the projection's box, so the 2D curves and
// the 3D placement agree.
#include "ViewProjection.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <gp_Trsf.hxx>
#include <map>
#include <system_error>
#include <thread>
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

// The shape a projection works on, made afresh from the models' shapes: the kernel marks edges
// of what it projects (regularity) and may widen tolerances of what it cuts, so no projection
// touches the models' own shapes, which other projections read at the same time.
TopoDS_Shape placedShape(const ViewShape& v) {
  if (v.pieces.size() == 1 && v.places[0].Form() == gp_Identity)
    return BRepBuilderAPI_Copy(v.pieces[0], true, true).Shape();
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

// One projection to work out, and what came of it. A task reads only its own fields and the
// models' shapes, and calls nothing of the host (no session, log or failure injection).
struct Task {
  ViewShape shown;
  ViewFrame frame;
  ProjectionCut cut;
  std::shared_ptr<Projection> projection;  // set when it worked
  std::string fault;
  std::exception_ptr thrown;
};

void run(Task& task) {
  try {
    auto projection = std::make_shared<Projection>();
    if (projectShape(placedShape(task.shown), task.frame, task.cut, projection.get(), &task.fault))
      task.projection = projection;
  } catch (...) {
    task.thrown = std::current_exception();
  }
}

// Runs the tasks on up to as many threads as the machine has cores, this one included.
void runAll(std::vector<Task>& tasks) {
  // The kernel makes the plane of its 2D edges on first use, without a lock: made here first.
  BRepLib::Plane();
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t helpers = std::min(tasks.size(), cores) - (tasks.empty() ? 0 : 1);
  std::atomic<size_t> next{0};
  auto work = [&tasks, &next] {
    for (size_t i = next++; i < tasks.size(); i = next++) run(tasks[i]);
  };
  std::vector<std::thread> threads;
  for (size_t t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the ones there take the rest
    }
  }
  work();
  for (std::thread& t : threads) t.join();
}

// The view matrix and outline of a view from its projection; false with `fault` for a blank
// view of a model with faces.
bool place(DrawingView& view, const PartModel& part, const ViewShape& shown,
           const std::shared_ptr<const Projection>& projection, int sheetUnit, std::string* fault) {
  const Projection& p = *projection;
  // A blank view of a model with faces is never what the drawing means (a cut that leaves
  // nothing included).
  bool faces = false;
  for (const TopoDS_Shape& piece : shown.pieces) faces = faces || hasFaces(piece);
  if (p.curves.empty() && faces) {
    *fault = "the view's model has faces but projects to nothing";
    return false;
  }
  view.projection = projection;
  // Model units to sheet units at the view's scale.
  double s = view.scale * part.geometry->lengthUnit.siFactor / sheetUnitMetres(sheetUnit);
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

}  // namespace

int projectionsComputed() {
  return computed();
}

bool projectView(DrawingView& view, int sheetUnit, std::string* fault) {
  size_t failed = 0;
  return projectViews({&view}, {sheetUnit}, &failed, fault);
}

bool projectViews(const std::vector<DrawingView*>& views, const std::vector<int>& sheetUnits,
                  size_t* failed, std::string* fault) {
  // What each view shows, and the tasks for the projections not kept yet (one per key).
  struct Shown {
    PartModel* part = nullptr;
    ViewShape shape;
    CacheKey key;
    size_t task = SIZE_MAX;  // SIZE_MAX: kept before
  };
  std::vector<Shown> shown(views.size());
  std::vector<Task> tasks;
  std::map<CacheKey, size_t> taskOf;
  for (size_t i = 0; i < views.size(); ++i) {
    const DrawingView& view = *views[i];
    // Assemblies are part models too (their own geometry), with components.
    Shown& s = shown[i];
    s.part = partOf(view.model ? view.model->handle() : nullptr);
    if (!s.part) continue;
    collectShape(*s.part, gp_Trsf(), &s.shape);
    s.key = keyOf(s.shape, view);
    if (cache().count(s.key)) continue;
    auto [at, added] = taskOf.emplace(s.key, tasks.size());
    if (added) tasks.push_back(Task{s.shape, view.frame, view.cut, nullptr, {}, nullptr});
    s.task = at->second;
  }
  runAll(tasks);
  // The outcome in the views' order, as if they had been projected one after another.
  for (size_t i = 0; i < views.size(); ++i) {
    *failed = i;
    Shown& s = shown[i];
    if (!s.part) {
      *fault = "views of this kind of model cannot be projected";
      return false;
    }
    auto it = cache().find(s.key);
    if (it == cache().end()) {
      Task& task = tasks[s.task];
      if (task.thrown) std::rethrow_exception(task.thrown);
      if (!task.projection) {
        *fault = task.fault;
        return false;
      }
      ++computed();
      it = cache().emplace(s.key, CacheEntry{s.shape.pieces, task.projection}).first;
    }
    if (!place(*views[i], *s.part, s.shape, it->second.projection, sheetUnits[i], fault))
      return false;
  }
  return true;
}

}  // namespace vexhost
