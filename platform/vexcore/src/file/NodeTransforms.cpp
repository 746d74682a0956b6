// Decomposition of the scene's transforms into glTF's translation, rotation and scale, and their
// composition for explode frames.
#include "file/NodeTransforms.h"

#include <cmath>

namespace vexcore::file {

bool decomposeTransform(const model::Transform& t, Trs* trs) {
  // A rotation times a uniform factor is folded into the scale.
  const double factor =
      std::sqrt(t.rotation[0] * t.rotation[0] + t.rotation[1] * t.rotation[1] +
                t.rotation[2] * t.rotation[2]);
  // The negated test also rejects NaN, and it rejects a zero first row, which would divide by zero
  // below.
  if (!(factor > 0) || !std::isfinite(factor)) return false;
  std::array<double, 9> r;
  for (int i = 0; i < 9; ++i) r[i] = t.rotation[i] / factor;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      for (int k = 0; k < 3; ++k) dot += r[i * 3 + k] * r[j * 3 + k];
      if (std::fabs(dot - (i == j ? 1.0 : 0.0)) > 1e-6) return false;
    }
  }
  const double det = r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
                     r[2] * (r[3] * r[7] - r[4] * r[6]);
  // An orthonormal r has determinant +1 or -1. For a mirror, r is negated into a proper rotation
  // and the -1 moves into the scale, so rotation -I gives the identity quaternion and scale
  // -t.scale.
  const double sign = det < 0 ? -1.0 : 1.0;
  // Column-vector rotation m = (sign * r)^T, so m[i][j] = sign * r[j][i].
  auto m = [&](int i, int j) { return sign * r[j * 3 + i]; };
  double x, y, z, w;
  const double trace = m(0, 0) + m(1, 1) + m(2, 2);
  // The branch goes by the largest of the trace and the diagonal, so s stays well away from zero.
  // For a half turn about z, m = diag(-1,-1,1) and the trace is -1, so the last branch runs and
  // gives s = 4, z = 1 and w = x = y = 0.
  if (trace > 0) {
    const double s = std::sqrt(trace + 1.0) * 2;
    w = 0.25 * s;
    x = (m(2, 1) - m(1, 2)) / s;
    y = (m(0, 2) - m(2, 0)) / s;
    z = (m(1, 0) - m(0, 1)) / s;
  } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
    const double s = std::sqrt(1.0 + m(0, 0) - m(1, 1) - m(2, 2)) * 2;
    w = (m(2, 1) - m(1, 2)) / s;
    x = 0.25 * s;
    y = (m(0, 1) + m(1, 0)) / s;
    z = (m(0, 2) + m(2, 0)) / s;
  } else if (m(1, 1) > m(2, 2)) {
    const double s = std::sqrt(1.0 + m(1, 1) - m(0, 0) - m(2, 2)) * 2;
    w = (m(0, 2) - m(2, 0)) / s;
    x = (m(0, 1) + m(1, 0)) / s;
    y = 0.25 * s;
    z = (m(1, 2) + m(2, 1)) / s;
  } else {
    const double s = std::sqrt(1.0 + m(2, 2) - m(0, 0) - m(1, 1)) * 2;
    w = (m(1, 0) - m(0, 1)) / s;
    x = (m(0, 2) + m(2, 0)) / s;
    y = (m(1, 2) + m(2, 1)) / s;
    z = 0.25 * s;
  }
  const double norm = std::sqrt(x * x + y * y + z * z + w * w);
  if (!(norm > 0)) return false;
  if (w < 0) {  // one sign for the same rotation keeps the output deterministic
    x = -x;
    y = -y;
    z = -z;
    w = -w;
  }
  trs->rotation = {x / norm, y / norm, z / norm, w / norm};
  trs->translation = {t.translation.x, t.translation.y, t.translation.z};
  trs->scale = sign * t.scale * factor;
  return std::isfinite(trs->scale) && std::isfinite(trs->translation[0]) &&
         std::isfinite(trs->translation[1]) && std::isfinite(trs->translation[2]);
}

// The rotation is compared with a default transform's rotation, but translation and scale are
// compared with 0 and 1, and flags are not looked at.
bool isIdentity(const model::Transform& t) {
  static const model::Transform kIdentity;
  return t.rotation == kIdentity.rotation && t.translation.x == 0 && t.translation.y == 0 &&
         t.translation.z == 0 && t.scale == 1.0;
}

model::Transform carriedTransform(const std::optional<model::Transform>& transform) {
  Trs trs;
  // The transform comes back as given, not rebuilt from its decomposition. An identity whose flags
  // are set also yields a default transform.
  if (!transform || isIdentity(*transform) || !decomposeTransform(*transform, &trs)) return {};
  return *transform;
}

// With row vectors, first's rotation goes on the left. Second's scale and rotation act on first's
// translation before second's translation is added: moving by (1,0,0), then identity rotation,
// scale 2 and translation (0,0,5), gives (2,0,5).
model::Transform composeTransforms(const model::Transform& a, const model::Transform& b) {
  // p -> sa (p Ra) + ta -> sb ((sa p Ra + ta) Rb) + tb = sa sb p (Ra Rb) + sb (ta Rb) + tb
  model::Transform out;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += a.rotation[i * 3 + k] * b.rotation[k * 3 + j];
      out.rotation[i * 3 + j] = sum;
    }
  }
  const double ta[3] = {a.translation.x, a.translation.y, a.translation.z};
  double moved[3];
  for (int j = 0; j < 3; ++j) {
    moved[j] = b.scale * (ta[0] * b.rotation[j] + ta[1] * b.rotation[3 + j] +
                          ta[2] * b.rotation[6 + j]);
  }
  out.translation = {moved[0] + b.translation.x, moved[1] + b.translation.y,
                     moved[2] + b.translation.z};
  out.scale = a.scale * b.scale;
  // A flag set in either transform stays set.
  for (int i = 0; i < 3; ++i) out.flags[i] = a.flags[i] || b.flags[i];
  return out;
}

}  // namespace vexcore::file
