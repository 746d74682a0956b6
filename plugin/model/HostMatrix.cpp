// Conversions of host 4 x 4 matrices.
#include "HostMatrix.h"

#include <cmath>

Transform3d toTransform3d(const double (&m)[4][4]) {
  Matrix3d block(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
  Point3d translation(m[3][0], m[3][1], m[3][2]);
  // The real cube root is not defined for a mirroring block; its size is what scales.
  double scale = std::pow(std::fabs(block.determinant()), 0.3333333333333333) * m[3][3];
  Matrix3d rotation = block;
  rotation.normalize();
  return Transform3d(rotation, translation, scale);
}

void normalizeMatrix(double (&m)[4][4]) {
  double d = std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1] + m[0][2] * m[0][2]);
  if (!(d > 0.0) || !std::isfinite(d)) return;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m[r][c] /= d;
  for (int c = 0; c < 3; ++c) m[3][c] = 0.0;
}
