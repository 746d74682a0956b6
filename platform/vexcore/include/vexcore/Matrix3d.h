// Matrix3d: nine doubles, row-major, the identity by default. Points are row vectors, as in the
// host's matrices: `m.mult(p)` is p * m, and `a.mult(b)` (the matrix product a * b) applies a
// first, then b.
#pragma once

#include "vexcore/Point3d.h"

class Matrix3d {
 public:
  Matrix3d();  // the identity
  Matrix3d(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
           double m21, double m22);
  explicit Matrix3d(const double (&rows)[3][3]);

  double get(int row, int col) const { return m_[row][col]; }
  void set(int row, int col, double value) { m_[row][col] = value; }
  double operator()(int row, int col) const { return m_[row][col]; }
  double& operator()(int row, int col) { return m_[row][col]; }
  Point3d getRow(int row) const { return {m_[row][0], m_[row][1], m_[row][2]}; }
  void setRow(int row, const Point3d& p) { m_[row][0] = p.x; m_[row][1] = p.y; m_[row][2] = p.z; }

  Matrix3d mult(const Matrix3d& b) const;   // this * b
  Point3d mult(const Point3d& p) const;     // p * this
  Matrix3d operator*(const Matrix3d& b) const { return mult(b); }
  Matrix3d transpose() const;
  double determinant() const;
  // The inverse; when the matrix is singular (or not finite) *ok is set false and the identity
  // is returned.
  Matrix3d inverse(bool* ok = nullptr) const;
  // Scales every row to length 1 in place (a uniformly scaled rotation becomes a pure
  // rotation; a zero row is left as it is). Returns *this.
  Matrix3d& normalize();
  bool isIdentity(double tolerance = 0.0) const;
  bool isFinite() const;
  bool operator==(const Matrix3d& o) const;
  bool operator!=(const Matrix3d& o) const { return !(*this == o); }

 private:
  double m_[3][3];
};
