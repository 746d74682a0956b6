// Point3d: three doubles, a position or a vector, with the arithmetic the scene code needs.
// `a * b` for two points is the cross product; `d * p` scales.
#pragma once

class Point3d {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  Point3d() = default;
  Point3d(double px, double py, double pz) : x(px), y(py), z(pz) {}

  double getX() const { return x; }
  double getY() const { return y; }
  double getZ() const { return z; }
  void set(double px, double py, double pz) { x = px; y = py; z = pz; }

  Point3d operator+(const Point3d& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Point3d operator-(const Point3d& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Point3d operator-() const { return {-x, -y, -z}; }
  Point3d operator*(double d) const { return {x * d, y * d, z * d}; }
  Point3d operator/(double d) const { return {x / d, y / d, z / d}; }
  Point3d& operator+=(const Point3d& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Point3d& operator-=(const Point3d& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Point3d& operator*=(double d) { x *= d; y *= d; z *= d; return *this; }
  bool operator==(const Point3d& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const Point3d& o) const { return !(*this == o); }

  double dot(const Point3d& o) const { return x * o.x + y * o.y + z * o.z; }
  Point3d cross(const Point3d& o) const {
    return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
  }
  double norm() const;
  // Scales to length 1 in place; a zero (or non-finite) vector is left as it is.
  Point3d& normalize();
  Point3d normalized() const { Point3d p = *this; p.normalize(); return p; }
  bool isFinite() const;
};

inline Point3d operator*(double d, const Point3d& p) { return p * d; }
// The cross product (a first): w * u is w x u.
inline Point3d operator*(const Point3d& a, const Point3d& b) { return a.cross(b); }
