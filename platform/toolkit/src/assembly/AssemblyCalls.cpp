// Toolkit calls on assembly models: component models and paths, the exploded state, the
// displayed components, feature groups and simplified representations of assemblies.
#include <ProAssembly.h>
#include <ProMdl.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "AssemblyModel.h"
#include "Visit.h"
#include "host/Arrays.h"
#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using namespace vexhost;

namespace {

// Holds every ProSimprepdata handed out by ProSimprepdataGet and not yet freed, and
// ProSimprepdataFree accepts only pointers found here. The set is created with new and never
// deleted, so it stays usable during static destruction.
std::set<ProSimprepdata*>& liveSimprepdata() {
  static auto* live = new std::set<ProSimprepdata*>;
  return *live;
}

// A handle resolves only if its type is PRO_FEATURE, its owner is an assembly and its id names a
// component of that assembly. The owner is written out only on success.
const AssemblyComponent* componentOf(const ProAsmcomp* c, AssemblyModel** owner = nullptr) {
  if (!c || c->type != PRO_FEATURE) return nullptr;
  AssemblyModel* a = assemblyOf(c->owner);
  if (!a) return nullptr;
  if (owner) *owner = a;
  return a->component(c->id);
}

const PartGeometry::Group* groupOf(const ProGroup* g, PartModel** owner = nullptr) {
  if (!g) return nullptr;
  PartModel* p = partOf(g->owner);
  if (!p) return nullptr;
  const auto& groups = p->geometry->groups();
  // Group ids are 1-based: id 1 maps to groups[0], while id 0 or an id past the count gives null.
  if (g->id < 1 || g->id > int(groups.size())) return nullptr;
  if (owner) *owner = p;
  return &groups[g->id - 1];
}

// A component is displayed when it has no feature or an active one, and the assembly also includes
// its id.
bool displayed(const AssemblyModel& a, const AssemblyComponent& c) {
  return (!c.feature || c.feature->status == kFeatureActive) && a.included(c.id);
}

// Walks the displayed components depth-first. ids holds the component-id path from root down to
// the current level and is pushed and popped around each component, while visited records whether
// any action ran.
ProError visitDisplayed(AssemblyModel* root, AssemblyModel* level, std::vector<int>& ids,
                        ProDispCompVisitAction action, ProDispCompFilterAction filter,
                        ProAppData data, bool* visited) {
  // A copy: the action may change the model's state while the visit runs.
  std::vector<AssemblyComponent> list = level->components;
  for (const AssemblyComponent& c : list) {
    // Each entry is checked again, because an earlier callback may have erased the root or removed
    // this component.
    if (!Session::instance().model(root->handle()) || !level->component(c.id)) continue;
    // Components are pushed only while ids.size() <= PRO_MAX_ASSEM_LEVEL - 2, so paths hold at
    // most PRO_MAX_ASSEM_LEVEL - 1 ids. With a limit of 25, nothing deeper than 24 levels is
    // visited.
    if (!displayed(*level, c) || ids.size() + 1 >= PRO_MAX_ASSEM_LEVEL) continue;
    ids.push_back(c.id);
    ProAsmcomppath path{};
    path.owner = static_cast<ProSolid>(root->handle());
    for (int i = 0; i < PRO_MAX_ASSEM_LEVEL; ++i)
      path.comp_id_table[i] = i < int(ids.size()) ? ids[i] : -1;
    path.table_num = int(ids.size());
    ProSolid model = static_cast<ProSolid>(c.model->handle());
    // Each callback gets a fresh copy of the path, so changes made by one callback do not reach
    // the next.
    ProAsmcomppath copy = path;
    // A filter result of CONTINUE skips both the component and everything below it.
    if (filter && filter(&copy, model, data) == PRO_TK_CONTINUE) {
      ids.pop_back();
      continue;
    }
    *visited = true;
    copy = path;
    // The action is called with PRO_B_TRUE before the component's children and with PRO_B_FALSE
    // after them. Any status other than NO_ERROR or CONTINUE stops the whole walk and is returned.
    ProError status = action(&copy, model, PRO_B_TRUE, data);
    if (status != PRO_TK_NO_ERROR && status != PRO_TK_CONTINUE) return status;
    if (auto* sub = dynamic_cast<AssemblyModel*>(c.model)) {
      status = visitDisplayed(root, sub, ids, action, filter, data, visited);
      // The recursion returns either NO_ERROR or a stopping status, so any other result is passed
      // up unchanged.
      if (status != PRO_TK_NO_ERROR) return status;
    }
    copy = path;
    status = action(&copy, model, PRO_B_FALSE, data);
    if (status != PRO_TK_NO_ERROR && status != PRO_TK_CONTINUE) return status;
    ids.pop_back();
  }
  return PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" {

ProError ProAsmcompMdlGet(ProAsmcomp* component, ProMdl* model) {
  VEX_HOST_CALL();
  const AssemblyComponent* c = componentOf(component);
  if (!c || !model) return PRO_TK_BAD_INPUTS;
  // The component's model must still be in session; a component whose model was erased gives
  // E_NOT_FOUND.
  if (!Session::instance().model(c->model->handle())) return PRO_TK_E_NOT_FOUND;
  *model = c->model->handle();
  return PRO_TK_NO_ERROR;
}

ProError ProAsmcomppathInit(ProSolid root, ProIdTable table, int table_num, ProAsmcomppath* path) {
  VEX_HOST_CALL();
  // table_num may be 0 through PRO_MAX_ASSEM_LEVEL, and a table is required only when table_num is
  // above 0.
  if (!path || !Session::instance().model(static_cast<ProMdl>(root)) || table_num < 0 ||
      table_num > PRO_MAX_ASSEM_LEVEL || (table_num > 0 && !table))
    return PRO_TK_BAD_INPUTS;
  *path = ProAsmcomppath{};
  path->owner = root;
  for (int i = 0; i < PRO_MAX_ASSEM_LEVEL; ++i)
    path->comp_id_table[i] = i < table_num ? table[i] : -1;
  path->table_num = table_num;
  return PRO_TK_NO_ERROR;
}

ProError ProAsmcomppathTrfGet(ProAsmcomppath* path, ProBoolean bottom_up, ProMatrix transformation) {
  VEX_HOST_CALL();
  if (!path || !transformation || !Session::instance().model(static_cast<ProMdl>(path->owner)) ||
      path->table_num < 0 || path->table_num > PRO_MAX_ASSEM_LEVEL)
    return PRO_TK_BAD_INPUTS;
  // An empty path yields the identity matrix without looking at the assembly.
  Matrix4 m = identityMatrix();
  if (path->table_num > 0) {
    AssemblyModel* root = assemblyOf(static_cast<ProMdl>(path->owner));
    if (!root || !pathPlacement(root, path->comp_id_table, path->table_num, &m))
      return PRO_TK_E_NOT_FOUND;
  }
  // The placement keeps its translation in row 3. Because a rigid placement's rotation is
  // orthonormal, its inverse is the transposed rotation with translation -t·Rᵀ. For a pure
  // translation (1,2,3), the inverse's row 3 is (-1,-2,-3).
  if (!bottom_up) {  // the inverse of a rigid placement
    Matrix4 inv{};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) inv[r][c] = m[c][r];
    for (int c = 0; c < 3; ++c)
      inv[3][c] = -(m[3][0] * inv[0][c] + m[3][1] * inv[1][c] + m[3][2] * inv[2][c]);
    inv[3][3] = 1;
    m = inv;
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) transformation[r][c] = m[r][c];
  return PRO_TK_NO_ERROR;
}

ProError ProAssemblyIsExploded(ProAssembly assembly, ProBoolean* exploded) {
  VEX_HOST_CALL();
  AssemblyModel* a = assemblyOf(assembly);
  if (!a || !exploded) return PRO_TK_BAD_INPUTS;
  *exploded = a->exploded ? PRO_B_TRUE : PRO_B_FALSE;
  return PRO_TK_NO_ERROR;
}

ProError ProAssemblyExplode(ProAssembly assembly) {
  VEX_HOST_CALL();
  AssemblyModel* a = assemblyOf(assembly);
  if (!a) return PRO_TK_BAD_INPUTS;
  a->exploded = true;
  return PRO_TK_NO_ERROR;
}

ProError ProAssemblyUnexplode(ProAssembly assembly) {
  VEX_HOST_CALL();
  AssemblyModel* a = assemblyOf(assembly);
  if (!a) return PRO_TK_BAD_INPUTS;
  a->exploded = false;
  return PRO_TK_NO_ERROR;
}

ProError ProSolidDispCompVisit(ProSolid solid, ProDispCompVisitAction action,
                               ProDispCompFilterAction filter, ProAppData data) {
  VEX_HOST_CALL();
  AssemblyModel* a = assemblyOf(solid);
  // The solid must be in session before the part-or-assembly distinction is made, so an unknown
  // handle is BAD_INPUTS and not E_NOT_FOUND.
  if (!action || !Session::instance().model(static_cast<ProMdl>(solid))) return PRO_TK_BAD_INPUTS;
  if (!a) return PRO_TK_E_NOT_FOUND;  // a part shows no components
  std::vector<int> ids;
  bool visited = false;
  ProError status = visitDisplayed(a, a, ids, action, filter, data, &visited);
  if (status != PRO_TK_NO_ERROR) return status;
  // A walk that ran no action, because nothing was displayed or everything was filtered out,
  // reports E_NOT_FOUND.
  return visited ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}

ProError ProSolidGroupVisit(ProSolid solid, ProGroupVisitAction action, ProGroupFilterAction filter,
                            ProAppData data) {
  VEX_HOST_CALL();
  PartModel* p = partOf(solid);
  if (!p || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProGroup> list;
  int n = int(p->geometry->groups().size());
  // Handles are built with 1-based ids to match groupOf.
  for (int i = 1; i <= n; ++i) list.push_back(ProGroup{solid, i});
  // The lambda tells whether a group handle still refers to a group of that part.
  return runToolkitVisit(
      list, [](const ProGroup& g) { return groupOf(&g) != nullptr; }, filter, action, data);
}

ProError ProUdfNameGet(ProGroup* group, ProName name, ProName instance_name) {
  VEX_HOST_CALL();
  const PartGeometry::Group* g = groupOf(group);
  if (!g || !name) return PRO_TK_BAD_INPUTS;
  // The name comes from the group's first member. The instance name, when one is requested, is
  // always returned empty.
  copyToBuffer(widen(g->first), name, PRO_NAME_SIZE);
  if (instance_name) instance_name[0] = L'\0';
  return PRO_TK_NO_ERROR;
}

ProError ProGroupFeatureVisit(ProGroup* group, ProFeatureVisitAction action,
                              ProFeatureFilterAction filter, ProAppData data) {
  VEX_HOST_CALL();
  PartModel* p = nullptr;
  const PartGeometry::Group* g = groupOf(group, &p);
  if (!g || !action) return PRO_TK_BAD_INPUTS;
  std::vector<ProFeature> list;
  // Each feature id of the group becomes a feature handle owned by the same part, and the lambda
  // below checks that the feature still exists.
  for (int id : g->second) list.push_back(ProFeature{PRO_FEATURE, id, p->handle()});
  return runToolkitVisit(
      list,
      [](const ProFeature& f) {
        PartModel* q = partOf(f.owner);
        return q && q->geometry->feature(f.id);
      },
      filter, action, data);
}

ProError ProFeatureGroupStatusGet(ProFeature* feature, ProGroupStatus* status) {
  VEX_HOST_CALL();
  if (!feature || !status || feature->type != PRO_FEATURE) return PRO_TK_BAD_INPUTS;
  PartModel* p = partOf(feature->owner);
  Feature* f = p ? p->geometry->feature(feature->id) : nullptr;
  if (!f) return PRO_TK_BAD_INPUTS;
  *status = f->group.empty() ? PRO_GROUP_NONE : PRO_GROUP_MEMBER;
  return PRO_TK_NO_ERROR;
}

ProError ProSimprepdataGet(ProSimprep* rep, ProSimprepdata** data) {
  VEX_HOST_CALL();
  if (!rep || !data) return PRO_TK_BAD_INPUTS;
  AssemblyModel* a = assemblyOf(static_cast<ProMdl>(rep->owner));
  if (!a) return PRO_TK_BAD_INPUTS;
  const SimpRep* found = nullptr;
  // With no break in the loop, the last representation with a matching id wins.
  for (const SimpRep& r : a->geometry->simpreps)
    if (r.id == rep->id) found = &r;
  // Id -1 is accepted without a matching representation and gives data with no exclusions.
  if (!found && rep->id != -1) return PRO_TK_E_NOT_FOUND;
  auto* out = new ProSimprepdata{rep->id, 0, nullptr};
  if (found && !found->exclude.empty()) {
    out->n_excluded = int(found->exclude.size());
    // The excluded array is allocated with new[] only when the list is non-empty, which matches
    // the delete[] in ProSimprepdataFree.
    out->excluded = new int[found->exclude.size()];
    std::copy(found->exclude.begin(), found->exclude.end(), out->excluded);
  }
  liveSimprepdata().insert(out);
  *data = out;
  return PRO_TK_NO_ERROR;
}

ProError ProSimprepdataFree(ProSimprepdata** data) {
  VEX_HOST_CALL();
  if (!data) return PRO_TK_BAD_INPUTS;
  if (!*data) return PRO_TK_NO_ERROR;
  // A pointer that did not come from ProSimprepdataGet, or that was already freed, is rejected
  // before any delete.
  if (!liveSimprepdata().erase(*data)) return PRO_TK_BAD_INPUTS;
  delete[] (*data)->excluded;
  delete *data;
  *data = nullptr;
  return PRO_TK_NO_ERROR;
}

ProError ProAssemblySimprepRetrieve(const wchar_t* assembly_name, const wchar_t* rep_name,
                                    ProSimprepdata*, ProAssembly* assembly) {
  VEX_HOST_CALL();
  if (!assembly_name || !assembly_name[0] || !assembly) return PRO_TK_BAD_INPUTS;
  Model* m = nullptr;
  if (ProError status = solidInSessionOrLoaded(assembly_name, PRO_MDL_ASSEMBLY, &m);
      status != PRO_TK_NO_ERROR)
    return status;
  auto* a = dynamic_cast<AssemblyModel*>(m);
  if (!a) return PRO_TK_BAD_INPUTS;
  // -1 stands for no representation and is stored when no rep_name is given.
  int id = -1;
  if (rep_name && rep_name[0]) {
    ProSimprep rep;
    // A name that does not resolve gives E_NOT_FOUND, and activeRep keeps its previous value.
    if (ProSimprepInit(rep_name, 0, static_cast<ProSolid>(a->handle()), &rep) != PRO_TK_NO_ERROR)
      return PRO_TK_E_NOT_FOUND;
    id = rep.id;
  }
  a->geometry->activeRep = id;
  *assembly = static_cast<ProAssembly>(a->handle());
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
