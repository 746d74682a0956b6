// Conversions between the part model's Vec3 and Open CASCADE's points, directions and
// coordinate triples.
#pragma once

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include "PartGeometry.h"

namespace vexhost {

inline Vec3 vec(const gp_XYZ& p) {
  return {p.X(), p.Y(), p.Z()};
}
inline Vec3 vec(const gp_Pnt& p) {
  return vec(p.XYZ());
}
inline Vec3 vec(const gp_Dir& d) {
  return vec(d.XYZ());
}
inline gp_Pnt pnt(const Vec3& v) {
  return gp_Pnt(v[0], v[1], v[2]);
}
inline gp_Dir dir(const Vec3& v) {
  return gp_Dir(v[0], v[1], v[2]);
}

}  // namespace vexhost
