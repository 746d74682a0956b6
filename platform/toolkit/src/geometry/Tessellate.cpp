// Meshing of parts and single surfaces through BRepMesh, handed out clockwise from outside.
#include "Tessellate.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopLoc_Location.hxx>
#include <cmath>
#include <unordered_set>

#include "Measure.h"
#include "OcctVectors.h"

namespace vexhost {
namespace {

bool ensureMesh(PartGeometry& part, double chord, double angle) {
  double dc, da;
  defaultFineness(part, &dc, &da);
  if (chord <= 0) chord = dc;
  if (angle <= 0) angle = da;
  if (part.meshChord == chord && part.meshAngle == angle) return true;
  BRepTools::Clean(part.shape);
  BRepMesh_IncrementalMesh mesh(part.shape, chord, false, angle, false);
  if (!mesh.IsDone()) return false;
  part.meshChord = chord;
  part.meshAngle = angle;
  return true;
}

bool meshOf(SurfaceItem* s, SurfaceMesh* out) {
  *out = SurfaceMesh{};
  out->surface = s;
  TopLoc_Location loc;
  Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(s->face, loc);
  if (tri.IsNull()) return false;
  const gp_Trsf& t = loc.Transformation();
  bool reversed = s->face.Orientation() == TopAbs_REVERSED;
  double u0, u1, v0, v1;
  BRepTools::UVBounds(s->face, u0, u1, v0, v1);
  BRepAdaptor_Surface surf(s->face, false);
  int n = tri->NbNodes();
  for (int i = 1; i <= n; ++i) {
    gp_Pnt p = tri->Node(i).Transformed(t);
    out->vertices.push_back(vec(p));
    gp_Vec nv(0, 0, 0);
    std::array<double, 2> uv{0, 0};
    if (tri->HasUVNodes()) {
      gp_Pnt2d q = tri->UVNode(i);
      uv = {u1 > u0 ? (q.X() - u0) / (u1 - u0) : 0, v1 > v0 ? (q.Y() - v0) / (v1 - v0) : 0};
      gp_Pnt sp;
      gp_Vec du, dv;
      surf.D1(q.X(), q.Y(), sp, du, dv);
      nv = du.Crossed(dv);
    }
    out->uv.push_back(uv);
    out->normals.push_back(vec(nv.XYZ()));
  }
  std::vector<gp_Vec> fallback(n, gp_Vec(0, 0, 0));
  for (int k = 1; k <= tri->NbTriangles(); ++k) {
    int a, b, c;
    tri->Triangle(k).Get(a, b, c);
    // Open CASCADE's order runs counter-clockwise about the surface's own normal; the host's
    // runs clockwise seen from outside the material.
    if (reversed)
      out->triangles.push_back({a - 1, b - 1, c - 1});
    else
      out->triangles.push_back({a - 1, c - 1, b - 1});
    gp_Vec e1(tri->Node(a), tri->Node(b)), e2(tri->Node(a), tri->Node(c));
    gp_Vec fn = e1.Crossed(e2);
    for (int v : {a, b, c}) fallback[v - 1] += fn;
  }
  for (int i = 0; i < n; ++i) {
    gp_Vec nv(out->normals[i][0], out->normals[i][1], out->normals[i][2]);
    if (nv.Magnitude() < 1e-12) nv = fallback[i];  // poles and apexes
    if (nv.Magnitude() < 1e-300) continue;
    nv.Normalize();
    nv.Transform(t);
    if (reversed) nv.Reverse();
    out->normals[i] = vec(nv.XYZ());
  }
  return true;
}

// Ids of the features and items on layers that hide what they hold (blank or hidden).
std::unordered_set<int> idsOnHiddenLayers(const PartGeometry& part) {
  std::unordered_set<int> ids;
  for (const Layer& layer : part.layers)
    if (layer.status == kLayerBlank || layer.status == kLayerHidden)
      ids.insert(layer.ids.begin(), layer.ids.end());
  return ids;
}

// A quilt surface is shown when its quilt is active, its feature is a shown one (active, visible
// and not hidden) and neither the quilt, its feature nor the surface is on a hiding layer.
bool isQuiltSurfaceShown(const PartGeometry& part, const SurfaceItem& surface,
                         const std::unordered_set<int>& hiddenIds) {
  const Item* quilt = part.item(surface.quiltId);
  if (!quilt || quilt->inactive || surface.inactive) return false;
  const Feature* feature = quilt->feature ? quilt->feature : surface.feature;
  if (feature && (feature->status != kFeatureActive || !feature->visible || feature->hidden))
    return false;
  if (hiddenIds.count(quilt->id) || hiddenIds.count(surface.id)) return false;
  return !feature || !hiddenIds.count(feature->id);
}

}  // namespace

void defaultFineness(const PartGeometry& part, double* chord, double* angle) {
  Vec3 lo, hi;
  double d = 1.0;
  if (outlineBox(part, &lo, &hi))
    d = std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                  (hi[2] - lo[2]) * (hi[2] - lo[2]));
  *chord = std::max(d * 0.001, 1e-7);
  *angle = 0.5;
}

bool tessellatePart(PartGeometry& part, double chord, double angle, bool withQuilts,
                    std::vector<SurfaceMesh>* out) {
  out->clear();
  if (part.shape.IsNull()) return true;
  if (!ensureMesh(part, chord, angle)) return false;
  // The mesh holds what the host shows: quilts that are hidden stay out of it.
  std::unordered_set<int> hiddenIds;
  if (withQuilts) hiddenIds = idsOnHiddenLayers(part);
  for (auto* s : part.itemsOf<SurfaceItem>(ItemType::Surface)) {
    if (s->datumPlane || (s->quiltId && !withQuilts)) continue;
    if (s->quiltId && !isQuiltSurfaceShown(part, *s, hiddenIds)) continue;
    SurfaceMesh m;
    if (meshOf(s, &m)) out->push_back(std::move(m));
  }
  return true;
}

bool tessellateSurface(PartGeometry& part, SurfaceItem* surface, double chord, double angle,
                       SurfaceMesh* out) {
  if (!surface || surface->datumPlane || part.shape.IsNull()) return false;
  if (!ensureMesh(part, chord, angle)) return false;
  return meshOf(surface, out);
}

}  // namespace vexhost
