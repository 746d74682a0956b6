// MassProperties: mass (kg), volume (m3), surface area (m2), density (kg/m3), centre of gravity
// (m) and a text (the material name). `+=` sums: mass, volume and area add, the centre of gravity
// is mass-weighted, density is the summed mass over the summed volume, and the text is kept (an
// empty text takes the other's).
#pragma once

#include "vexcore/Point3d.h"
#include "vexcore/String.h"

class MassProperties {
 public:
  double mass = 0.0;
  double volume = 0.0;
  double area = 0.0;
  double density = 0.0;
  double cogX = 0.0;
  double cogY = 0.0;
  double cogZ = 0.0;
  String text;

  MassProperties() = default;
  MassProperties(double m, double v, double a, double d, const Point3d& cog, const String& t)
      : mass(m), volume(v), area(a), density(d), cogX(cog.x), cogY(cog.y), cogZ(cog.z), text(t) {}

  MassProperties& operator+=(const MassProperties& o);

  Point3d getCenterOfGravity() const { return {cogX, cogY, cogZ}; }
  void setCenterOfGravity(const Point3d& c) { cogX = c.x; cogY = c.y; cogZ = c.z; }
  const String& getText() const { return text; }
  void setText(const String& t) { text = t; }
  void setText(const char* t) { text = String(t); }
  bool isFinite() const;
};
