// VXDrawing, VXSheet and VXView: the scene's drawing, its sheets and views.
#include "vexcore/VXDrawing.h"

#include <cmath>

#include "api/SceneState.h"

using vexcore::fail;
using vexcore::injectedOutcome;
namespace model = vexcore::model;

OUTCOME VXDrawing::createSheet(const char* name, const Transform3d& transform, VXSheet** sheet) {
  const char* call = "VXDrawing::createSheet";
  if (!sheet) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *sheet = nullptr;
  // A sheet needs a name, unlike a face or edge, where null becomes empty.
  if (!name) return fail(VX_BAD_ARGUMENT, call, "null name");
  if (!transform.isFinite()) return fail(VX_BAD_ARGUMENT, call, "transform not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  auto& st = scene_->state();
  VXSheet* s = st.addSheet();
  // The new sheet's record is found through the index its object carries.
  model::Sheet& m = st.sheet(s->index());
  m.name = name;
  m.transform = vexcore::toModel(transform);
  *sheet = s;
  return VX_SUCCESS;
}

OUTCOME VXSheet::createView(const char* name, const Box3d& box, const Transform3d& transform,
                            float scale, VXView** view, unsigned long backgroundColor, bool flag) {
  const char* call = "VXSheet::createView";
  if (!view) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *view = nullptr;
  if (!name) return fail(VX_BAD_ARGUMENT, call, "null name");
  // The scale is only checked for being finite; zero or negative values pass.
  if (!box.isFinite() || !transform.isFinite() || !std::isfinite(scale))
    return fail(VX_BAD_ARGUMENT, call, "value not finite");
  // Bits above 23 are refused before the narrowing to uint32_t below, so the cast never drops set
  // bits.
  if (backgroundColor > 0x00FFFFFFul)
    return fail(VX_BAD_ARGUMENT, call, "background colour has bits above 23");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  auto& st = scene_->state();
  VXView* v = st.addView(index_);
  model::View& m = st.sheet(index_).views.back();
  m.name = name;
  m.corner1 = vexcore::toModel(box.getCorner1());
  m.corner2 = vexcore::toModel(box.getCorner2());
  m.transform = vexcore::toModel(transform);
  m.scale = scale;
  m.backgroundColor = static_cast<uint32_t>(backgroundColor);
  m.flag = flag;
  *view = v;
  return VX_SUCCESS;
}

OUTCOME VXSheet::addBody(VXBody* body) {
  auto& st = scene_->state();
  // addBodyOnce refuses bodies of another scene and lists each body at most once per sheet.
  return vexcore::addBodyOnce(st, "VXSheet::addBody", body, st.sheet(index_).bodies);
}

namespace {

// Finds a view's record through its sheet, the way the view objects address their data.
model::View& viewData(VXScene* scene, int sheet, int view) {
  return scene->state().sheet(sheet).views[static_cast<size_t>(view)];
}

}  // namespace

OUTCOME VXView::createPart(const char* name, VXPart** part, const char* alias, bool flag) {
  // No parent and no configuration, but a sheet and view, make the part a root of this view.
  return vexcore::createNode(scene_, "VXView::createPart", part, model::NodeKind::Part, name, alias,
                             flag, false, model::kNone, model::kNone, sheet_, view_);
}

OUTCOME VXView::createAssembly(const char* name, VXAssembly** assembly, const char* alias,
                               bool flag1, bool flag2) {
  return vexcore::createNode(scene_, "VXView::createAssembly", assembly, model::NodeKind::Assembly,
                             name, alias, flag1, flag2, model::kNone, model::kNone, sheet_, view_);
}

OUTCOME VXView::setClipRectangle(float x1, float y1, float x2, float y2) {
  const char* call = "VXView::setClipRectangle";
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return fail(VX_BAD_ARGUMENT, call, "value not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  // Each call replaces the view's clip rectangle; the corners are stored as given.
  viewData(scene_, sheet_, view_).clip = model::ClipRectangle{x1, y1, x2, y2};
  return VX_SUCCESS;
}

OUTCOME VXView::addHoleProps(Point3d end1, Point3d end2, double diameter) {
  // The shared hole check requires finite ends and a finite diameter not below 0, then appends to
  // this view's hole list.
  return vexcore::addHole("VXView::addHoleProps", end1, end2, diameter,
                          viewData(scene_, sheet_, view_).holes);
}

OUTCOME VXView::addBody(VXBody* body) {
  // Lists the body once in this view, separate from the sheet's own body list.
  return vexcore::addBodyOnce(scene_->state(), "VXView::addBody", body,
                              viewData(scene_, sheet_, view_).bodies);
}
