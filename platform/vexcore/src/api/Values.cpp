// The value types: Point3d, Matrix3d, Transform3d, Box3d, MassProperties, FloatAppearance and
// ImageData. Points are row vectors (p * M), as in the host's matrices.
#include <algorithm>
#include <cmath>

#include "vexcore/Box3d.h"
#include "vexcore/FloatAppearance.h"
#include "vexcore/ImageData.h"
#include "vexcore/MassProperties.h"
#include "vexcore/Matrix3d.h"
#include "vexcore/Point3d.h"
#include "vexcore/Transform3d.h"

// ---- Point3d ----------------------------------------------------------------------------------

double Point3d::norm() const { return std::sqrt(x * x + y * y + z * z); }

// A zero or non-finite length leaves the vector as it was, so (0,0,0) stays (0,0,0), while (3,0,4)
// becomes (0.6,0,0.8).
Point3d& Point3d::normalize() {
  double n = norm();
  if (n > 0.0 && std::isfinite(n)) {
    x /= n;
    y /= n;
    z /= n;
  }
  return *this;
}

bool Point3d::isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

// ---- Matrix3d ---------------------------------------------------------------------------------

Matrix3d::Matrix3d() : m_{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}

// The arguments fill m_ row by row, so m01 is row 0, column 1.
Matrix3d::Matrix3d(double m00, double m01, double m02, double m10, double m11, double m12,
                   double m20, double m21, double m22)
    : m_{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}

Matrix3d::Matrix3d(const double (&rows)[3][3]) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m_[r][c] = rows[r][c];
}

// Returns this times b; with row vectors, p * (this * b) applies this first and b second.
Matrix3d Matrix3d::mult(const Matrix3d& b) const {
  Matrix3d out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out.m_[r][c] = m_[r][0] * b.m_[0][c] + m_[r][1] * b.m_[1][c] + m_[r][2] * b.m_[2][c];
  return out;
}

// The point is a row vector: output component j is the sum of p_i times m_[i][j]. A matrix whose
// first row is (0,1,0) sends (1,0,0) to (0,1,0).
Point3d Matrix3d::mult(const Point3d& p) const {
  return {p.x * m_[0][0] + p.y * m_[1][0] + p.z * m_[2][0],
          p.x * m_[0][1] + p.y * m_[1][1] + p.z * m_[2][1],
          p.x * m_[0][2] + p.y * m_[1][2] + p.z * m_[2][2]};
}

Matrix3d Matrix3d::transpose() const {
  Matrix3d out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.m_[r][c] = m_[c][r];
  return out;
}

// Cofactor expansion along the first row.
double Matrix3d::determinant() const {
  return m_[0][0] * (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) -
         m_[0][1] * (m_[1][0] * m_[2][2] - m_[1][2] * m_[2][0]) +
         m_[0][2] * (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]);
}

// Computes the adjugate over the determinant. A zero or non-finite determinant, or a result that
// overflows to non-finite, gives the identity with ok set false; ok may be null.
Matrix3d Matrix3d::inverse(bool* ok) const {
  double det = determinant();
  if (!std::isfinite(det) || det == 0.0) {
    if (ok) *ok = false;
    return Matrix3d();
  }
  Matrix3d out;
  out.m_[0][0] = (m_[1][1] * m_[2][2] - m_[1][2] * m_[2][1]) / det;
  out.m_[0][1] = (m_[0][2] * m_[2][1] - m_[0][1] * m_[2][2]) / det;
  out.m_[0][2] = (m_[0][1] * m_[1][2] - m_[0][2] * m_[1][1]) / det;
  out.m_[1][0] = (m_[1][2] * m_[2][0] - m_[1][0] * m_[2][2]) / det;
  out.m_[1][1] = (m_[0][0] * m_[2][2] - m_[0][2] * m_[2][0]) / det;
  out.m_[1][2] = (m_[0][2] * m_[1][0] - m_[0][0] * m_[1][2]) / det;
  out.m_[2][0] = (m_[1][0] * m_[2][1] - m_[1][1] * m_[2][0]) / det;
  out.m_[2][1] = (m_[0][1] * m_[2][0] - m_[0][0] * m_[2][1]) / det;
  out.m_[2][2] = (m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0]) / det;
  if (ok) *ok = out.isFinite();
  return out.isFinite() ? out : Matrix3d();
}

// Each row is scaled to unit length on its own; rows whose length is zero or non-finite are left
// as they are.
Matrix3d& Matrix3d::normalize() {
  for (auto& row : m_) {
    double n = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    if (n > 0.0 && std::isfinite(n)) {
      row[0] /= n;
      row[1] /= n;
      row[2] /= n;
    }
  }
  return *this;
}

// The test is written as not less-or-equal, so any NaN entry makes the matrix non-identity.
bool Matrix3d::isIdentity(double tolerance) const {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (!(std::fabs(m_[r][c] - (r == c ? 1.0 : 0.0)) <= tolerance)) return false;
  return true;
}

bool Matrix3d::isFinite() const {
  for (const auto& row : m_)
    for (double v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

// Exact comparison without tolerance; a matrix holding NaN is never equal, even to itself.
bool Matrix3d::operator==(const Matrix3d& o) const {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (m_[r][c] != o.m_[r][c]) return false;
  return true;
}

// ---- Transform3d ------------------------------------------------------------------------------

Transform3d::Transform3d()
    : scale_(1.0), rotates_(false), translates_(false), scales_(false) {}

Transform3d::Transform3d(double scale) : scale_(scale) { updateFlags(); }

Transform3d::Transform3d(const Matrix3d& rotation, const Point3d& translation, double scale)
    : rotation_(rotation), translation_(translation), scale_(scale) {
  updateFlags();
}

// The flags are taken as given and not derived from the values, unlike the other constructors,
// which call updateFlags.
Transform3d::Transform3d(const Matrix3d& rotation, const Point3d& translation, double scale,
                         bool rotates, bool translates, bool scales)
    : rotation_(rotation),
      translation_(translation),
      scale_(scale),
      rotates_(rotates),
      translates_(translates),
      scales_(scales) {}

// A zero-length axis with a finite angle keeps the default identity rotation; an infinite or NaN
// axis or angle fills it with NaN so that isFinite fails. Axis (0,0,1) with angle pi/2 gives rows
// (0,1,0), (-1,0,0), (0,0,1), which send (1,0,0) to (0,1,0).
Transform3d::Transform3d(const Point3d& axis, double angle) : scale_(1.0) {
  Point3d u = axis;
  double n = u.norm();
  if (n > 0.0 && std::isfinite(n)) {
    u = u / n;
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    // The column-vector rotation (Rodrigues) transposed, for row vectors.
    Matrix3d col(t * u.x * u.x + c, t * u.x * u.y - s * u.z, t * u.x * u.z + s * u.y,
                 t * u.x * u.y + s * u.z, t * u.y * u.y + c, t * u.y * u.z - s * u.x,
                 t * u.x * u.z - s * u.y, t * u.y * u.z + s * u.x, t * u.z * u.z + c);
    rotation_ = col.transpose();
  } else if (!std::isfinite(angle) || !axis.isFinite()) {
    rotation_ = Matrix3d(NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN);
  }
  updateFlags();
}

// Rotation is judged within isIdentity's default tolerance, while translation and scale count only
// on exact 0 and 1.
void Transform3d::updateFlags() {
  rotates_ = !rotation_.isIdentity();
  translates_ = !(translation_.x == 0.0 && translation_.y == 0.0 && translation_.z == 0.0);
  scales_ = scale_ != 1.0;
}

// Each setter refreshes only its own flag, keeping it in step with the new value.
void Transform3d::setRotation(const Matrix3d& r) {
  rotation_ = r;
  rotates_ = !rotation_.isIdentity();
}

void Transform3d::setTranslation(const Point3d& t) {
  translation_ = t;
  translates_ = !(t.x == 0.0 && t.y == 0.0 && t.z == 0.0);
}

void Transform3d::setScale(double s) {
  scale_ = s;
  scales_ = s != 1.0;
}

// This transform is applied first and next second. A translation by (1,0,0) followed by a scale of
// 2 gives translation (2,0,0) and scale 2.
Transform3d Transform3d::mult(const Transform3d& next) const {
  // p -> s1 p R1 + t1 -> s2 (s1 p R1 + t1) R2 + t2 = (s1 s2) p (R1 R2) + (s2 t1 R2 + t2)
  Transform3d out(rotation_.mult(next.rotation_),
                  next.rotation_.mult(translation_) * next.scale_ + next.translation_,
                  scale_ * next.scale_);
  return out;
}

// A singular rotation, a zero or non-finite scale, or a non-finite translation gives an all-NaN
// transform, which isFinite reports. With the identity rotation, scale 2 and translation (2,0,0),
// the inverse has scale 0.5 and translation (-1,0,0).
Transform3d Transform3d::inverse() const {
  bool ok = false;
  Matrix3d inv = rotation_.inverse(&ok);
  if (!ok || scale_ == 0.0 || !std::isfinite(scale_) || !translation_.isFinite()) {
    Transform3d bad;
    bad.rotation_ = Matrix3d(NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN, NAN);
    bad.translation_ = Point3d(NAN, NAN, NAN);
    bad.scale_ = NAN;
    return bad;
  }
  // p' = s p R + t  =>  p = (1/s) p' R^-1 - (1/s) t R^-1
  Transform3d out(inv, inv.mult(translation_) * (-1.0 / scale_), 1.0 / scale_);
  return out;
}

// Equivalent to following this transform with a uniform scale k: scale and translation both grow
// by k, while the rotation and its flag stay unchanged.
Transform3d& Transform3d::scale(double k) {
  scale_ *= k;
  translation_ *= k;
  scales_ = scale_ != 1.0;
  translates_ = !(translation_.x == 0.0 && translation_.y == 0.0 && translation_.z == 0.0);
  return *this;
}

// p is rotated, scaled, then translated: s p R + t.
Point3d Transform3d::apply_to_position(const Point3d& p) const {
  return rotation_.mult(p) * scale_ + translation_;
}

// Vectors ignore translation.
Point3d Transform3d::apply_to_vector(const Point3d& v) const { return rotation_.mult(v) * scale_; }

// Unit vectors take the rotation only and are renormalized, so scale cannot change their length.
Point3d Transform3d::apply_to_unitvec(const Point3d& v) const {
  return rotation_.mult(v).normalized();
}

double Transform3d::apply_to_scalar(double length) const { return length * scale_; }

// Unlike updateFlags, the tolerance here also applies to translation and scale.
bool Transform3d::isIdentity(double tolerance) const {
  return rotation_.isIdentity(tolerance) && std::fabs(translation_.x) <= tolerance &&
         std::fabs(translation_.y) <= tolerance && std::fabs(translation_.z) <= tolerance &&
         std::fabs(scale_ - 1.0) <= tolerance;
}

bool Transform3d::isFinite() const {
  return rotation_.isFinite() && translation_.isFinite() && std::isfinite(scale_);
}

// ---- Box3d ------------------------------------------------------------------------------------

Point3d Box3d::getMin() const {
  // The two corners may be stored in any order; min and max are taken per axis.
  return {std::min(c1_.x, c2_.x), std::min(c1_.y, c2_.y), std::min(c1_.z, c2_.z)};
}

Point3d Box3d::getMax() const {
  return {std::max(c1_.x, c2_.x), std::max(c1_.y, c2_.y), std::max(c1_.z, c2_.z)};
}

// ---- MassProperties ---------------------------------------------------------------------------

MassProperties& MassProperties::operator+=(const MassProperties& o) {
  // The centre of gravity is mass-weighted: mass 2 at x 0 plus mass 6 at x 4 gives x 3. With a
  // zero total mass, an empty left side (no mass, volume or area) takes the other's centre;
  // otherwise it keeps its own. Density is recomputed from the summed mass and volume, and is 0
  // when there is no volume. text keeps the first non-empty value.
  double total = mass + o.mass;
  if (total != 0.0) {
    cogX = (cogX * mass + o.cogX * o.mass) / total;
    cogY = (cogY * mass + o.cogY * o.mass) / total;
    cogZ = (cogZ * mass + o.cogZ * o.mass) / total;
  } else if (mass == 0.0 && volume == 0.0 && area == 0.0) {
    // Nothing weighs anything yet: the centre is the other's (an empty total takes the first).
    cogX = o.cogX;
    cogY = o.cogY;
    cogZ = o.cogZ;
  }
  mass = total;
  volume += o.volume;
  area += o.area;
  density = volume != 0.0 ? mass / volume : 0.0;
  if (text.empty()) text = o.text;
  return *this;
}

bool MassProperties::isFinite() const {
  return std::isfinite(mass) && std::isfinite(volume) && std::isfinite(area) &&
         std::isfinite(density) && std::isfinite(cogX) && std::isfinite(cogY) &&
         std::isfinite(cogZ);
}

// ---- FloatAppearance --------------------------------------------------------------------------

bool FloatAppearance::isValid() const {
  // Bits outside kAllFlags make the appearance invalid. Fields whose flag is clear are not
  // checked, so they may hold anything.
  if (flags & ~kAllFlags) return false;
  auto finite3 = [](const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
  };
  if ((flags & kSpecular) && !finite3(specular)) return false;
  if ((flags & kDiffuse) && !finite3(diffuse)) return false;
  if ((flags & kShininess) && !std::isfinite(shininess)) return false;
  if ((flags & kTransparency) && !std::isfinite(transparency)) return false;
  return true;
}

// ---- ImageData --------------------------------------------------------------------------------

ImageData::ImageData(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {
  // Dimensions that are not positive, or a buffer that is not exactly width times height times 4
  // bytes, leave an empty image. A 2 by 2 image needs 16 bytes, so a 15-byte buffer clears it.
  if (width_ <= 0 || height_ <= 0 ||
      rgba_.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4)
    clear();
}

void ImageData::clear() {
  width_ = 0;
  height_ = 0;
  rgba_.clear();
}
