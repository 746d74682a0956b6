// ProEAssembly's scene side: the part bodies of every occurrence, the harnesses shared out
// among the levels (each drawn once, by the deepest level of its branch that collects it), each
// level's in-place geometry, and the forwarders to the in-place record.
#include <ProArray.h>
#include <ProHarness.h>
#include <vexcore/VXScene.h>

#include <algorithm>
#include <cstdint>

#include "EntryLog.h"
#include "PartModelWork.h"
#include "ProEArray.h"
#include "ProEAssembly.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "TranslationLosses.h"

namespace {

// Collects this level's harnesses and keys each one by the owner of its first location. Ownership
// is tracked in the shared export settings, so a harness already claimed is added again only by a
// level without sub-assemblies or by the level whose own model owns it.
void shareHarnesses(ProEAssembly* level) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  ProHarness* raw = nullptr;
  ProError collected =
      ProAssemblyHarnessesCollect(static_cast<ProAssembly>(level->getModel()), &raw);
  // PRO_TK_E_NOT_FOUND means the level has no harnesses, which is no loss; any other error names
  // the level's harnesses as lost.
  if (collected != PRO_TK_NO_ERROR) {
    if (collected != PRO_TK_E_NOT_FOUND)
      noteTranslationLoss("the harnesses of " + level->getName());
    return;
  }
  ProEArray<ProHarness> harnesses(raw);
  // Item id -1 marks the root level.
  bool root = level->getKey().getItemId() == -1;
  bool hasSubAssemblies = level->hasSubAssemblies();
  for (int i = 0, n = harnesses.size(); i < n; ++i) {
    ProHarness harness = harnesses[i];
    ProCablelocation* rawLocations = nullptr;
    if (ProHarnessLocationsCollect(static_cast<ProAssembly>(level->getModel()), harness,
                                   &rawLocations) != PRO_TK_NO_ERROR) {
      noteTranslationLoss("a harness of " + level->getName());
      continue;
    }
    ProEArray<ProCablelocation> locations(rawLocations);
    // A harness without locations has no owner to key it by, so it is skipped.
    if (locations.size() < 1) continue;  // no location, no owner
    // The owner pointer's integer value is the key in the owner sets.
    auto owner = reinterpret_cast<std::uintptr_t>(locations[0].owner);
    // At the root, the owner set is replaced by the owners that sub-assembly levels claimed. Any
    // claim made only by the root itself is therefore not counted.
    if (root) settings->setHarnessOwners(settings->getSubAssemblyHarnessOwners());
    // On a first claim the level draws the harness. A non-root level also records the owner among
    // sub-assembly owners and its own item id as a harness assembly.
    if (!settings->isHarnessOwner(owner)) {
      settings->addHarnessOwner(owner);
      level->getInplace().addHarness(harness);
      if (!root) {
        settings->addSubAssemblyHarnessOwner(owner);
        settings->addHarnessAssembly(level->getKey().getItemId());
      }
    } else if (!hasSubAssemblies || level->getModel() == reinterpret_cast<ProMdl>(owner)) {
      // A level always draws the harnesses its own model owns.
      settings->addHarnessOwner(owner);
      level->getInplace().addHarness(harness);
      if (!root) settings->addSubAssemblyHarnessOwner(owner);
    }
  }
  ProEComponent* parent = level->getParent();
  // Once a level directly under the root is done, the owner set is cleared, so its branch's claims
  // do not stop later levels from drawing. The sub-assembly owner record is kept.
  if (parent && parent->getKey().getItemId() == -1) settings->clearHarnessOwners();
}

}  // namespace

bool ProEAssembly::populateScene(VXScene* scene) {
  logEntry("ProEAssembly::populateScene");
  seed();
  // Every instance of a part model shares what the model gives them alike.
  PartModelWork work;
  for (ProEObject* object : getAllParts())
    if (auto* part = dynamic_cast<ProEPart*>(object))
      noteUnlessDone(part->populateScene(scene, false, &work),
                     [&] { return "the geometry of " + part->getName(); });
  std::vector<ProEObject*> levels = getAllSubAssemblies();
  // The sub-assembly list is reversed and this assembly appended, so this assembly is visited
  // after every one of its sub-assemblies.
  std::reverse(levels.begin(), levels.end());
  levels.push_back(this);
  for (ProEObject* object : levels) {
    auto* level = dynamic_cast<ProEAssembly*>(object);
    if (!level) continue;
    Transform3d placement = level->getTransform(false);
    shareHarnesses(level);
    // shareHarnesses runs before the content check, so harnesses it adds are already in the record
    // when hasContent is tested.
    if (level->inplace_.hasContent()) level->inplace_.populate(scene, level, placement);
  }
  return true;
}

void ProEAssembly::populateInPlace(VXPart* part) {
  logEntry("ProEAssembly::populateInPlace");
  inplace_.addDatumBody(part);
}

void ProEAssembly::populateInPlace(VXAssembly* assembly) {
  logEntry("ProEAssembly::populateInPlace");
  inplace_.createDatumFeature(assembly);
}

void ProEAssembly::populateInPlace(VXAssembly* assembly, VXConfiguration* configuration) {
  logEntry("ProEAssembly::populateInPlace");
  inplace_.createInPlaceFeature(assembly);
  // Both feature overloads create the in-place feature before adding holes, to the configuration
  // here and to the view below.
  inplace_.addHoles(configuration, this);
}

void ProEAssembly::populateInPlace(VXAssembly* assembly, VXView* view) {
  logEntry("ProEAssembly::populateInPlace");
  inplace_.createInPlaceFeature(assembly);
  inplace_.addHoles(view, this);
}
