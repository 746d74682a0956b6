// Meshing of parts and single surfaces through BRepMesh, handed out clockwise from outside.
#include "Tessellate.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <cmath>
#include <list>
#include <unordered_map>
#include <unordered_set>

#include "Measure.h"
#include "MeshThreads.h"
#include "OcctVectors.h"
#include "ShapeMesher.h"

namespace vexhost {
namespace {

// Finenesses kept at once: a publish asks for two (its quality and the texture fineness), a
// window image a third; older ones are meshed again when asked for.
constexpr size_t kKeptFinenesses = 4;

}  // namespace

struct MeshCache {
  struct Meshed {
    Handle(Poly_Triangulation) triangulation;
    TopLoc_Location location;
  };
  struct Fineness {
    double chord = 0, angle = 0;
    std::unordered_map<const SurfaceItem*, Meshed> faces;
  };
  std::list<Fineness> sets;  // the most recently used first
  int meshings = 0;
};

namespace {

using Fineness = MeshCache::Fineness;

// Faces each meshing thread should have before a part is meshed in parallel.
constexpr int kFacesPerThread = 4;

// The part's triangulations at this fineness: kept ones, or the shape meshed afresh and its
// faces' triangulations kept. Null when the kernel cannot mesh it.
const Fineness* ensureMesh(PartGeometry& part, double chord, double angle) {
  // The default needs the outline: only asked for when the caller leaves a value to it.
  if (chord <= 0 || angle <= 0) {
    double dc, da;
    defaultFineness(part, &dc, &da);
    if (chord <= 0) chord = dc;
    if (angle <= 0) angle = da;
  }
  if (!part.meshes) part.meshes = std::make_shared<MeshCache>();
  std::list<Fineness>& sets = part.meshes->sets;
  for (auto it = sets.begin(); it != sets.end(); ++it) {
    if (it->chord != chord || it->angle != angle) continue;
    sets.splice(sets.begin(), sets, it);
    return &sets.front();
  }
  BRepTools::Clean(part.shape);
  ++part.meshes->meshings;
  // Faces are meshed side by side; each face's triangles are the same as on one thread. A part
  // of few faces meshes on the calling thread: sharing them out costs more than it saves.
  int threads = prepareMeshingThreads();
  int faces = 0;
  for (TopExp_Explorer f(part.shape, TopAbs_FACE); f.More() && faces < kFacesPerThread * threads;
       f.Next())
    ++faces;
  bool parallel = threads > 1 && faces >= kFacesPerThread * threads;
  if (!meshShape(part.shape, chord, angle, parallel)) return nullptr;
  Fineness made;
  made.chord = chord;
  made.angle = angle;
  for (const SurfaceItem* s : part.itemsOf<SurfaceItem>(ItemType::Surface)) {
    if (s->datumPlane) continue;
    MeshCache::Meshed meshed;
    meshed.triangulation = BRep_Tool::Triangulation(s->face, meshed.location);
    if (!meshed.triangulation.IsNull()) made.faces.emplace(s, std::move(meshed));
  }
  sets.push_front(std::move(made));
  if (sets.size() > kKeptFinenesses) sets.pop_back();
  return &sets.front();
}

bool meshOf(const Fineness& set, SurfaceItem* s, SurfaceMesh* out) {
  *out = SurfaceMesh{};
  out->surface = s;
  auto found = set.faces.find(s);
  if (found == set.faces.end()) return false;
  const TopLoc_Location& loc = found->second.location;
  const Handle(Poly_Triangulation)& tri = found->second.triangulation;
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
  const Fineness* set = ensureMesh(part, chord, angle);
  if (!set) return false;
  // The mesh holds what the host shows: quilts that are hidden stay out of it.
  std::unordered_set<int> hiddenIds;
  if (withQuilts) hiddenIds = idsOnHiddenLayers(part);
  for (auto* s : part.itemsOf<SurfaceItem>(ItemType::Surface)) {
    if (s->datumPlane || (s->quiltId && !withQuilts)) continue;
    if (s->quiltId && !isQuiltSurfaceShown(part, *s, hiddenIds)) continue;
    SurfaceMesh m;
    if (meshOf(*set, s, &m)) out->push_back(std::move(m));
  }
  return true;
}

int meshingCount(const PartGeometry& part) {
  return part.meshes ? part.meshes->meshings : 0;
}

bool tessellateSurface(PartGeometry& part, SurfaceItem* surface, double chord, double angle,
                       SurfaceMesh* out) {
  if (!surface || surface->datumPlane || part.shape.IsNull()) return false;
  const Fineness* set = ensureMesh(part, chord, angle);
  return set && meshOf(*set, surface, out);
}

}  // namespace vexhost
