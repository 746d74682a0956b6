// Colour packing, copying and the per-entity-type transform of host curve records.
#include "CurveRecords.h"

#include <ProColor.h>

#include "TranslationLosses.h"

namespace {

std::uint32_t channel(double value) {
  return static_cast<std::uint32_t>(static_cast<long long>(value * 255.0)) & 0xFFu;
}

std::uint32_t clampedChannel(double value) {
  double scaled = value * 255.0;
  if (!(scaled > 0.0)) return 0;  // negative, zero or not a number
  if (scaled >= 255.0) return 255;
  // The value is truncated, not rounded: 0.5 gives 127, and 2.0 is held at 255.
  return static_cast<std::uint32_t>(scaled);
}

Point3d toPoint(const double (&p)[3]) {
  return {p[0], p[1], p[2]};
}

void store(const Point3d& p, double (&out)[3]) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// Each of the three helpers reads the array as a point, applies one kind of transform method and
// writes the result back into the same array, so the record changes in place.
void movePosition(double (&p)[3], const Transform3d& t) {
  store(t.apply_to_position(toPoint(p)), p);
}
void moveDirection(double (&v)[3], const Transform3d& t) {
  store(t.apply_to_unitvec(toPoint(v)), v);
}
void moveVector(double (&v)[3], const Transform3d& t) {
  store(t.apply_to_vector(toPoint(v)), v);
}

}  // namespace

bool copyCurveRecord(const ProGeomitemdata* item, ProCurvedata& data) {
  // The record is zeroed before the checks, so every failing path leaves an empty record rather
  // than stale data.
  data = ProCurvedata{};
  if (!item || item->obj_type != PRO_CURVE || !item->p_curve_data) return false;
  data = *item->p_curve_data;
  return true;
}

std::uint32_t getColorRGB(int hostColor) {
  ProColormap map{};
  // When the host refuses, the loss is noted and map stays zero-initialised, so the colour packs
  // as 0.
  if (ProColormapGet(hostColor, &map) != PRO_TK_NO_ERROR) noteTranslationLoss("a colour");
  return channel(map.red) | channel(map.green) << 8 | channel(map.blue) << 16;
}

std::uint32_t packClampedColor(double red, double green, double blue) {
  return clampedChannel(red) | clampedChannel(green) << 8 | clampedChannel(blue) << 16;
}

int getCurveEntityType(const ProCurvedata& data) {
  // Only the low byte is kept, so any bits above it do not affect which case the switch below
  // picks.
  return data.type & 0xFF;
}

void transformCurveData(ProCurvedata& data, const Transform3d& t) {
  switch (getCurveEntityType(data)) {
    case PRO_ENT_POINT:
      movePosition(data.point.position, t);
      break;
    case PRO_ENT_LINE:
      movePosition(data.line.end1, t);
      movePosition(data.line.end2, t);
      break;
    case PRO_ENT_ARC:
      moveDirection(data.arc.vector1, t);
      moveDirection(data.arc.vector2, t);
      movePosition(data.arc.origin, t);
      // The radius is scaled as a length, while the two unit vectors keep their length through
      // apply_to_unitvec.
      data.arc.radius = t.apply_to_scalar(data.arc.radius);
      break;
    case PRO_ENT_TEXT:
      movePosition(data.text.position, t);
      break;
    case PRO_ENT_POINT_PAIR:
      movePosition(data.point_pair.point1, t);
      movePosition(data.point_pair.point2, t);
      break;
    case PRO_ENT_RAY:
      movePosition(data.ray.origin, t);
      moveDirection(data.ray.direction, t);
      // The ray's length is scaled like the arc radius above.
      data.ray.length = t.apply_to_scalar(data.ray.length);
      break;
    case PRO_ENT_SPLINE:
      // The loop runs num_points times. Each array is checked for null separately, so a spline
      // with points but no tangents still has its points moved.
      for (int i = 0; i < data.spline.num_points; ++i) {
        if (data.spline.pnt_arr) movePosition(data.spline.pnt_arr[i], t);
        if (data.spline.tan_arr) moveVector(data.spline.tan_arr[i], t);
      }
      break;
    case PRO_ENT_B_SPLINE:
      // Only the control points move. With a null array, nothing in the B-spline record changes.
      if (data.b_spline.c_pnts)
        for (int i = 0; i < data.b_spline.num_c_points; ++i)
          movePosition(data.b_spline.c_pnts[i], t);
      break;
    case PRO_ENT_ELLIPSE:
      movePosition(data.ellipse.center, t);
      moveDirection(data.ellipse.x_axis, t);
      moveDirection(data.ellipse.plane_normal, t);
      // Both radii are scaled by the same transform, while the two axes keep their unit length.
      data.ellipse.x_radius = t.apply_to_scalar(data.ellipse.x_radius);
      data.ellipse.y_radius = t.apply_to_scalar(data.ellipse.y_radius);
      break;
    case PRO_ENT_POLYGON:
      // A null point array leaves the polygon as it is, whatever num_points says.
      if (data.polygon.pnt_arr)
        for (int i = 0; i < data.polygon.num_points; ++i) movePosition(data.polygon.pnt_arr[i], t);
      break;
    default:  // composite curves and types the host gives no record of its own for
      break;
  }
}
