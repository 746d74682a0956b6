// VXBody, VXFace and VXEdge: bodies with their triangle meshes and exact curves. Every call checks
// its input completely before it changes anything, so a refused call leaves the body as it was.
#include "vexcore/VXBody.h"

#include <cmath>

#include "api/SceneState.h"
#include "model/CircleThrough.h"

using vexcore::fail;
using vexcore::injectedOutcome;
namespace model = vexcore::model;

namespace {

// Reads nothing when n is 0, so a null array with a count of 0 passes. Callers check null pointers
// only for positive counts and then pass the array through here.
bool finiteArray(const float* v, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

}  // namespace

// ---- VXBody -----------------------------------------------------------------------------------

OUTCOME VXBody::setTransform(const Transform3d& transform) {
  const char* call = "VXBody::setTransform";
  // Argument checks come before the injected failure, so a bad argument is reported as
  // VX_BAD_ARGUMENT even when a failure is injected for this call. The same order holds in every
  // setter below.
  if (!transform.isFinite()) return fail(VX_BAD_ARGUMENT, call, "transform not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  // Replaces the body's whole transform; the new one is not composed with the previous one.
  scene_->state().body(index_).transform = vexcore::toModel(transform);
  return VX_SUCCESS;
}

OUTCOME VXBody::createFace(VXFace** face, const char* name, bool flag) {
  const char* call = "VXBody::createFace";
  // The out pointer is cleared only after it is known to be non-null, so every later return,
  // including an injected failure, leaves *face null.
  if (!face) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *face = nullptr;
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  auto& st = scene_->state();
  // The face object exists before its record is filled. Name and flag go into the body's last face
  // record, and a null name is stored as an empty string.
  VXFace* f = st.addFace(index_);
  model::Face& m = st.body(index_).faces.back();
  m.name = name ? name : "";
  m.flag = flag;
  *face = f;
  return VX_SUCCESS;
}

OUTCOME VXBody::createEdge(VXEdge** edge, const char* name, bool flag) {
  const char* call = "VXBody::createEdge";
  if (!edge) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *edge = nullptr;
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  auto& st = scene_->state();
  // Built the same way as a face: the edge's record is the body's last edge, its name empty when
  // name is null.
  VXEdge* e = st.addEdge(index_);
  model::Edge& m = st.body(index_).edges.back();
  m.name = name ? name : "";
  m.flag = flag;
  *edge = e;
  return VX_SUCCESS;
}

const char* VXBody::getName() const { return scene_->state().body(index_).name.c_str(); }

int VXBody::getKind() const { return static_cast<int>(scene_->state().body(index_).kind); }

// ---- VXFace -----------------------------------------------------------------------------------

OUTCOME VXFace::setFacets(int vertexCount, const float* vertices, const float* normals,
                          int listLength, const int* list, int options) {
  const char* call = "VXFace::setFacets";
  // Every check runs before the face is touched, so a refused call appends nothing. A count of 0
  // with null arrays is accepted and appends nothing.
  if (vertexCount < 0 || listLength < 0) return fail(VX_BAD_ARGUMENT, call, "negative count");
  if (options != 0) return fail(VX_BAD_ARGUMENT, call, "unknown options");
  if (vertexCount > 0 && (!vertices || !normals))
    return fail(VX_BAD_ARGUMENT, call, "null vertex or normal array");
  if (listLength > 0 && !list) return fail(VX_BAD_ARGUMENT, call, "null facet list");
  const size_t floats = static_cast<size_t>(vertexCount) * 3;
  if (!finiteArray(vertices, floats) || !finiteArray(normals, floats))
    return fail(VX_BAD_ARGUMENT, call, "vertex or normal not finite");

  model::Face& face = scene_->state().body(body_).faces[static_cast<size_t>(face_)];
  // New vertices go after the face's existing ones, so corners, which count from 0 within this
  // call, are shifted by base. With 10 vertices already stored, corner 2 becomes index 12.
  const size_t base = face.vertexCount();
  // Indices are stored as uint32_t, so the face's vertex total after this call must fit in 32
  // bits.
  if (base + static_cast<size_t>(vertexCount) > UINT32_MAX)
    return fail(VX_BAD_ARGUMENT, call, "too many vertices");
  // Triangles of this call, checked before anything is appended.
  std::vector<uint32_t> triangles;
  // The list is runs of a corner count followed by that many vertex indices. For {3,0,1,2,
  // 4,0,1,2,3}, i goes 0, then 4, then 9, which ends the loop.
  for (int i = 0; i < listLength;) {
    int n = list[i];
    if (n < 3) return fail(VX_BAD_ARGUMENT, call, "facet with fewer than 3 corners");
    // Corners must fit in what remains after the count itself. With listLength 4, a count of 4 at
    // i 0 needs 5 entries and is refused.
    if (n > listLength - i - 1) return fail(VX_BAD_ARGUMENT, call, "truncated facet list");
    const int* corners = list + i + 1;
    for (int k = 0; k < n; ++k)
      if (corners[k] < 0 || corners[k] >= vertexCount)
        return fail(VX_BAD_ARGUMENT, call,
                    "vertex index " + std::to_string(corners[k]) + " out of range (" +
                        std::to_string(vertexCount) + " vertices)");
    // A polygon of n corners becomes n-2 triangles sharing corner 0. A quad 0,1,2,3 gives (0,1,2)
    // and (0,2,3), and a triangle gives itself.
    for (int k = 1; k + 1 < n; ++k) {  // a fan for polygons
      triangles.push_back(static_cast<uint32_t>(base + static_cast<size_t>(corners[0])));
      triangles.push_back(static_cast<uint32_t>(base + static_cast<size_t>(corners[k])));
      triangles.push_back(static_cast<uint32_t>(base + static_cast<size_t>(corners[k + 1])));
    }
    i += n + 1;
  }
  // Injected failures are checked last, after every argument check and before the first change.
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  // Positions, normals and indices are appended, never replaced, so repeated calls build one face
  // mesh.
  face.positions.insert(face.positions.end(), vertices, vertices + floats);
  face.normals.insert(face.normals.end(), normals, normals + floats);
  face.indices.insert(face.indices.end(), triangles.begin(), triangles.end());
  return VX_SUCCESS;
}

OUTCOME VXFace::setTextureParams(const char* textureName, double scale, int vertexCount,
                                 const float* uv, const Transform3d& transform) {
  const char* call = "VXFace::setTextureParams";
  // Both a null name and an empty name are refused.
  if (!textureName || !*textureName) return fail(VX_BAD_ARGUMENT, call, "no texture name");
  if (!std::isfinite(scale) || scale <= 0.0) return fail(VX_BAD_ARGUMENT, call, "bad scale");
  if (vertexCount < 0) return fail(VX_BAD_ARGUMENT, call, "negative count");
  if (vertexCount > 0 && !uv) return fail(VX_BAD_ARGUMENT, call, "null texture coordinates");
  if (!finiteArray(uv, static_cast<size_t>(vertexCount) * 2))
    return fail(VX_BAD_ARGUMENT, call, "texture coordinate not finite");
  if (!transform.isFinite()) return fail(VX_BAD_ARGUMENT, call, "transform not finite");
  model::Face& face = scene_->state().body(body_).faces[static_cast<size_t>(face_)];
  const size_t vertices = face.vertexCount();
  const size_t count = static_cast<size_t>(vertexCount);
  // The coordinates belong to the last `count` vertices of the face.
  if (count > vertices)
    return fail(VX_BAD_ARGUMENT, call, "more texture coordinates than vertices");
  // UV pairs already stored must not reach into the last count vertices. With 8 vertices and count
  // 4, 4 stored pairs pass and 6 are refused.
  if (face.uv.size() / 2 > vertices - count)
    return fail(VX_BAD_ARGUMENT, call, "texture coordinates given twice for the same vertices");
  // A face keeps its first texture name. A different name is refused as VX_FAILURE rather than as
  // a bad argument.
  if (!face.textureName.empty() && face.textureName != textureName)
    return fail(VX_FAILURE, call, "the face has the texture " + face.textureName);
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  face.textureName = textureName;
  face.textureScale = scale;
  // Vertices between the stored pairs and the new ones get zero coordinates. With 8 vertices, 2
  // stored pairs and count 4, vertices 2 and 3 are padded with 0.
  face.uv.resize((vertices - count) * 2, 0.0f);
  face.uv.insert(face.uv.end(), uv, uv + count * 2);
  // Scale and transform are overwritten on each call, unlike the coordinates, which accumulate.
  face.textureTransform = vexcore::toModel(transform);
  return VX_SUCCESS;
}

OUTCOME VXFace::setAppearance(const FloatAppearance& appearance) {
  const char* call = "VXFace::setAppearance";
  if (!appearance.isValid()) return fail(VX_BAD_ARGUMENT, call, "bad appearance");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  scene_->state().body(body_).faces[static_cast<size_t>(face_)].appearance =
      vexcore::toModel(appearance);
  return VX_SUCCESS;
}

// ---- VXEdge -----------------------------------------------------------------------------------

namespace {

// Clears the geometry of an edge before a new one is set.
void resetGeometry(model::Edge& e, model::EdgeKind kind) {
  // Colour, pattern, name and flag are left alone; only the geometry fields of every edge kind are
  // cleared. Without this, knots from an earlier setSpline would remain after a later setLine.
  e.kind = kind;
  e.points.clear();
  e.fullCircle = false;
  e.centre = e.axis1 = e.axis2 = {};
  e.startAngle = e.endAngle = 0.0f;
  e.degree = 0;
  e.controlPoints.clear();
  e.weights.clear();
  e.knots.clear();
  e.polygon.clear();
  e.closed = false;
  e.runs.clear();
}

model::Edge& edgeData(VXScene* scene, int body, int edge) {
  return scene->state().body(body).edges[static_cast<size_t>(edge)];
}

}  // namespace

OUTCOME VXEdge::setColor(uint32_t rgb) {
  const char* call = "VXEdge::setColor";
  // Only 24 bits of colour are allowed; 0x01000000 is refused.
  if (rgb > 0x00FFFFFFu) return fail(VX_BAD_ARGUMENT, call, "colour has bits above 23");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  edgeData(scene_, body_, edge_).hasColor = true;
  edgeData(scene_, body_, edge_).color = rgb;
  return VX_SUCCESS;
}

OUTCOME VXEdge::setPattern(int pattern) {
  const char* call = "VXEdge::setPattern";
  if (pattern < 0 || pattern > 255) return fail(VX_BAD_ARGUMENT, call, "unknown line pattern");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  edgeData(scene_, body_, edge_).pattern = pattern;
  return VX_SUCCESS;
}

OUTCOME VXEdge::setPoint(const Point3d& point) {
  const char* call = "VXEdge::setPoint";
  if (!point.isFinite()) return fail(VX_BAD_ARGUMENT, call, "point not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::Edge& e = edgeData(scene_, body_, edge_);
  resetGeometry(e, model::EdgeKind::Point);
  // The point kind keeps its single point in the points list.
  e.points = {vexcore::toModel(point)};
  return VX_SUCCESS;
}

OUTCOME VXEdge::setLine(const Point3d& start, const Point3d& end) {
  const char* call = "VXEdge::setLine";
  if (!start.isFinite() || !end.isFinite()) return fail(VX_BAD_ARGUMENT, call, "point not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::Edge& e = edgeData(scene_, body_, edge_);
  resetGeometry(e, model::EdgeKind::Line);
  e.points = {vexcore::toModel(start), vexcore::toModel(end)};
  return VX_SUCCESS;
}

OUTCOME VXEdge::setCircularArc(const Point3d& start, const Point3d& middle, const Point3d& end,
                               bool full) {
  const char* call = "VXEdge::setCircularArc";
  if (!start.isFinite() || !middle.isFinite() || !end.isFinite())
    return fail(VX_BAD_ARGUMENT, call, "point not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::Edge& e = edgeData(scene_, body_, edge_);
  resetGeometry(e, model::EdgeKind::CircularArc);
  e.points = {vexcore::toModel(start), vexcore::toModel(middle), vexcore::toModel(end)};
  e.fullCircle = full;
  // The circle's centre and axes travel with the points, so a reader needs no geometry of its
  // own; three points on a line give none and keep them zero.
  model::Circle circle;
  // When circleThrough finds no circle, centre, axes and angles stay at the zeros resetGeometry
  // left.
  if (model::circleThrough(e.points[0], e.points[1], e.points[2], &circle)) {
    e.centre = circle.centre;
    // Both axes are scaled by the radius, so each holds a full radius vector.
    e.axis1 = {circle.u.x * circle.radius, circle.u.y * circle.radius, circle.u.z * circle.radius};
    e.axis2 = {circle.v.x * circle.radius, circle.v.y * circle.radius, circle.v.z * circle.radius};
    // startAngle stays 0 from the reset. Only endAngle receives what sweepOf returns for the
    // middle and end points and the full flag.
    e.endAngle = static_cast<float>(model::sweepOf(circle, e.points[1], e.points[2], full));
  }
  return VX_SUCCESS;
}

OUTCOME VXEdge::setArc(const Point3d& centre, const Point3d& axis1, const Point3d& axis2,
                       float startAngle, float endAngle) {
  const char* call = "VXEdge::setArc";
  if (!centre.isFinite() || !axis1.isFinite() || !axis2.isFinite() ||
      !std::isfinite(startAngle) || !std::isfinite(endAngle))
    return fail(VX_BAD_ARGUMENT, call, "value not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::Edge& e = edgeData(scene_, body_, edge_);
  resetGeometry(e, model::EdgeKind::Arc);
  // Centre, axes and angles are stored as given; unlike setCircularArc, nothing is derived and the
  // points list stays empty.
  e.centre = vexcore::toModel(centre);
  e.axis1 = vexcore::toModel(axis1);
  e.axis2 = vexcore::toModel(axis2);
  e.startAngle = startAngle;
  e.endAngle = endAngle;
  return VX_SUCCESS;
}

OUTCOME VXEdge::setSpline(int degree, int count, const float* controlPoints, const float* weights,
                          const float* knots, int knotCount) {
  const char* call = "VXEdge::setSpline";
  // A curve of degree d needs at least d + 1 control points; degree 3 needs 4.
  if (degree < 1 || count < degree + 1) return fail(VX_BAD_ARGUMENT, call, "bad degree or count");
  if (!controlPoints || !knots) return fail(VX_BAD_ARGUMENT, call, "null array");
  // The sum is taken in long long so a count near the int limit cannot overflow. Degree 3 with 4
  // points needs 8 knots.
  if (static_cast<long long>(knotCount) != static_cast<long long>(count) + degree + 1)
    return fail(VX_BAD_ARGUMENT, call, "knot count is not count + degree + 1");
  const size_t n = static_cast<size_t>(count);
  if (!finiteArray(controlPoints, n * 3) || !finiteArray(knots, static_cast<size_t>(knotCount)))
    return fail(VX_BAD_ARGUMENT, call, "value not finite");
  // Equal neighbouring knots pass; only a decrease is refused.
  for (int i = 1; i < knotCount; ++i)
    if (knots[i] < knots[i - 1]) return fail(VX_BAD_ARGUMENT, call, "knots decrease");
  // Weights are optional. When given, there is one per control point and each must be above 0;
  // when null, the weights list is left empty.
  if (weights)
    for (size_t i = 0; i < n; ++i)
      if (!std::isfinite(weights[i]) || weights[i] <= 0.0f)
        return fail(VX_BAD_ARGUMENT, call, "weight not positive");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::Edge& e = edgeData(scene_, body_, edge_);
  resetGeometry(e, model::EdgeKind::Spline);
  e.degree = degree;
  e.controlPoints.assign(controlPoints, controlPoints + n * 3);
  if (weights) e.weights.assign(weights, weights + n);
  e.knots.assign(knots, knots + knotCount);
  return VX_SUCCESS;
}

OUTCOME VXEdge::setPolygon(int count, const float* points, bool closed) {
  const char* call = "VXEdge::setPolygon";
  if (count < 2) return fail(VX_BAD_ARGUMENT, call, "fewer than 2 points");
  if (!points) return fail(VX_BAD_ARGUMENT, call, "null points");
  // Three floats per point.
  const size_t n = static_cast<size_t>(count) * 3;
  if (!finiteArray(points, n)) return fail(VX_BAD_ARGUMENT, call, "point not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::Edge& e = edgeData(scene_, body_, edge_);
  resetGeometry(e, model::EdgeKind::Polygon);
  e.polygon.assign(points, points + n);
  e.closed = closed;
  return VX_SUCCESS;
}

OUTCOME VXEdge::setPolylines(int runCount, const int* counts, const float* points) {
  const char* call = "VXEdge::setPolylines";
  // Stored as a polygon edge with closed left false.
  if (runCount < 1) return fail(VX_BAD_ARGUMENT, call, "no polyline");
  if (!counts || !points) return fail(VX_BAD_ARGUMENT, call, "null array");
  size_t total = 0;
  for (int i = 0; i < runCount; ++i) {
    if (counts[i] < 2) return fail(VX_BAD_ARGUMENT, call, "a polyline of fewer than 2 points");
    total += static_cast<size_t>(counts[i]);
  }
  // The glTF primitive indexes its points with 32 bits.
  if (total > 0xFFFFFFFEu) return fail(VX_BAD_ARGUMENT, call, "too many points");
  if (!finiteArray(points, total * 3)) return fail(VX_BAD_ARGUMENT, call, "point not finite");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  model::Edge& e = edgeData(scene_, body_, edge_);
  resetGeometry(e, model::EdgeKind::Polygon);
  e.polygon.assign(points, points + total * 3);
  // A single run stores no runs list, so it reads like an open polygon from setPolygon. For counts
  // {2,3}, 5 points (15 floats) are stored with runs {2,3}.
  if (runCount > 1) e.runs.assign(counts, counts + runCount);
  return VX_SUCCESS;
}
