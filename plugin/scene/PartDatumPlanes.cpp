// ProEPart::populateDatumPlanes: one translucent black rectangle per visible datum plane of the
// part, spanning the plane's part of its outline box, in the part's face body.
#include <ProSurface.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXFace.h>

#include <algorithm>
#include <cmath>

#include "EntryLog.h"
#include "ProEDatumSurface.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "SceneGeometry.h"
#include "TranslationLosses.h"

namespace {

Point3d toPoint(const double (&p)[3]) {
  return {p[0], p[1], p[2]};
}

// The coordinate axis along which the plane is seen best: the largest |n . axis| (in single
// precision), X before Y before Z on a tie.
Point3d projectionAxis(const Point3d& n) {
  float x = std::fabs(static_cast<float>(n.x));
  float y = std::fabs(static_cast<float>(n.y));
  float z = std::fabs(static_cast<float>(n.z));
  if (x >= y && x >= z) return {1, 0, 0};
  if (y >= z) return {0, 1, 0};
  return {0, 0, 1};
}

// p moved along the axis onto the plane through o with normal n; the origin when the axis
// lies in the plane.
Point3d projectOntoPlane(const Point3d& p, const Point3d& axis, const Point3d& n,
                         const Point3d& o) {
  double along = axis.dot(n);
  if (std::fabs(along) < 0.001) return {};
  return p - ((p.dot(n) - o.dot(n)) / along) * axis;
}

// The rectangle's two triangles, c1 c2 c3 and c3 c4 c1, each as its corner count and corners;
// then the same triangles turning the other way.
constexpr int kListLength = 8;
constexpr int kCornerOrder[kListLength] = {3, 0, 1, 2, 3, 2, 3, 0};
constexpr int kReversedOrder[kListLength] = {3, 2, 1, 0, 3, 0, 3, 2};

void appendFloats(float* out, const Point3d& p) {
  out[0] = static_cast<float>(p.x);
  out[1] = static_cast<float>(p.y);
  out[2] = static_cast<float>(p.z);
}

}  // namespace

void addDatumRectangle(VXBody* body, const ProSurfacedata& data, double s,
                       const Transform3d* placement) {
  VXFace* face = nullptr;
  if (body->createFace(&face, nullptr, false) != VX_SUCCESS || !face) {
    noteTranslationLoss("a datum plane");
    return;
  }
  // The setting comes from the registry as stored.
  int transparency = std::clamp(ProEExportSettings::getInstance()->getDatumTransparency(), 0, 100);
  Point3d lo = toPoint(data.xyz_min) * s, hi = toPoint(data.xyz_max) * s;
  Point3d o = toPoint(data.srf_shape.origin) * s;
  Point3d e1 = toPoint(data.srf_shape.e1), e2 = toPoint(data.srf_shape.e2);
  Point3d n = toPoint(data.srf_shape.e3);
  Point3d axis = projectionAxis(n);
  Point3d c1 = projectOntoPlane(lo, axis, n, o);
  Point3d c3 = projectOntoPlane(hi, axis, n, o);
  float p1 = static_cast<float>((c1 - o).dot(e1)), q1 = static_cast<float>((c1 - o).dot(e2));
  float p3 = static_cast<float>((c3 - o).dot(e1)), q3 = static_cast<float>((c3 - o).dot(e2));
  Point3d c2 = o + p1 * e1 + q3 * e2;
  Point3d c4 = o + p3 * e1 + q1 * e2;

  Point3d corners[4] = {c1, c2, c3, c4};
  if (placement) {
    // Corners and normal turn together.
    for (Point3d& c : corners) c = placement->apply_to_position(c);
    n = placement->apply_to_unitvec(n);
  }
  float vertices[12], normals[12];
  for (int k = 0; k < 4; ++k) {
    appendFloats(vertices + 3 * k, corners[k]);
    appendFloats(normals + 3 * k, n);
  }
  // Triangles turn counter-clockwise about their normal, as every face's do, so that clients
  // that light by the normal and cull by the winding agree.
  const Point3d winding = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
  const int* list = winding.dot(n) >= 0 ? kCornerOrder : kReversedOrder;
  FloatAppearance appearance;
  appearance.setSpecular(0, 0, 0);
  appearance.setDiffuse(0, 0, 0);
  appearance.setTransparency(static_cast<float>(transparency) * 0.01f);
  noteUnlessDone(face->setAppearance(appearance) == VX_SUCCESS, "the colour of a datum plane");
  noteUnlessDone(face->setFacets(4, vertices, normals, kListLength, list, 0) == VX_SUCCESS,
                 "a datum plane");
}

bool ProEPart::populateDatumPlanes(ProEPart* part, VXBody* faceBody) {
  logEntry("ProEPart::populateDatumPlanes");
  if (!part || !faceBody) return true;
  double s = part->getMetreFactor();
  for (ProEDatumSurface* datum : part->getDatumSurfaces()) {
    int id = -1;
    if (ProSurfaceIdGet(datum->getSurface(), &id) != PRO_TK_NO_ERROR) {
      noteTranslationLoss("a datum plane of " + part->getName());
      continue;
    }
    if (id == -1) continue;
    if (!part->isFeatureVisible(id)) continue;
    ProSurfacedata data{};
    if (datum->getData(data) == -1) continue;
    addDatumRectangle(faceBody, data, s, nullptr);
  }
  return true;
}
