// Toolkit calls on geometry items of parts: geometry items, surfaces, contours, edges, curves,
// quilts and axes.
#include <ProArray.h>
#include <ProAxis.h>
#include <ProCurve.h>
#include <ProEdge.h>
#include <ProQuilt.h>
#include <ProSurface.h>

#include <cmath>
#include <cstring>

#include "Measure.h"
#include "PartModel.h"
#include "Records.h"
#include "Visit.h"
#include "host/Arrays.h"
#include "host/HostCall.h"
#include "host/Session.h"

using namespace vexhost;

namespace {

// Resolves a geometry item triple (owner model, id, type) to the part's item. It fails when the
// owner is not a part in session, when the id is unknown, or when the item's kind maps to a
// different ProType than the triple claims. *owner is written only on success, so a caller's owner
// pointer stays null after a failure.
Item* geomitemOf(const ProGeomitem* g, PartModel** owner = nullptr) {
  if (!g) return nullptr;
  PartModel* p = partOf(g->owner);
  if (!p) return nullptr;
  Item* i = p->geometry->item(g->id);
  if (!i || proTypeOf(i->type) != g->type) return nullptr;
  if (owner) *owner = p;
  return i;
}

// A handle is the Item's own address. itemOf later resolves it through the handle table that
// PartModel fills, so the two must agree. Asking for the wrong kind, such as a surface from an
// edge's geomitem, gives PRO_TK_BAD_INPUTS, not a cast.
template <class T>
ProError toHandle(ProGeomitem* item, ItemType type, T* out) {
  Item* i = geomitemOf(item);
  if (!i || i->type != type || !out) return PRO_TK_BAD_INPUTS;
  *out = reinterpret_cast<T>(i);
  return PRO_TK_NO_ERROR;
}

// The handle of a part's item by its id; PRO_TK_E_NOT_FOUND when the part has no such item.
template <class T>
ProError handleById(PartModel* p, int id, ItemType type, T* out) {
  // A model that is not a part makes partOf return null, which is reported as bad input rather
  // than as not found.
  if (!p || !out) return PRO_TK_BAD_INPUTS;
  Item* i = p->geometry->item(id);
  // An id that exists but holds another kind counts as not found. For example, id 12 being an edge
  // when a surface was asked for.
  if (!i || i->type != type) return PRO_TK_E_NOT_FOUND;
  *out = reinterpret_cast<T>(i);
  return PRO_TK_NO_ERROR;
}

// The solid must be the very part that owns the item. When partOf(solid) is null but the owner is
// a part, the comparison fails. When the item lookup failed, both i and owner are null, and !i
// rejects the call before the comparison.
ProError geomitemFor(ProSolid solid, const void*, Item* i, PartModel* owner, ProGeomitem* out) {
  if (!i || !out || partOf(solid) != owner) return PRO_TK_BAD_INPUTS;
  *out = ProGeomitem{proTypeOf(i->type), i->id, owner->handle()};
  return PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" {

// ---- geometry items ------------------------------------------------------------------------

ProError ProGeomitemdataFree(ProGeomitemdata** data) {
  VEX_HOST_CALL();
  if (!data) return PRO_TK_BAD_INPUTS;
  // A null *data is a successful no-op, so freeing twice through the same pointer is harmless.
  if (!*data) return PRO_TK_NO_ERROR;
  // When freeItemdata refuses the pointer, *data is left unchanged and the call reports bad input.
  if (!freeItemdata(*data)) return PRO_TK_BAD_INPUTS;
  *data = nullptr;
  return PRO_TK_NO_ERROR;
}

ProError ProGeomitemIsInactive(ProGeomitem* item, ProBoolean* inactive) {
  VEX_HOST_CALL();
  Item* i = geomitemOf(item);
  if (!i || !inactive) return PRO_TK_BAD_INPUTS;
  *inactive = i->inactive ? PRO_B_TRUE : PRO_B_FALSE;
  return PRO_TK_NO_ERROR;
}

ProError ProGeomitemFeatureGet(ProGeomitem* item, ProFeature* feature) {
  VEX_HOST_CALL();
  PartModel* p = nullptr;
  Item* i = geomitemOf(item, &p);
  if (!i || !feature) return PRO_TK_BAD_INPUTS;
  // p is set here because geomitemOf succeeded. An item that no feature created has no feature to
  // report.
  if (!i->feature) return PRO_TK_E_NOT_FOUND;
  *feature = ProFeature{PRO_FEATURE, i->feature->id, p->handle()};
  return PRO_TK_NO_ERROR;
}

// The five ProGeomitemTo* calls differ only in the ItemType checked and the handle type written.
ProError ProGeomitemToSurface(ProGeomitem* item, ProSurface* s) {
  VEX_HOST_CALL();
  return toHandle(item, ItemType::Surface, s);
}
ProError ProGeomitemToEdge(ProGeomitem* item, ProEdge* e) {
  VEX_HOST_CALL();
  return toHandle(item, ItemType::Edge, e);
}
ProError ProGeomitemToCurve(ProGeomitem* item, ProCurve* c) {
  VEX_HOST_CALL();
  return toHandle(item, ItemType::Curve, c);
}
ProError ProGeomitemToQuilt(ProGeomitem* item, ProQuilt* q) {
  VEX_HOST_CALL();
  return toHandle(item, ItemType::Quilt, q);
}
ProError ProGeomitemToAxis(ProGeomitem* item, ProAxis* a) {
  VEX_HOST_CALL();
  return toHandle(item, ItemType::Axis, a);
}

// ---- surfaces ------------------------------------------------------------------------------

ProError ProSurfaceIdGet(ProSurface surface, int* id) {
  VEX_HOST_CALL();
  // itemOf checks that the handle is registered as a surface and that its part is still in
  // session.
  SurfaceItem* s = itemOf<SurfaceItem>(surface);
  if (!s || !id) return PRO_TK_BAD_INPUTS;
  *id = s->id;
  return PRO_TK_NO_ERROR;
}

ProError ProSurfaceInit(ProMdl model, int id, ProSurface* surface) {
  VEX_HOST_CALL();
  return handleById(partOf(model), id, ItemType::Surface, surface);
}

ProError ProSurfaceTypeGet(ProSurface surface, ProSrftype* type) {
  VEX_HOST_CALL();
  SurfaceItem* s = itemOf<SurfaceItem>(surface);
  if (!s || !type) return PRO_TK_BAD_INPUTS;
  *type = static_cast<ProSrftype>(surfaceKind(s->face));
  return PRO_TK_NO_ERROR;
}

ProError ProSurfaceDataGet(ProSurface surface, ProGeomitemdata** data) {
  VEX_HOST_CALL();
  SurfaceItem* s = itemOf<SurfaceItem>(surface);
  if (!s || !data) return PRO_TK_BAD_INPUTS;
  *data = newSurfaceItemdata(*s);
  return PRO_TK_NO_ERROR;
}

ProError ProSurfaceToGeomitem(ProSolid solid, ProSurface surface, ProGeomitem* item) {
  VEX_HOST_CALL();
  PartModel* p = nullptr;
  SurfaceItem* s = itemOf<SurfaceItem>(surface, &p);
  return geomitemFor(solid, surface, s, p, item);
}

ProError ProSurfaceIsDatumPlane(ProMdl model, ProSurface surface, ProBoolean* is_datum) {
  VEX_HOST_CALL();
  SurfaceItem* s = itemOf<SurfaceItem>(surface);
  // The model is only required to be in session. It is not compared with the surface's owning
  // part. The answer comes from the surface's own datumPlane flag.
  if (!s || !is_datum || !Session::instance().model(model)) return PRO_TK_BAD_INPUTS;
  *is_datum = s->datumPlane ? PRO_B_TRUE : PRO_B_FALSE;
  return PRO_TK_NO_ERROR;
}

ProError ProSurfaceSameSrfsFind(ProSolid solid, ProSurface surface, ProSurface** surfaces,
                                int* count) {
  VEX_HOST_CALL();
  PartModel* p = nullptr;
  SurfaceItem* s = itemOf<SurfaceItem>(surface, &p);
  if (!s || !surfaces || !count || partOf(solid) != p) return PRO_TK_BAD_INPUTS;
  // A non-null array from the caller is reused and emptied. A new one is allocated only when
  // *surfaces is null, so the caller can pass the same array to repeated calls.
  ProArray array = *surfaces;
  if (!array && vexhost::arrayAlloc(0, sizeof(ProSurface), 1, &array) != PRO_TK_NO_ERROR)
    return PRO_TK_OUT_OF_MEMORY;
  int size = 0;
  vexhost::arraySize(array, &size);
  if (size > 0) vexhost::arrayRemove(&array, 0, size);
  int n = 0;
  // Every surface in the same group is added except datum planes. The count returned is the number
  // actually appended.
  for (auto* other : p->geometry->surfacesOfGroup(s->sameGroup)) {
    if (other->datumPlane) continue;
    ProSurface h = reinterpret_cast<ProSurface>(other);
    vexhost::arrayAdd(&array, PRO_VALUE_UNUSED, 1, &h);
    ++n;
  }
  *surfaces = static_cast<ProSurface*>(array);
  *count = n;
  return PRO_TK_NO_ERROR;
}

ProError ProSurfaceXyzdataEval(ProSurface surface, ProUvParam uv, Pro3dPnt xyz, ProVector der1[2],
                               ProVector der2[3], ProVector normal) {
  VEX_HOST_CALL();
  SurfaceItem* s = itemOf<SurfaceItem>(surface);
  if (!s || !uv) return PRO_TK_BAD_INPUTS;
  // The surface is evaluated once, and then each requested output is copied. Null outputs are
  // skipped, so a caller can ask for the normal alone. Only uv is mandatory.
  SurfacePoint p = evaluateSurface(*s, uv[0], uv[1]);
  if (xyz) std::memcpy(xyz, p.point.data(), sizeof(Pro3dPnt));
  if (der1) {
    std::memcpy(der1[0], p.du.data(), sizeof(ProVector));
    std::memcpy(der1[1], p.dv.data(), sizeof(ProVector));
  }
  if (der2) {
    // Second derivatives are stored as uu, vv, then the mixed uv term last.
    std::memcpy(der2[0], p.duu.data(), sizeof(ProVector));
    std::memcpy(der2[1], p.dvv.data(), sizeof(ProVector));
    std::memcpy(der2[2], p.duv.data(), sizeof(ProVector));
  }
  if (normal) std::memcpy(normal, p.normal.data(), sizeof(ProVector));
  return PRO_TK_NO_ERROR;
}

// ---- contours ------------------------------------------------------------------------------

ProError ProSurfaceContourVisit(ProSurface surface, ProSurfaceContourVisitAction action,
                                ProSurfaceContourFilterAction filter, ProAppData data) {
  VEX_HOST_CALL();
  SurfaceItem* s = itemOf<SurfaceItem>(surface);
  if (!s || !action) return PRO_TK_BAD_INPUTS;
  // The contour handles are gathered before visiting. Each one is a Contour's address, registered
  // under kind -1. The predicate re-resolves a handle through the handle table via contourOf.
  std::vector<ProContour> list;
  for (const auto& c : s->contours) list.push_back(reinterpret_cast<ProContour>(c.get()));
  return runToolkitVisit(
      list, [](ProContour c) { return contourOf(c) != nullptr; }, filter, action, data);
}

ProError ProContourEdgeVisit(ProSurface surface, ProContour contour,
                             ProContourEdgeVisitAction action, ProContourEdgeFilterAction filter,
                             ProAppData data) {
  VEX_HOST_CALL();
  SurfaceItem* s = itemOf<SurfaceItem>(surface);
  Contour* c = contourOf(contour);
  // The contour must belong to the given surface; a contour of another surface is rejected.
  if (!s || !c || c->surface != s || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProEdge> list;
  for (EdgeItem* e : c->edges) list.push_back(reinterpret_cast<ProEdge>(e));
  return runToolkitVisit(
      list, [](ProEdge e) { return itemOf<EdgeItem>(e) != nullptr; }, filter, action, data);
}

ProError ProContourTraversalGet(ProContour contour, ProContourTraversal* traversal) {
  VEX_HOST_CALL();
  Contour* c = contourOf(contour);
  if (!c || !traversal) return PRO_TK_BAD_INPUTS;
  *traversal = c->outer ? PRO_CONTOUR_TRAV_EXTERNAL : PRO_CONTOUR_TRAV_INTERNAL;
  return PRO_TK_NO_ERROR;
}

ProError ProContourBoundbox2dCompute(ProContour contour, ProSurface surface, ProUvParam box[2]) {
  VEX_HOST_CALL();
  Contour* c = contourOf(contour);
  SurfaceItem* s = itemOf<SurfaceItem>(surface);
  if (!c || !s || c->surface != s || !box) return PRO_TK_BAD_INPUTS;
  // The four values are written straight into box, row 0 first and then row 1.
  contourUvBox(*c, &box[0][0], &box[0][1], &box[1][0], &box[1][1]);
  return PRO_TK_NO_ERROR;
}

// ---- edges ---------------------------------------------------------------------------------

ProError ProEdgeIdGet(ProEdge edge, int* id) {
  VEX_HOST_CALL();
  EdgeItem* e = itemOf<EdgeItem>(edge);
  if (!e || !id) return PRO_TK_BAD_INPUTS;
  *id = e->id;
  return PRO_TK_NO_ERROR;
}

ProError ProEdgeInit(ProMdl model, int id, ProEdge* edge) {
  VEX_HOST_CALL();
  return handleById(partOf(model), id, ItemType::Edge, edge);
}

ProError ProEdgeTypeGet(ProEdge edge, ProEnttype* type) {
  VEX_HOST_CALL();
  EdgeItem* e = itemOf<EdgeItem>(edge);
  if (!e || !type) return PRO_TK_BAD_INPUTS;
  *type = edgeGeom(e->edge).entity;
  return PRO_TK_NO_ERROR;
}

ProError ProEdgeDataGet(ProEdge edge, ProGeomitemdata** data) {
  VEX_HOST_CALL();
  EdgeItem* e = itemOf<EdgeItem>(edge);
  if (!e || !data) return PRO_TK_BAD_INPUTS;
  *data = newCurveItemdata(edgeGeom(e->edge), 0);
  return PRO_TK_NO_ERROR;
}

ProError ProEdgeTessellationGet(ProEdge edge, Pro3dPnt** points, ProSurface neighbours[2],
                                double** params, int* count) {
  VEX_HOST_CALL();
  EdgeItem* e = itemOf<EdgeItem>(edge);
  // Only points and count are required; params and neighbours are filled only when given.
  if (!e || !points || !count) return PRO_TK_BAD_INPUTS;
  std::vector<Vec3> pts;
  std::vector<double> ts;
  edgePolyline(*e, &pts, &ts);
  ProArray pa = nullptr, ta = nullptr;
  // Fresh arrays are allocated on every call with a growth step of 16. Any array already in
  // *points is not reused, unlike ProSurfaceSameSrfsFind.
  if (vexhost::arrayAlloc(0, sizeof(Pro3dPnt), 16, &pa) != PRO_TK_NO_ERROR)
    return PRO_TK_OUT_OF_MEMORY;
  for (const auto& p : pts) vexhost::arrayAdd(&pa, PRO_VALUE_UNUSED, 1, p.data());
  *points = static_cast<Pro3dPnt*>(pa);
  if (params) {
    if (vexhost::arrayAlloc(0, sizeof(double), 16, &ta) != PRO_TK_NO_ERROR)
      return PRO_TK_OUT_OF_MEMORY;
    for (double t : ts) vexhost::arrayAdd(&ta, PRO_VALUE_UNUSED, 1, &t);
    *params = static_cast<double*>(ta);
  }
  if (neighbours) {
    // The neighbours are the edge's two faces, handed out as their SurfaceItem addresses, the same
    // form as surface handles.
    neighbours[0] = reinterpret_cast<ProSurface>(e->faces[0]);
    neighbours[1] = reinterpret_cast<ProSurface>(e->faces[1]);
  }
  *count = int(pts.size());
  return PRO_TK_NO_ERROR;
}

// ---- curves --------------------------------------------------------------------------------

ProError ProCurveInit(ProSolid solid, int id, ProCurve* curve) {
  VEX_HOST_CALL();
  return handleById(partOf(solid), id, ItemType::Curve, curve);
}

ProError ProCurveIdGet(ProCurve curve, int* id) {
  VEX_HOST_CALL();
  CurveItem* c = itemOf<CurveItem>(curve);
  if (!c || !id) return PRO_TK_BAD_INPUTS;
  *id = c->id;
  return PRO_TK_NO_ERROR;
}

ProError ProCurveTypeGet(ProCurve curve, ProEnttype* type) {
  VEX_HOST_CALL();
  CurveItem* c = itemOf<CurveItem>(curve);
  if (!c || !type) return PRO_TK_BAD_INPUTS;
  *type = c->geom.entity;
  return PRO_TK_NO_ERROR;
}

ProError ProCurveColorGet(ProCurve curve, ProColortype* color) {
  VEX_HOST_CALL();
  CurveItem* c = itemOf<CurveItem>(curve);
  if (!c || !color) return PRO_TK_BAD_INPUTS;
  *color = c->color;
  return PRO_TK_NO_ERROR;
}

ProError ProCurveLinestyleGet(ProCurve curve, ProLinestyle* style) {
  VEX_HOST_CALL();
  CurveItem* c = itemOf<CurveItem>(curve);
  if (!c || !style) return PRO_TK_BAD_INPUTS;
  *style = c->lineStyle;
  return PRO_TK_NO_ERROR;
}

ProError ProCurveDataGet(ProCurve curve, ProGeomitemdata** data) {
  VEX_HOST_CALL();
  CurveItem* c = itemOf<CurveItem>(curve);
  if (!c || !data) return PRO_TK_BAD_INPUTS;
  *data = newCurveItemdata(c->geom, int(c->components.size()));
  return PRO_TK_NO_ERROR;
}

ProError ProCurveToNURBS(ProCurve curve, ProCurvedata** data) {
  VEX_HOST_CALL();
  CurveItem* c = itemOf<CurveItem>(curve);
  if (!c || !data) return PRO_TK_BAD_INPUTS;
  CurveGeom spline;
  // A curve whose geometry curveToSpline cannot convert gives PRO_TK_BAD_CONTEXT and leaves *data
  // untouched.
  if (!curveToSpline(c->geom, &spline)) return PRO_TK_BAD_CONTEXT;
  *data = newCurvedata(spline);
  return PRO_TK_NO_ERROR;
}

ProError ProCurveDataFree(ProCurvedata** data) {
  VEX_HOST_CALL();
  if (!data) return PRO_TK_BAD_INPUTS;
  if (!*data) return PRO_TK_NO_ERROR;
  if (!freeCurvedata(*data)) return PRO_TK_BAD_INPUTS;
  *data = nullptr;
  return PRO_TK_NO_ERROR;
}

ProError ProCurveToGeomitem(ProSolid solid, ProCurve curve, ProGeomitem* item) {
  VEX_HOST_CALL();
  PartModel* p = nullptr;
  CurveItem* c = itemOf<CurveItem>(curve, &p);
  return geomitemFor(solid, curve, c, p, item);
}

ProError ProCurveCompVisit(ProCurve curve, ProCurveCompAction action, ProCurveCompFilter filter,
                           ProAppData data) {
  VEX_HOST_CALL();
  CurveItem* c = itemOf<CurveItem>(curve);
  if (!c || !action) return PRO_TK_BAD_INPUTS;
  // Only composite curves have components to visit; any other entity is a context error.
  if (c->geom.entity != kCurveComposite) return PRO_TK_BAD_CONTEXT;
  std::vector<int> indices;
  // The visit runs over the indices 0 to n-1. Component i's handle is its CurveItem address. The
  // validity predicate ignores the index and re-checks the parent curve handle. The fourth
  // argument to filter and action is always PRO_B_FALSE.
  for (size_t i = 0; i < c->components.size(); ++i) indices.push_back(int(i));
  auto handle = [&](int i) { return reinterpret_cast<ProCurve>(c->components[i]); };
  return runVisit(
      indices, [&](int) { return itemOf<CurveItem>(curve) != nullptr; },
      [&](int i) {
        // Without a filter, each component's filter status is PRO_TK_NO_ERROR, and that status is
        // passed on to the action.
        return filter ? filter(handle(i), curve, i, PRO_B_FALSE, data) : PRO_TK_NO_ERROR;
      },
      [&](int i, ProError st) { return action(handle(i), curve, i, PRO_B_FALSE, st, data); });
}

// ---- quilts and axes -----------------------------------------------------------------------

ProError ProQuiltIdGet(ProQuilt quilt, int* id) {
  VEX_HOST_CALL();
  QuiltItem* q = itemOf<QuiltItem>(quilt);
  if (!q || !id) return PRO_TK_BAD_INPUTS;
  *id = q->id;
  return PRO_TK_NO_ERROR;
}

ProError ProQuiltToGeomitem(ProSolid solid, ProQuilt quilt, ProGeomitem* item) {
  VEX_HOST_CALL();
  PartModel* p = nullptr;
  QuiltItem* q = itemOf<QuiltItem>(quilt, &p);
  return geomitemFor(solid, quilt, q, p, item);
}

ProError ProQuiltSurfaceVisit(ProQuilt quilt, ProSurfaceVisitAction action,
                              ProSurfaceFilterAction filter, ProAppData data) {
  VEX_HOST_CALL();
  QuiltItem* q = itemOf<QuiltItem>(quilt);
  if (!q || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProSurface> list;
  // The quilt's surfaces are visited in the order the quilt stores them.
  for (SurfaceItem* s : q->surfaces) list.push_back(reinterpret_cast<ProSurface>(s));
  return runToolkitVisit(
      list, [](ProSurface s) { return itemOf<SurfaceItem>(s) != nullptr; }, filter, action, data);
}

ProError ProAxisIdGet(ProAxis axis, int* id) {
  VEX_HOST_CALL();
  AxisItem* a = itemOf<AxisItem>(axis);
  if (!a || !id) return PRO_TK_BAD_INPUTS;
  *id = a->id;
  return PRO_TK_NO_ERROR;
}

ProError ProAxisDataGet(ProAxis axis, ProGeomitemdata** data) {
  VEX_HOST_CALL();
  AxisItem* a = itemOf<AxisItem>(axis);
  if (!a || !data) return PRO_TK_BAD_INPUTS;
  *data = newAxisItemdata(*a);
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
