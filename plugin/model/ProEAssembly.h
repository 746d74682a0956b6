// ProEAssembly: the wrapper of one host assembly model (the published root or one occurrence
// of a sub-assembly): its component tree with both placements, the displayed children, the
// components and items on hidden layers, its feature groups, and its in-place geometry.
#pragma once

#include <ProAssembly.h>
#include <ProLayer.h>

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "ProEComponent.h"
#include "ProEInplace.h"

class VXAssembly;
class VXConfiguration;
class VXPart;
class VXScene;
class VXView;

// One feature group of an assembly.
struct ProEGroup {
  ProEString name;
  std::vector<int> featureIds;  // each once, in visit order
  bool named = false;

  bool contains(int id) const;
  void addFeature(int id);
};

class ProEAssembly : public ProEComponent {
 public:
  explicit ProEAssembly(const ProEObjectKey& key);
  ~ProEAssembly() override;

  // Walks the host assembly once; false when it has children already. The host's exploded
  // state is the same afterwards, whatever road the walk leaves by.
  bool seed();
  // Seed, the part bodies, the harnesses shared out among the levels, the in-place geometry.
  bool populateScene(VXScene* scene);

  // The children in walk order.
  std::vector<ProEObject*> getChildren() const;
  // True when a child is an assembly.
  bool hasSubAssemblies() const;
  // The child with that component id; null when none.
  ProEComponent* getChild(int id) const;
  // The displayed flag of a child (false for one that is not a child).
  bool isDisplayed(const ProEComponent* child) const;
  void addChild(ProEComponent* child, const std::pair<Transform3d, Transform3d>& placements);
  void setState(ProEComponent* child);
  std::vector<ProEObject*> getAllParts() const;
  std::vector<ProEObject*> getAllSubAssemblies() const;
  void addHiddenAsmComp(int id);
  std::set<int> getHiddenAsmComps() const;

  // The component appearance this assembly or an ancestor gives: 0 none, 1 found at a level
  // that has a parent, 2 found at the root level.
  int getProps(ProESurfaceProps& props);

  // The host's exploded state; once a step that should have put it back failed, the state the
  // walk found (the model's).
  bool isExploded();
  // False, named as left out, when the host refused.
  bool explode();
  bool unExplode();
  // The state the walk found, before it changed it (the first one kept counts).
  void keepFoundExplodeState(bool exploded);
  // A step that should have put the found state back failed.
  void explodeStateLeftChanged();

  ProEString getGroupName(int featureId) const;
  VXAssembly* getGroupAssembly(int featureId) const;
  void setGroupAssembly(const ProEString& name, VXAssembly* assembly);

  ProEInplace& getInplace() { return inplace_; }

  // The in-place record's scene objects (defined with the scene creators).
  void populateInPlace(VXPart* part);
  void populateInPlace(VXAssembly* assembly);
  void populateInPlace(VXAssembly* assembly, VXConfiguration* configuration);
  void populateInPlace(VXAssembly* assembly, VXView* view);

  // Host callbacks of the walk; `data` is the assembly walked (the in-place record, the group).
  static ProError visitGroup(ProGroup* group, ProError status, ProAppData data);
  static ProError visitGroupFeature(ProFeature* feature, ProError status, ProAppData data);
  static ProError visitLayer(ProLayer* layer, ProAppData data);
  static ProError filterFeature(ProFeature* feature, ProAppData data);
  static ProError visitComponent(ProFeature* feature, ProError status, ProAppData data);
  static ProError visitFeatureSurface(ProGeomitem* item, ProError status, ProAppData data);
  static ProError visitFeatureQuilt(ProGeomitem* item, ProError status, ProAppData data);
  static ProError visitQuiltSurface(ProSurface surface, ProError status, ProAppData data);
  static ProError visitFeatureCurve(ProGeomitem* item, ProError status, ProAppData data);
  static ProError visitDatumSurface(ProGeomitem* item, ProError status, ProAppData data);
  static ProError visitDisplayedComponent(ProAsmcomppath* path, ProSolid model, ProBoolean down,
                                          ProAppData data);

 private:
  // Groups, hidden layers and features (components and in-place geometry) of this level.
  void walkStructure();

  std::vector<std::pair<ProEComponent*, bool>> children_;  // walk order, displayed flag
  std::map<const ProEComponent*, size_t> childIndex_;
  std::map<int, size_t> childById_;  // component id -> the first child of that id
  std::vector<ProEGroup*> groups_;
  std::map<int, size_t> groupOfFeature_;  // feature id -> the first group holding it
  std::map<ProEString, VXAssembly*> groupAssemblies_;
  std::set<int> hiddenComponents_;
  ProEInplace inplace_;
  bool seeded_ = false;
  std::optional<bool> foundExploded_;
  bool leftChanged_ = false;
};

// Unique scene names of the components of one assembly level: a model name that occurs more
// than once becomes name<1>, name<2> ... in the order asked.
class ProEInstanceManager {
 public:
  void manageInstanceName(const std::vector<ProEObject*>& children);
  ProEString getUniqueInstanceName(const ProEString& name);

 private:
  std::map<std::string, int> counts_;
};
