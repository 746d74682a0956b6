// Assembly models: components and their placements at any depth, mass properties and outline
// over the placed components.
#include "AssemblyModel.h"

#include <math_Jacobi.hxx>
#include <math_Matrix.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "Measure.h"
#include "host/Session.h"

namespace vexhost {
namespace {

// Assemblies derive from PartModel, so this returns their own unit; any other model counts as
// millimetres.
double lengthSi(const Model* m) {
  auto* p = dynamic_cast<const PartModel*>(m);
  return p ? p->geometry->lengthUnit.siFactor : 0.001;
}

// Models that are not PartModels count as kilograms.
double massSi(const Model* m) {
  auto* p = dynamic_cast<const PartModel*>(m);
  return p ? p->geometry->massUnit.siFactor : 1.0;
}

// The component's placement with its origin in metres.
Matrix4 metrePlacement(const AssemblyModel& parent, const AssemblyComponent& c, bool exploded) {
  Matrix4 m = c.placement;
  double si = parent.geometry->lengthUnit.siFactor;
  for (int k = 0; k < 3; ++k) m[3][k] = (m[3][k] + (exploded ? c.explode[k] : 0)) * si;
  return m;
}

// Treats p as a row vector: p's coordinates weight the three axis rows, then the origin row is
// added.
Vec3 place(const Matrix4& m, const Vec3& p) {
  Vec3 out{};
  for (int c = 0; c < 3; ++c) out[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
  return out;
}

}  // namespace

Matrix4 identityMatrix() {
  Matrix4 m{};
  for (int i = 0; i < 4; ++i) m[i][i] = 1;
  return m;
}

// This is the plain product a·b. With row vectors it applies a first and then b.
Matrix4 then(const Matrix4& a, const Matrix4& b) {
  Matrix4 m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) m[r][c] += a[r][k] * b[k][c];
  return m;
}

AssemblyModel::AssemblyModel(std::unique_ptr<PartGeometry> own) : PartModel(std::move(own)) {
  type = PRO_MDL_ASSEMBLY;
}

// Null when the id is unknown, or when components changed after the last indexComponents.
const AssemblyComponent* AssemblyModel::component(int id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : &components[it->second];
}

// Maps each id to its position in components and has to run again after any change to that vector.
void AssemblyModel::indexComponents() {
  index_.clear();
  for (size_t i = 0; i < components.size(); ++i) index_[components[i].id] = i;
}

// Each component model is listed once, in first-seen order, followed by every harness.
std::vector<Model*> AssemblyModel::uses() const {
  std::vector<Model*> out;
  std::set<Model*> seen;
  for (const AssemblyComponent& c : components)
    if (seen.insert(c.model).second) out.push_back(c.model);
  for (HarnessModel* h : harnesses) out.push_back(h);
  return out;
}

// -1 means no representation is active, so all components are included; an active id that matches
// no rep also includes everything.
bool AssemblyModel::included(int componentId) const {
  int active = geometry->activeRep;
  if (active == -1) return true;
  for (const SimpRep& r : geometry->simpreps)
    if (r.id == active)
      return std::find(r.exclude.begin(), r.exclude.end(), componentId) == r.exclude.end();
  return true;
}

AssemblyModel* assemblyOf(ProMdl model) {
  return dynamic_cast<AssemblyModel*>(Session::instance().model(model));
}

// Walks the ids down from root, taking each level's placement in metres so levels in different
// units compose. Composing leaf first gives the leaf-to-root placement, and its origin is then
// converted back to root units. It fails when an id is unknown at its level or a non-final id
// names a part. Only the root's exploded flag applies.
bool pathPlacement(AssemblyModel* root, const int* ids, int count, Matrix4* out) {
  bool exploded = root->exploded;
  Matrix4 chain = identityMatrix();  // leaf to root, origins in metres
  std::vector<Matrix4> levels;
  AssemblyModel* level = root;
  for (int i = 0; i < count; ++i) {
    const AssemblyComponent* c = level ? level->component(ids[i]) : nullptr;
    if (!c) return false;
    levels.push_back(metrePlacement(*level, *c, exploded));
    level = dynamic_cast<AssemblyModel*>(c->model);
  }
  for (auto it = levels.rbegin(); it != levels.rend(); ++it) chain = then(chain, *it);
  double si = root->geometry->lengthUnit.siFactor;
  for (int k = 0; k < 3; ++k) chain[3][k] /= si;
  *out = chain;
  return true;
}

// Sums the active, included components recursively, each scaled into this assembly's units.
// Example: a millimetre part in a metre assembly gets s = 0.001, so its volume scales by 1e-9.
MassProps assemblyMass(const AssemblyModel& a) {
  MassProps total;
  double si = a.geometry->lengthUnit.siFactor, msi = a.geometry->massUnit.siFactor;
  double origin[3][3] = {};  // inertia tensor about the assembly's origin
  Vec3 moment{};
  for (const AssemblyComponent& c : a.components) {
    if ((c.feature && c.feature->status != kFeatureActive) || !a.included(c.id)) continue;
    MassProps m;
    if (auto* sub = dynamic_cast<const AssemblyModel*>(c.model))
      m = assemblyMass(*sub);
    else if (auto* p = dynamic_cast<const PartModel*>(c.model))
      m = massProperties(*p->geometry);
    else
      continue;
    double s = lengthSi(c.model) / si, w = massSi(c.model) / msi;
    double mass = m.mass * w;
    Matrix4 pl = c.placement;
    // The placement's origin is already in assembly units, so only the component's own centre is
    // scaled.
    Vec3 centre = place(pl, {m.centre[0] * s, m.centre[1] * s, m.centre[2] * s});
    total.volume += m.volume * s * s * s;
    total.area += m.area * s * s;
    total.mass += mass;
    for (int k = 0; k < 3; ++k) moment[k] += mass * centre[k];
    // R^T T R with R's rows the component's axes, then the parallel axis term.
    double r2 = centre[0] * centre[0] + centre[1] * centre[1] + centre[2] * centre[2];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double t = 0;
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) t += pl[k][i] * m.centreTensor[k][l] * pl[l][j];
        // Rotates the component's centre tensor into assembly axes, scales it by mass and length
        // squared, then adds m(r²I − rrᵀ) to move it to the origin.
        origin[i][j] += t * w * s * s + mass * ((i == j ? r2 : 0) - centre[i] * centre[j]);
      }
  }
  // When the total mass is zero, the centre keeps its default.
  if (total.mass > 0)
    for (int k = 0; k < 3; ++k) total.centre[k] = moment[k] / total.mass;
  total.density = total.volume > 0 ? total.mass / total.volume : 0;
  const Vec3& g = total.centre;
  double g2 = g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
  math_Matrix centre(1, 3, 1, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      total.csysTensor[i][j] = origin[i][j];
      // The inertia form negates the off-diagonal products of the tensor.
      total.csysInertia[i][j] = i == j ? origin[i][j] : -origin[i][j];
      // The parallel axis term is taken back off, giving the tensor about the centre of gravity.
      total.centreTensor[i][j] = origin[i][j] - total.mass * ((i == j ? g2 : 0) - g[i] * g[j]);
      centre(i + 1, j + 1) = total.centreTensor[i][j];
    }
  math_Jacobi jacobi(centre);
  // When Jacobi fails, the principal moments and axes keep their defaults.
  if (jacobi.IsDone())
    for (int i = 0; i < 3; ++i) {
      total.principalMoments[i] = jacobi.Value(i + 1);
      // Jacobi's eigenvectors are columns; each one becomes a row of principalAxes.
      for (int k = 0; k < 3; ++k) total.principalAxes[i][k] = jacobi.Vectors()(k + 1, i + 1);
    }
  return total;
}

// Grows one box from the own geometry's box and from all eight placed corners of each active,
// included component's box, so rotated components are covered. It returns false when nothing had a
// box.
bool assemblyOutline(const AssemblyModel& a, Vec3* lo, Vec3* hi) {
  const double inf = std::numeric_limits<double>::infinity();
  Vec3 l{inf, inf, inf}, h{-inf, -inf, -inf};
  bool any = false;
  auto grow = [&](const Vec3& p) {
    for (int k = 0; k < 3; ++k) {
      l[k] = std::min(l[k], p[k]);
      h[k] = std::max(h[k], p[k]);
    }
    any = true;
  };
  Vec3 ol, oh;
  if (outlineBox(*a.geometry, &ol, &oh)) {
    grow(ol);
    grow(oh);
  }
  double si = a.geometry->lengthUnit.siFactor;
  for (const AssemblyComponent& c : a.components) {
    if ((c.feature && c.feature->status != kFeatureActive) || !a.included(c.id)) continue;
    Vec3 cl, ch;
    bool found = false;
    if (auto* sub = dynamic_cast<const AssemblyModel*>(c.model))
      found = assemblyOutline(*sub, &cl, &ch);
    else if (auto* p = dynamic_cast<const PartModel*>(c.model))
      found = outlineBox(*p->geometry, &cl, &ch);
    if (!found) continue;
    double s = lengthSi(c.model) / si;
    for (int corner = 0; corner < 8; ++corner) {
      Vec3 p{(corner & 1 ? ch : cl)[0] * s, (corner & 2 ? ch : cl)[1] * s,
             (corner & 4 ? ch : cl)[2] * s};
      grow(place(c.placement, p));
    }
  }
  if (!any) return false;
  *lo = l;
  *hi = h;
  return true;
}

}  // namespace vexhost
