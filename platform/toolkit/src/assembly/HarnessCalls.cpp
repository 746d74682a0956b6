// Toolkit calls on cable harnesses: collecting them, their locations, and their tessellation
// (a tube of the harness's radius along its polyline) with the tessellation input records.
#include <ProArray.h>
#include <ProHarness.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "AssemblyModel.h"
#include "host/Arrays.h"
#include "host/HostCall.h"
#include "host/Session.h"

using namespace vexhost;

struct pro_surface_tessellation_input {
  double chord = 0, angle = 0;
};

struct pro_tessellation {
  ProArray facets = nullptr, normals = nullptr, vertices = nullptr;
};

namespace {

// One registry per handle type, holding the handles this file has allocated and not yet freed;
// each call checks membership, so a handle never allocated or already freed is refused with
// PRO_TK_BAD_INPUTS. The set is heap-allocated and never destroyed, so it stays usable while
// static destructors run.
template <class T>
std::set<T*>& live() {
  static auto* set = new std::set<T*>;
  return *set;
}

HarnessModel* harnessOf(ProHarness h) {
  return dynamic_cast<HarnessModel*>(Session::instance().model(h));
}

// The harnesses of the assembly and of every assembly below it, each once.
void collect(const AssemblyModel& a, std::vector<HarnessModel*>& out, std::set<const Model*>& seen) {
  // Visiting each assembly once keeps a sub-assembly used by several components from adding its
  // harnesses again.
  if (!seen.insert(&a).second) return;
  for (HarnessModel* h : a.harnesses)
    if (Session::instance().model(h->handle())) out.push_back(h);
  for (const AssemblyComponent& c : a.components)
    if (auto* sub = dynamic_cast<const AssemblyModel*>(c.model)) collect(*sub, out, seen);
}

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 unit(const Vec3& v) {
  double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return n > 0 ? Vec3{v[0] / n, v[1] / n, v[2] / n} : Vec3{0, 0, 0};
}

}  // namespace

extern "C" {

ProError ProAssemblyHarnessesCollect(ProAssembly assembly, ProHarness** harnesses) {
  VEX_HOST_CALL();
  AssemblyModel* a = assemblyOf(assembly);
  if (!a || !harnesses) return PRO_TK_BAD_INPUTS;
  std::vector<HarnessModel*> found;
  std::set<const Model*> seen;
  collect(*a, found, seen);
  ProArray array = nullptr;
  if (arrayAlloc(0, sizeof(ProHarness), 4, &array) != PRO_TK_NO_ERROR) return PRO_TK_OUT_OF_MEMORY;
  for (HarnessModel* h : found) {
    ProHarness handle = static_cast<ProHarness>(h->handle());
    arrayAdd(&array, PRO_VALUE_UNUSED, 1, &handle);
  }
  *harnesses = static_cast<ProHarness*>(array);
  return PRO_TK_NO_ERROR;
}

ProError ProHarnessLocationsCollect(ProAssembly assembly, ProHarness harness,
                                    ProCablelocation** locations) {
  VEX_HOST_CALL();
  AssemblyModel* a = assemblyOf(assembly);
  HarnessModel* h = harnessOf(harness);
  if (!a || !h || !locations) return PRO_TK_BAD_INPUTS;
  std::vector<HarnessModel*> found;
  std::set<const Model*> seen;
  collect(*a, found, seen);
  // A harness outside this assembly's tree gives PRO_TK_E_NOT_FOUND, even when the session knows
  // it.
  if (std::find(found.begin(), found.end(), h) == found.end()) return PRO_TK_E_NOT_FOUND;
  ProArray array = nullptr;
  if (arrayAlloc(0, sizeof(ProCablelocation), 4, &array) != PRO_TK_NO_ERROR)
    return PRO_TK_OUT_OF_MEMORY;
  for (size_t i = 0; i < h->points.size(); ++i) {
    ProCablelocation l{};
    // Location ids count from 1 in point order; the points are copied unchanged, in the harness's
    // units and its owner's frame.
    l.id = int(i) + 1;
    for (int k = 0; k < 3; ++k) l.point[k] = h->points[i][k];
    l.owner = static_cast<ProAssembly>(h->owner->handle());
    arrayAdd(&array, PRO_VALUE_UNUSED, 1, &l);
  }
  *locations = static_cast<ProCablelocation*>(array);
  return PRO_TK_NO_ERROR;
}

ProError ProSurfacetessellationinputAlloc(ProSurfaceTessellationInput* input) {
  VEX_HOST_CALL();
  if (!input) return PRO_TK_BAD_INPUTS;
  *input = new pro_surface_tessellation_input;
  live<pro_surface_tessellation_input>().insert(*input);
  return PRO_TK_NO_ERROR;
}

ProError ProSurfacetessellationinputChordheightSet(ProSurfaceTessellationInput input, double chord) {
  VEX_HOST_CALL();
  // The negated comparison also refuses NaN, and isfinite refuses infinity; zero is accepted and
  // leaves the side count at its default.
  if (!live<pro_surface_tessellation_input>().count(input) || !(chord >= 0) || !std::isfinite(chord))
    return PRO_TK_BAD_INPUTS;
  input->chord = chord;
  return PRO_TK_NO_ERROR;
}

ProError ProSurfacetessellationinputAnglecontrolSet(ProSurfaceTessellationInput input, double angle) {
  VEX_HOST_CALL();
  if (!live<pro_surface_tessellation_input>().count(input) || !(angle >= 0) || !std::isfinite(angle))
    return PRO_TK_BAD_INPUTS;
  input->angle = angle;
  return PRO_TK_NO_ERROR;
}

ProError ProSurfacetessellationinputFree(ProSurfaceTessellationInput input) {
  VEX_HOST_CALL();
  if (!live<pro_surface_tessellation_input>().erase(input)) return PRO_TK_BAD_INPUTS;
  delete input;
  return PRO_TK_NO_ERROR;
}

ProError ProHarnessTessellationGet(ProHarness harness, ProSurfaceTessellationInput input,
                                   ProTessellation* tessellation) {
  VEX_HOST_CALL();
  HarnessModel* h = harnessOf(harness);
  if (!h || !tessellation || !live<pro_surface_tessellation_input>().count(input))
    return PRO_TK_BAD_INPUTS;
  // Sides of the tube: enough for the chord height asked for (the default: 16).
  int sides = 16;
  // A chord at or above the radius also keeps 16 sides. Otherwise step is the angle one side may
  // span for that chord height: radius 1 and chord 0.01 give step 2·acos(0.99) ≈ 0.283, and
  // 2π/0.283 ≈ 22.2 rounds up to 23 sides.
  if (input->chord > 0 && input->chord < h->radius) {
    double step = 2 * std::acos(1 - input->chord / h->radius);
    // Clamped as a double: a chord tiny beside the radius makes the step 0 and the count infinite.
    sides = int(std::clamp(std::ceil(2 * M_PI / step), 6.0, 64.0));
  }
  auto* t = new pro_tessellation;
  arrayAlloc(0, sizeof(ProTriangle), 64, &t->facets);
  arrayAlloc(0, sizeof(ProVector), 64, &t->normals);
  arrayAlloc(0, sizeof(Pro3dPnt), 64, &t->vertices);
  int base = 0;
  // Each segment of the polyline becomes an open tube with two rings of its own; rings are not
  // shared between neighbouring segments, and the ends are not capped.
  for (size_t i = 0; i + 1 < h->points.size(); ++i) {
    Vec3 a = h->points[i], b = h->points[i + 1];
    Vec3 axis = unit(sub(b, a));
    // A segment whose ends coincide has no direction; it is skipped before any vertex is added, so
    // base stays aligned with the vertex array.
    if (axis == Vec3{0, 0, 0}) continue;
    // The helper is an axis that is not near-parallel to the segment, so the cross product that
    // gives u never comes out near zero.
    Vec3 helper = std::fabs(axis[0]) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 u = unit(cross(axis, helper)), v = cross(axis, u);
    for (int end = 0; end < 2; ++end)
      for (int k = 0; k < sides; ++k) {
        // For end 0 the vertex base+k lies on the ring at a, and for end 1 the vertex base+sides+k
        // lies on the ring at b, both at angle phi around the axis; n is the radial direction and
        // doubles as the normal.
        double phi = 2 * M_PI * k / sides;
        Vec3 n{u[0] * std::cos(phi) + v[0] * std::sin(phi), u[1] * std::cos(phi) + v[1] * std::sin(phi),
               u[2] * std::cos(phi) + v[2] * std::sin(phi)};
        const Vec3& c = end ? b : a;
        Pro3dPnt p{c[0] + h->radius * n[0], c[1] + h->radius * n[1], c[2] + h->radius * n[2]};
        ProVector nn{n[0], n[1], n[2]};
        arrayAdd(&t->vertices, PRO_VALUE_UNUSED, 1, p);
        arrayAdd(&t->normals, PRO_VALUE_UNUSED, 1, nn);
      }
    for (int k = 0; k < sides; ++k) {
      int k1 = (k + 1) % sides;
      // Clockwise seen from outside.
      ProTriangle t1{base + k, base + sides + k, base + k1};
      ProTriangle t2{base + k1, base + sides + k, base + sides + k1};
      arrayAdd(&t->facets, PRO_VALUE_UNUSED, 1, t1);
      arrayAdd(&t->facets, PRO_VALUE_UNUSED, 1, t2);
    }
    // For example, with 16 sides each kept segment adds 32 vertices, 32 normals and 32 triangles.
    base += 2 * sides;
  }
  live<pro_tessellation>().insert(t);
  *tessellation = t;
  return PRO_TK_NO_ERROR;
}

ProError ProTessellationFacetsGet(ProTessellation t, ProTriangle** facets) {
  VEX_HOST_CALL();
  if (!live<pro_tessellation>().count(t) || !facets) return PRO_TK_BAD_INPUTS;
  *facets = static_cast<ProTriangle*>(t->facets);
  return PRO_TK_NO_ERROR;
}

ProError ProTessellationNormalsGet(ProTessellation t, ProVector** normals) {
  VEX_HOST_CALL();
  if (!live<pro_tessellation>().count(t) || !normals) return PRO_TK_BAD_INPUTS;
  *normals = static_cast<ProVector*>(t->normals);
  return PRO_TK_NO_ERROR;
}

ProError ProTessellationVerticesGet(ProTessellation t, Pro3dPnt** vertices) {
  VEX_HOST_CALL();
  if (!live<pro_tessellation>().count(t) || !vertices) return PRO_TK_BAD_INPUTS;
  *vertices = static_cast<Pro3dPnt*>(t->vertices);
  return PRO_TK_NO_ERROR;
}

ProError ProTessellationFree(ProTessellation* t) {
  VEX_HOST_CALL();
  if (!t) return PRO_TK_BAD_INPUTS;
  // Freeing a null handle succeeds and does nothing; after a successful free the caller's handle
  // is set to null.
  if (!*t) return PRO_TK_NO_ERROR;
  if (!live<pro_tessellation>().erase(*t)) return PRO_TK_BAD_INPUTS;
  arrayFree(&(*t)->facets);
  arrayFree(&(*t)->normals);
  arrayFree(&(*t)->vertices);
  delete *t;
  *t = nullptr;
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
