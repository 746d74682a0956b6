// ProEAssembly: the walk of a host assembly (groups, hidden layers, components with both
// placements, in-place geometry, displayed children), its collectors, appearance lookup and
// exploded state, and the per-level instance names.
#include "ProEAssembly.h"

#include <ProCurve.h>
#include <ProMode.h>
#include <ProModelitem.h>
#include <ProQuilt.h>
#include <ProSolid.h>
#include <ProSolidDisplay.h>
#include <prodb.h>

#include <algorithm>
#include <cstdio>

#include "CleanupStep.h"
#include "DocumentKind.h"
#include "EntryLog.h"
#include "HiddenLayerItems.h"
#include "HostMatrix.h"
#include "ProEApp.h"
#include "ProECurve.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "ProEUnit.h"
#include "TranslationLosses.h"

namespace {

// Filters for the layer, geometry-item and displayed-component visits; returning no error lets
// every item reach the action.
ProError visitAll(ProLayer*, ProAppData) {
  return PRO_TK_NO_ERROR;
}

ProError visitAllGeomitems(ProGeomitem*, ProAppData) {
  return PRO_TK_NO_ERROR;
}

ProError visitAllDisplayed(ProAsmcomppath*, ProSolid, ProAppData) {
  return PRO_TK_NO_ERROR;
}

// A failed query counts as active, so the item is kept.
bool isInactive(ProGeomitem* item) {
  ProBoolean inactive = PRO_B_FALSE;
  return ProGeomitemIsInactive(item, &inactive) == PRO_TK_NO_ERROR && inactive == PRO_B_TRUE;
}

// The placement's rotation with its translation turned into metres, scale 1.
Transform3d inMetres(const Transform3d& t, double inchFactor) {
  // The scale is forced to 1, so any scale in the placement is dropped; only the translation is
  // scaled, by inchFactor / kInchesPerMetre.
  return Transform3d(t.getRotation(), t.getTranslation() * (inchFactor / kInchesPerMetre), 1.0);
}

// Puts the assembly's explode state back on a road that may be unwinding. A step that failed or
// threw leaves the model in the other state: the assembly is told so (its state is then the one
// its walk found), and it is named.
void restoreExplodeState(ProEAssembly* assembly, const char* what, bool (ProEAssembly::*step)()) {
  // Stays false when the step returns false or throws; only then is the assembly marked, so that
  // isExploded reports the found state from then on.
  bool restored = false;
  runCleanupStep(what, [&] { restored = (assembly->*step)(); });
  if (!restored) {
    assembly->explodeStateLeftChanged();
    runCleanupStep(what,
                   [&] { noteTranslationLoss("the explode state of " + assembly->getName()); });
  }
}

// Explodes the root for the exploded placement of one child and always unexplodes it again.
class RootExploded {
 public:
  // The child's assembly transform is read while this object lives, so it gives the exploded
  // placement; the destructor unexplodes even when the read throws. A null root does nothing.
  explicit RootExploded(ProEAssembly* root) : root_(root) {
    if (root_) root_->explode();
  }
  ~RootExploded() {
    if (root_) restoreExplodeState(root_, "ProEAssembly::unExplode", &ProEAssembly::unExplode);
  }
  RootExploded(const RootExploded&) = delete;
  RootExploded& operator=(const RootExploded&) = delete;

 private:
  ProEAssembly* root_;
};

// Puts the exploded state the walk found back, on every road out of it.
class ExplodedStateKept {
 public:
  // Must be built before seed unexplodes the model, so that it reads the state the walk found.
  // Only a found exploded state is put back, since the walk leaves the model unexploded.
  explicit ExplodedStateKept(ProEAssembly* assembly)
      : assembly_(assembly), exploded_(assembly->isExploded()) {
    assembly_->keepFoundExplodeState(exploded_);
  }
  ~ExplodedStateKept() {
    if (exploded_) restoreExplodeState(assembly_, "ProEAssembly::explode", &ProEAssembly::explode);
  }
  ExplodedStateKept(const ExplodedStateKept&) = delete;
  ExplodedStateKept& operator=(const ExplodedStateKept&) = delete;

 private:
  ProEAssembly* assembly_;
  bool exploded_;
};

}  // namespace

// ---- ProEGroup -------------------------------------------------------------------------------

bool ProEGroup::contains(int id) const {
  // A linear search; addFeature relies on it to keep each id once.
  return std::find(featureIds.begin(), featureIds.end(), id) != featureIds.end();
}

// Duplicates are dropped and first-visit order is kept.
void ProEGroup::addFeature(int id) {
  if (!contains(id)) featureIds.push_back(id);
}

// ---- ProEAssembly ----------------------------------------------------------------------------

ProEAssembly::ProEAssembly(const ProEObjectKey& key) : ProEComponent(key) {}

// Only the groups are owned here; the children are not deleted.
ProEAssembly::~ProEAssembly() {
  logEntry("ProEAssembly::~ProEAssembly");
  for (ProEGroup* g : groups_) delete g;
}

// Order matters: the found state is kept, the model is unexploded so assembled placements come
// from assembled positions, the model is displayed, the structure is walked, then the displayed
// visit marks children. A second call, or a call on an assembly that already has children, returns
// false and does nothing.
bool ProEAssembly::seed() {
  logEntry("ProEAssembly::seed");
  // Once, also for an assembly that has no children to show for it.
  if (seeded_ || !children_.empty()) return false;
  seeded_ = true;
  ExplodedStateKept kept(this);
  noteUnlessDone(ProAssemblyUnexplode(static_cast<ProAssembly>(getModel())) == PRO_TK_NO_ERROR,
                 "the assembled positions in " + getName());
  // Parts tell their own colours from those the assembly gives them only while it is on
  // screen (the host's assembly mode).
  if (ProSolidDisplay(static_cast<ProSolid>(getModel())) != PRO_TK_NO_ERROR &&
      ProEApp::getInstance().getCurrentMode() != PRO_MODE_ASSEMBLY)
    noteTranslationLoss("the component colours of " + getName());
  // The displayed visit looks children up by component id and checks hiddenComponents_, and both
  // are filled only by this walk.
  walkStructure();
  noteBrokenVisit(ProSolidDispCompVisit(static_cast<ProSolid>(getModel()), visitDisplayedComponent,
                                        visitAllDisplayed, this),
                  "components shown in " + getName());
  return true;
}

// Layers come before features because filterFeature and visitFeatureCurve ask inplace_ whether a
// feature is visible, and that answer depends on the invisible ids visitLayer adds.
void ProEAssembly::walkStructure() {
  ProSolid solid = static_cast<ProSolid>(getModel());
  noteBrokenVisit(ProSolidGroupVisit(solid, visitGroup, nullptr, this), "groups of " + getName());
  noteBrokenVisit(ProMdlLayerVisit(getModel(), visitLayer, visitAll, this),
                  "the layers of " + getName());
  noteBrokenVisit(ProSolidFeatVisit(solid, visitComponent, filterFeature, this),
                  "components of " + getName());
}

std::vector<ProEObject*> ProEAssembly::getChildren() const {
  logEntry("ProEAssembly::getChildren");
  std::vector<ProEObject*> out;
  out.reserve(children_.size());
  for (const auto& entry : children_) out.push_back(entry.first);
  return out;
}

ProEComponent* ProEAssembly::getChild(int id) const {
  logEntry("ProEAssembly::getChild");
  auto it = childById_.find(id);
  // childById_ holds an index into children_, and it is the first child added with that id.
  return it == childById_.end() ? nullptr : children_[it->second].first;
}

bool ProEAssembly::hasSubAssemblies() const {
  for (const auto& entry : children_)
    if (dynamic_cast<ProEAssembly*>(entry.first)) return true;
  return false;
}

bool ProEAssembly::isDisplayed(const ProEComponent* child) const {
  auto it = childIndex_.find(child);
  // False for a component that is not a child, and for a child that setState never marked.
  return it != childIndex_.end() && children_[it->second].second;
}

// The placement pair is added on every call, so a child object met again gets another placement
// but keeps its one entry, which stays undisplayed until setState marks it.
void ProEAssembly::addChild(ProEComponent* child,
                            const std::pair<Transform3d, Transform3d>& placements) {
  logEntry("ProEAssembly::addChild");
  if (!child) return;
  child->addTransform(placements);
  if (childIndex_.count(child)) return;
  childIndex_[child] = children_.size();
  // emplace does not overwrite, so an id already mapped keeps its first child.
  childById_.emplace(child->getKey().getItemId(), children_.size());
  children_.push_back({child, false});
}

// Marks a known child as displayed. An unknown child is appended as displayed, with no placement
// added.
void ProEAssembly::setState(ProEComponent* child) {
  logEntry("ProEAssembly::setState");
  if (!child) return;
  auto it = childIndex_.find(child);
  if (it != childIndex_.end()) {
    children_[it->second].second = true;
    return;
  }
  childIndex_[child] = children_.size();
  childById_.emplace(child->getKey().getItemId(), children_.size());
  children_.push_back({child, true});
}

// Depth first, in walk order: the parts under a sub-assembly come where that sub-assembly stands,
// and the sub-assembly itself is not listed. Children that are neither parts nor assemblies are
// skipped.
std::vector<ProEObject*> ProEAssembly::getAllParts() const {
  logEntry("ProEAssembly::getAllParts");
  std::vector<ProEObject*> out;
  for (const auto& entry : children_) {
    if (auto* sub = dynamic_cast<ProEAssembly*>(entry.first)) {
      std::vector<ProEObject*> below = sub->getAllParts();
      out.insert(out.end(), below.begin(), below.end());
    } else if (dynamic_cast<ProEPart*>(entry.first)) {
      out.push_back(entry.first);
    }
  }
  return out;
}

// Pre-order: each sub-assembly comes before its own sub-assemblies.
std::vector<ProEObject*> ProEAssembly::getAllSubAssemblies() const {
  logEntry("ProEAssembly::getAllSubAssemblies");
  std::vector<ProEObject*> out;
  for (const auto& entry : children_) {
    auto* sub = dynamic_cast<ProEAssembly*>(entry.first);
    if (!sub) continue;
    out.push_back(sub);
    std::vector<ProEObject*> below = sub->getAllSubAssemblies();
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

void ProEAssembly::addHiddenAsmComp(int id) {
  logEntry("ProEAssembly::addHiddenAsmComp");
  hiddenComponents_.insert(id);
}

std::set<int> ProEAssembly::getHiddenAsmComps() const {
  logEntry("ProEAssembly::getHiddenAsmComps");
  return hiddenComponents_;
}

// At each level from this one up the parent chain, it tries the component's own item in its owner
// model first, then the level's whole model (id -1). The return value tells where the search
// stopped: found at this level when it has a parent gives 1, found only at the root gives 2, and
// found nowhere gives 0.
int ProEAssembly::getProps(ProESurfaceProps& props) {
  for (ProEComponent* level = this; level; level = level->getParent()) {
    logEntry("ProEAssembly::getProps");
    ProMdl owner = reinterpret_cast<ProMdl>(level->getKey().getItemOwner());
    if (prodb_get_surface_props(owner, PRODB_SOLID, level->getKey().getItemId(), 0, &props) == 1 ||
        prodb_get_surface_props(level->getModel(), PRODB_SOLID, -1, 0, &props) == 1)
      return level->getParent() ? 1 : 2;
  }
  return 0;
}

// The host is always asked, and a failed query is noted and counts as not exploded. After a failed
// restore, the found state overrides the host's answer.
bool ProEAssembly::isExploded() {
  logEntry("ProEAssembly::isExploded");
  ProBoolean exploded = PRO_B_FALSE;
  bool answered = noteUnlessDone(
      ProAssemblyIsExploded(static_cast<ProAssembly>(getModel()), &exploded) == PRO_TK_NO_ERROR,
      "the explode state of " + getName());
  // The host holds the state a failed restore left, not the model's.
  if (leftChanged_ && foundExploded_) return *foundExploded_;
  return answered && exploded == PRO_B_TRUE;
}

void ProEAssembly::keepFoundExplodeState(bool exploded) {
  // Later calls are ignored, so the first state recorded is the one kept.
  if (!foundExploded_) foundExploded_ = exploded;
}

void ProEAssembly::explodeStateLeftChanged() {
  leftChanged_ = true;
}

bool ProEAssembly::explode() {
  logEntry("ProEAssembly::explode");
  // A refusal returns false and is noted as a translation loss.
  return noteUnlessDone(ProAssemblyExplode(static_cast<ProAssembly>(getModel())) == PRO_TK_NO_ERROR,
                        "the explode state of " + getName());
}

bool ProEAssembly::unExplode() {
  logEntry("ProEAssembly::unExplode");
  return noteUnlessDone(
      ProAssemblyUnexplode(static_cast<ProAssembly>(getModel())) == PRO_TK_NO_ERROR,
      "the explode state of " + getName());
}

ProEString ProEAssembly::getGroupName(int featureId) const {
  auto group = groupOfFeature_.find(featureId);
  // An empty name for a feature in no group.
  return group == groupOfFeature_.end() ? ProEString() : groups_[group->second]->name;
}

// Null when the feature is in no group or no assembly was set for that group's name; groups with
// the same name share one assembly.
VXAssembly* ProEAssembly::getGroupAssembly(int featureId) const {
  auto group = groupOfFeature_.find(featureId);
  if (group == groupOfFeature_.end()) return nullptr;
  auto it = groupAssemblies_.find(groups_[group->second]->name);
  return it == groupAssemblies_.end() ? nullptr : it->second;
}

void ProEAssembly::setGroupAssembly(const ProEString& name, VXAssembly* assembly) {
  // insert does not overwrite: the first assembly set for a name stays.
  groupAssemblies_.insert({name, assembly});
}

// ---- the walk's callbacks --------------------------------------------------------------------

ProError ProEAssembly::visitGroup(ProGroup* group, ProError, ProAppData data) {
  // The group's name is "Group " plus its UDF name, or otherwise "Group-N", where N is one more
  // than the number of groups kept so far. The member visit may replace either name.
  auto* self = static_cast<ProEAssembly*>(data);
  ProName udf = {}, instance = {};
  // A failed UDF read is treated as having no UDF name.
  if (ProUdfNameGet(group, udf, instance) != PRO_TK_NO_ERROR) udf[0] = L'\0';
  auto* record = new ProEGroup;
  if (udf[0]) {
    record->name = ProEString("Group ") + ProEString(udf);
  } else {
    char text[32];
    std::snprintf(text, sizeof text, "Group-%d", static_cast<int>(self->groups_.size()) + 1);
    record->name = text;
  }
  noteBrokenVisit(ProGroupFeatureVisit(group, visitGroupFeature, nullptr, record),
                  "members of " + record->name);
  // A group with no members is dropped, and it does not use up a number.
  if (record->featureIds.empty()) {
    delete record;
    return PRO_TK_NO_ERROR;
  }
  // Features already in an earlier group keep that group, because emplace does not overwrite.
  for (int id : record->featureIds) self->groupOfFeature_.emplace(id, self->groups_.size());
  self->groups_.push_back(record);
  return PRO_TK_NO_ERROR;
}

ProError ProEAssembly::visitGroupFeature(ProFeature* feature, ProError, ProAppData data) {
  auto* group = static_cast<ProEGroup*>(data);
  if (!group->named) {
    ProName name = {};
    ProError named = ProModelitemNameGet(feature, name);
    // PRO_TK_E_NOT_FOUND means the feature has no name and is not a loss; other errors are noted.
    if (named != PRO_TK_NO_ERROR && named != PRO_TK_E_NOT_FOUND)
      noteTranslationLoss("the name of " + group->name);
    // The first member with a name renames the group, even one named after its UDF; after that, no
    // further member names are read.
    if (named == PRO_TK_NO_ERROR && name[0]) {
      group->name = ProEString("Group ") + ProEString(name);
      group->named = true;
    }
  }
  group->addFeature(feature->id);
  return PRO_TK_NO_ERROR;
}

ProError ProEAssembly::visitLayer(ProLayer* layer, ProAppData data) {
  auto* self = static_cast<ProEAssembly*>(data);
  // Every item returned is made invisible to the in-place geometry. Items of kind 1 are also
  // recorded as hidden components, and for a curve, the ids of its component curves are made
  // invisible too.
  for (const ProLayerItem& item : hiddenLayerItems(layer, self)) {
    self->inplace_.addInvisibleFeature(item.id);
    if (item.kind == 1) self->addHiddenAsmComp(item.id);
    ProCurve curve = nullptr;
    if (item.type == PRO_CURVE &&
        ProCurveInit(static_cast<ProSolid>(self->getModel()), item.id, &curve) == PRO_TK_NO_ERROR) {
      for (int id : curveComponentIds(curve)) self->inplace_.addInvisibleFeature(id);
    }
  }
  return PRO_TK_NO_ERROR;
}

// Two jobs in one. Components, and features that are inactive, hidden or whose status read failed,
// return no error, so they reach visitComponent, which drops the inactive ones. Every other
// feature has its in-place geometry gathered right here and returns PRO_TK_CONTINUE, so it never
// reaches visitComponent.
ProError ProEAssembly::filterFeature(ProFeature* feature, ProAppData data) {
  auto* self = static_cast<ProEAssembly*>(data);
  ProFeatStatus status = 0;
  ProBoolean visible = PRO_B_TRUE;
  if (ProFeatureStatusGet(feature, &status) != PRO_TK_NO_ERROR || status != PRO_FEAT_ACTIVE ||
      (ProFeatureVisibilityGet(feature, &visible) == PRO_TK_NO_ERROR && visible == PRO_B_FALSE))
    return PRO_TK_NO_ERROR;
  ProFeattype type = 0;
  // Without a type the feature cannot be sorted, so it is noted and skipped.
  if (ProFeatureTypeGet(feature, &type) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("a feature of " + self->getName());
    return PRO_TK_CONTINUE;
  }
  if (type == PRO_FEAT_COMPONENT) return PRO_TK_NO_ERROR;
  // A feature that visitLayer made invisible adds no geometry.
  if (!self->inplace_.isFeatureVisible(feature->id)) return PRO_TK_CONTINUE;
  ProEInplace* inplace = &self->inplace_;
  // A broken geometry visit is noted; the text is built only when that happens.
  auto visit = [&](ProType kind, ProGeomitemAction action) {
    noteUnlessDone(
        !isBrokenVisit(ProFeatureGeomitemVisit(feature, kind, action, visitAllGeomitems, inplace)),
        [&] { return "the geometry of a feature of " + self->getName(); });
  };
  switch (type) {
    case PRO_FEAT_SURFACE:
      visit(PRO_SURFACE, visitFeatureSurface);
      break;
    case PRO_FEAT_QUILT:
      visit(PRO_QUILT, visitFeatureQuilt);
      break;
    case PRO_FEAT_CURVE:
      visit(PRO_CURVE, visitFeatureCurve);
      break;
    // Imported features can carry surfaces, quilts and curves, so all three visits run.
    case PRO_FEAT_IMPORT:
      visit(PRO_SURFACE, visitFeatureSurface);
      visit(PRO_QUILT, visitFeatureQuilt);
      visit(PRO_CURVE, visitFeatureCurve);
      break;
    // For datums only surfaces are gathered, and through the datum action.
    case PRO_FEAT_DATUM:
      visit(PRO_SURFACE, visitDatumSurface);
      break;
    default:
      break;
  }
  return PRO_TK_CONTINUE;
}

// A failed status read and a missing model are noted as losses. An inactive feature, or one
// createByType turns down, is skipped without a note.
ProError ProEAssembly::visitComponent(ProFeature* feature, ProError, ProAppData data) {
  auto* parent = static_cast<ProEAssembly*>(data);
  ProFeatStatus status = 0;
  ProMdl model = nullptr;
  if (ProFeatureStatusGet(feature, &status) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("a component of " + parent->getName());
    return PRO_TK_CONTINUE;
  }
  if (status != PRO_FEAT_ACTIVE) return PRO_TK_CONTINUE;
  if (ProAsmcompMdlGet(feature, &model) != PRO_TK_NO_ERROR || !model) {
    noteTranslationLoss("a component of " + parent->getName());
    return PRO_TK_CONTINUE;
  }
  ProModelitem item{PRO_FEATURE, feature->id, feature->owner};
  ProEComponent* child = ProEComponent::createByType(ProEObjectKey(item, model));
  if (!child) return PRO_TK_CONTINUE;

  // A one-level path holding just this component's id, so the matrix places the child within its
  // parent. On any failure, assembled keeps its default value.
  ProIdTable table = {feature->id};
  ProAsmcomppath path{};
  ProMatrix matrix = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  Transform3d assembled;
  if (noteUnlessDone(
          ProAsmcomppathInit(static_cast<ProSolid>(parent->getModel()), table, 1, &path) ==
                  PRO_TK_NO_ERROR &&
              ProAsmcomppathTrfGet(&path, PRO_B_TRUE, matrix) == PRO_TK_NO_ERROR,
          [&] { return "the placement of " + child->getName(); }))
    assembled = inMetres(toTransform3d(matrix), parent->getLengthUnit().factor);

  // The exploded placement is read with the root exploded and is scaled by the root's unit, while
  // the assembled placement is scaled by the parent's unit. With no root, exploded keeps its
  // default. setParent is set inside the scope, before getAsmTransform is read.
  ProEAssembly* root = parent->getRoot();
  Transform3d exploded;
  {
    RootExploded state(root);
    child->setParent(parent);
    if (root) exploded = inMetres(child->getAsmTransform(), root->getLengthUnit().factor);
  }
  parent->addChild(child, {assembled, exploded});
  // A sub-assembly's own structure is walked right away, so its children get placements too; seed
  // is not called for it.
  if (auto* sub = dynamic_cast<ProEAssembly*>(child)) sub->walkStructure();
  return PRO_TK_NO_ERROR;
}

ProError ProEAssembly::visitFeatureSurface(ProGeomitem* item, ProError, ProAppData data) {
  // Inactive surfaces are skipped; a failed conversion is noted.
  if (isInactive(item)) return PRO_TK_NO_ERROR;
  ProSurface surface = nullptr;
  if (noteUnlessDone(ProGeomitemToSurface(item, &surface) == PRO_TK_NO_ERROR,
                     "a surface of an assembly"))
    static_cast<ProEInplace*>(data)->addSurface(surface);
  return PRO_TK_NO_ERROR;
}

ProError ProEAssembly::visitFeatureQuilt(ProGeomitem* item, ProError, ProAppData data) {
  if (isInactive(item)) return PRO_TK_NO_ERROR;
  ProQuilt quilt = nullptr;
  // Every surface of the quilt is added; apart from the inactive check, the quilt itself is not
  // tested for visibility.
  if (noteUnlessDone(ProGeomitemToQuilt(item, &quilt) == PRO_TK_NO_ERROR, "a quilt of an assembly"))
    noteBrokenVisit(ProQuiltSurfaceVisit(quilt, visitQuiltSurface, nullptr, data),
                    "a quilt of an assembly");
  return PRO_TK_NO_ERROR;
}

ProError ProEAssembly::visitQuiltSurface(ProSurface surface, ProError, ProAppData data) {
  static_cast<ProEInplace*>(data)->addSurface(surface);
  return PRO_TK_NO_ERROR;
}

ProError ProEAssembly::visitFeatureCurve(ProGeomitem* item, ProError, ProAppData data) {
  auto* inplace = static_cast<ProEInplace*>(data);
  ProFeature feature{};
  if (isInactive(item)) return PRO_TK_NO_ERROR;
  // The feature's visibility is checked again here. If the feature cannot be found, the curve is
  // kept.
  if (ProGeomitemFeatureGet(item, &feature) == PRO_TK_NO_ERROR &&
      !inplace->isFeatureVisible(feature.id))
    return PRO_TK_NO_ERROR;
  ProCurve curve = nullptr;
  if (ProGeomitemToCurve(item, &curve) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("a curve of an assembly");
    return PRO_TK_NO_ERROR;
  }
  ProEnttype type = 0;
  // Without its type the item could be no curve at all.
  if (ProCurveTypeGet(curve, &type) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("a curve of an assembly");
    return PRO_TK_NO_ERROR;
  }
  // A curve of type 0 is not added; its item id is made invisible instead.
  if (type == 0)
    inplace->addInvisibleFeature(item->id);
  else
    inplace->addCurve(curve);
  return PRO_TK_NO_ERROR;
}

ProError ProEAssembly::visitDatumSurface(ProGeomitem* item, ProError, ProAppData data) {
  if (isInactive(item)) return PRO_TK_NO_ERROR;
  ProSurface surface = nullptr;
  // A failed conversion is noted only when datums are exported for kStoredKind.
  if (ProGeomitemToSurface(item, &surface) == PRO_TK_NO_ERROR)
    static_cast<ProEInplace*>(data)->addDatumSurface(surface);
  else if (ProEExportSettings::getInstance()->isExportDatums(kStoredKind))
    noteTranslationLoss("a datum plane of an assembly");
  return PRO_TK_NO_ERROR;
}

ProError ProEAssembly::visitDisplayedComponent(ProAsmcomppath* path, ProSolid, ProBoolean down,
                                               ProAppData data) {
  auto* self = static_cast<ProEAssembly*>(data);
  // Only paths of one level, seen on the way down, count. Deeper levels are handled by the
  // recursive visit below, which passes the sub-assembly as data.
  if (!path || down != PRO_B_TRUE || path->table_num != 1) return PRO_TK_NO_ERROR;
  ProEComponent* child = self->getChild(path->comp_id_table[0]);
  if (!child) return PRO_TK_NO_ERROR;
  // Component ids are per parent: the visited level's own hidden set decides.
  auto* sub = dynamic_cast<ProEAssembly*>(child);
  // A hidden id skips a part, but a sub-assembly is still marked displayed and visited.
  if (self->hiddenComponents_.count(path->comp_id_table[0]) && !sub) return PRO_TK_NO_ERROR;
  self->setState(child);
  if (sub)
    noteBrokenVisit(ProSolidDispCompVisit(static_cast<ProSolid>(sub->getModel()),
                                          visitDisplayedComponent, visitAllDisplayed, sub),
                    "components shown in " + sub->getName());
  return PRO_TK_NO_ERROR;
}

// ---- ProEInstanceManager ---------------------------------------------------------------------

void ProEInstanceManager::manageInstanceName(const std::vector<ProEObject*>& children) {
  logEntry("ProEInstanceManager::manageInstanceName");
  // Counts each part or assembly name: 0 when it is met once, 1 once it is met again, and later
  // repeats leave it at 1.
  for (ProEObject* child : children) {
    auto* component = dynamic_cast<ProEComponent*>(child);
    if (!component) continue;
    int type = component->getType();
    if (type != PRO_MDL_PART && type != PRO_MDL_ASSEMBLY) continue;
    std::string name = component->getName().GetString();
    auto it = counts_.find(name);
    if (it == counts_.end())
      counts_[name] = 0;
    else if (it->second == 0)
      it->second = 1;
  }
}

// A name met once, or never, is returned unchanged. Otherwise the count is used as a suffix and
// then raised: a name met twice gives "bolt<1>" on the first ask and "bolt<2>" on the next.
ProEString ProEInstanceManager::getUniqueInstanceName(const ProEString& name) {
  logEntry("ProEInstanceManager::getUniqueInstanceName");
  auto it = counts_.find(name.GetString());
  if (it == counts_.end() || it->second == 0) return name;
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "<%d>", it->second++);
  return name + ProEString(suffix);
}
