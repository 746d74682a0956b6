// Allocation and release of the curve, surface and axis records handed out by the host.
#include "Records.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace vexhost {
namespace {

// Owns the arrays that a spline's or polygon's ProCurvedata points into, so the record and the
// memory it references are freed together; the block must stay where it was allocated once those
// pointers are set.
struct CurveBlock {
  ProCurvedata data{};
  std::vector<double> a, b;  // parameters / knots, weights
  std::vector<double> p;     // points or poles, three values each
};

// One handed-out item record together with the data its p_curve_data, p_surface_data or
// p_axis_data pointer refers to; only the member matching obj_type is filled.
struct ItemBlock {
  ProGeomitemdata item{};
  std::unique_ptr<CurveBlock> curve;
  ProSurfacedata surface{};
  ProAxisdata axis{};
};

// Immortal, like the session.
std::map<const void*, std::unique_ptr<CurveBlock>>& curves() {
  // Keyed by the ProCurvedata address given to the caller, which is the key freeCurvedata looks
  // up.
  static auto* m = new std::map<const void*, std::unique_ptr<CurveBlock>>();
  return *m;
}
// Keyed by the address of the item member of each block, the pointer the new...Itemdata calls
// return.
std::map<const void*, std::unique_ptr<ItemBlock>>& items() {
  static auto* m = new std::map<const void*, std::unique_ptr<ItemBlock>>();
  return *m;
}

void copy3(const Vec3& v, double* out) {
  std::memcpy(out, v.data(), 3 * sizeof(double));
}

// components is read only for composite curves, where it becomes the component count; every other
// kind ignores it.
std::unique_ptr<CurveBlock> makeCurve(const CurveGeom& g, int components) {
  auto c = std::make_unique<CurveBlock>();
  ProCurvedata& d = c->data;
  d.type = g.entity;
  // Lays the points out three doubles each, so a Pro3dPnt pointer over the vector's data addresses
  // them in order; two points fill six doubles.
  auto points = [&](std::vector<double>& out) {
    out.resize(3 * g.points.size());
    for (size_t i = 0; i < g.points.size(); ++i) copy3(g.points[i], &out[3 * i]);
    return reinterpret_cast<Pro3dPnt*>(out.data());
  };
  switch (g.entity) {
    // A point reads points[0] and a line reads points[0] and points[1], so the geometry must carry
    // at least that many points.
    case kCurvePoint:
      copy3(g.points[0], d.point.position);
      break;
    case kCurveLine:
      copy3(g.points[0], d.line.end1);
      copy3(g.points[1], d.line.end2);
      break;
    case kCurveArc:
      copy3(g.xdir, d.arc.vector1);
      copy3(g.ydir, d.arc.vector2);
      copy3(g.centre, d.arc.origin);
      d.arc.start_angle = g.start;
      d.arc.end_angle = g.end;
      d.arc.radius = g.radius;
      break;
    case kCurveEllipse:
      copy3(g.centre, d.ellipse.center);
      copy3(g.xdir, d.ellipse.x_axis);
      copy3(g.normal, d.ellipse.plane_normal);
      d.ellipse.x_radius = g.radius;
      d.ellipse.y_radius = g.radius2;
      d.ellipse.start_ang = g.start;
      d.ellipse.end_ang = g.end;
      break;
    case kCurveSpline:
      d.b_spline.c_pnts = points(c->p);
      c->a = g.knots;
      c->b = g.weights;
      d.b_spline.degree = g.degree;
      d.b_spline.params = c->a.data();
      // No weights is passed to the host as a null weights pointer instead of the data of an empty
      // vector.
      d.b_spline.weights = c->b.empty() ? nullptr : c->b.data();
      d.b_spline.num_knots = int(c->a.size());
      d.b_spline.num_c_points = int(g.points.size());
      break;
    case kCurvePolygon:
      d.polygon.pnt_arr = points(c->p);
      d.polygon.num_points = int(g.points.size());
      break;
    case kCurveComposite:
      d.comp_curve.num_components = components;
      break;
    default:
      break;
  }
  d.type = g.entity;
  return c;
}

// The key is the address of the record inside the heap block; moving the unique_ptr into the map
// does not move the block, so the returned pointer stays valid until it is freed.
ProGeomitemdata* keep(std::unique_ptr<ItemBlock> block) {
  ProGeomitemdata* out = &block->item;
  items()[out] = std::move(block);
  return out;
}

}  // namespace

ProGeomitemdata* newCurveItemdata(const CurveGeom& geom, int components) {
  auto block = std::make_unique<ItemBlock>();
  block->curve = makeCurve(geom, components);
  block->item.obj_type = PRO_CURVE;
  block->item.p_curve_data = &block->curve->data;
  return keep(std::move(block));
}

ProGeomitemdata* newSurfaceItemdata(const SurfaceItem& s) {
  auto block = std::make_unique<ItemBlock>();
  SurfaceGeom g = surfaceGeom(s.face);
  ProSurfacedata& d = block->surface;
  d.type = g.kind;
  d.uv_min[0] = g.umin;
  d.uv_min[1] = g.vmin;
  d.uv_max[0] = g.umax;
  d.uv_max[1] = g.vmax;
  copy3(g.lo, d.xyz_min);
  copy3(g.hi, d.xyz_max);
  d.orient = g.reversed ? PRO_SURF_ORIENT_IN : PRO_SURF_ORIENT_OUT;
  copy3(g.e1, d.srf_shape.e1);
  copy3(g.e2, d.srf_shape.e2);
  copy3(g.e3, d.srf_shape.e3);
  copy3(g.origin, d.srf_shape.origin);
  d.srf_shape.radius = g.radius;
  d.srf_shape.radius2 = g.radius2;
  d.srf_shape.alpha = g.halfAngle;
  d.id = s.id;
  block->item.obj_type = PRO_SURFACE;
  block->item.p_surface_data = &block->surface;
  return keep(std::move(block));
}

ProGeomitemdata* newAxisItemdata(const AxisItem& a) {
  auto block = std::make_unique<ItemBlock>();
  copy3(a.from, block->axis.end1);
  copy3(a.to, block->axis.end2);
  block->item.obj_type = PRO_AXIS;
  block->item.p_axis_data = &block->axis;
  return keep(std::move(block));
}

ProCurvedata* newCurvedata(const CurveGeom& geom) {
  auto c = makeCurve(geom, 0);
  ProCurvedata* out = &c->data;
  curves()[out] = std::move(c);
  return out;
}

// erase returns 1 only for a live key, so freeing the same record twice returns true and then
// false.
bool freeItemdata(ProGeomitemdata* data) {
  return items().erase(data) == 1;
}
bool freeCurvedata(ProCurvedata* data) {
  return curves().erase(data) == 1;
}

}  // namespace vexhost
