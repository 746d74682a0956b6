// ProEAssmSceneCreator: writing one assembly level and, recursively, the levels below it.
#include "ProEAssmSceneCreator.h"

#include <ProAssembly.h>
#include <ProFeature.h>
#include <vexcore/VXAnimation.h>
#include <vexcore/VXAssembly.h>
#include <vexcore/VXConfiguration.h>
#include <vexcore/VXPart.h>

#include <algorithm>
#include <vector>

#include "AppearanceOptions.h"
#include "Appearances.h"
#include "EntryLog.h"
#include "HoleRecords.h"
#include "ProEAssembly.h"
#include "ProEBodyHolder.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "ProEUnit.h"
#include "TranslationLosses.h"

namespace {

// Rebuilds a host feature handle from a child's object key (item type, id and owner model). Both
// the group lookup and the feature-number read depend on it.
ProFeature featureOf(const ProEObject* child) {
  const ProEObjectKey& key = child->getKey();
  return ProFeature{static_cast<ProType>(key.getItemType()), key.getItemId(),
                    reinterpret_cast<ProMdl>(key.getItemOwner())};
}

// The scene assembly a child goes into: its group's (made when the first member comes) or the
// level's. Null when the group's could not be made.
VXAssembly* containerOf(ProEAssembly* assembly, ProEObject* child, VXAssembly* levelAssembly) {
  ProFeature feature = featureOf(child);
  ProGroupStatus status = PRO_GROUP_NONE;
  // A failed status query also puts the child directly into the level.
  if (ProFeatureGroupStatusGet(&feature, &status) != PRO_TK_NO_ERROR || status != PRO_GROUP_MEMBER)
    return levelAssembly;
  if (VXAssembly* group = assembly->getGroupAssembly(feature.id)) return group;
  ProEString name = assembly->getGroupName(feature.id);
  VXAssembly* group = nullptr;
  if (levelAssembly->createAssembly(name.GetString(), &group, nullptr, false, false) !=
          VX_SUCCESS ||
      !group)
    return nullptr;
  // Registered on the assembly so that later members find it through getGroupAssembly(feature.id).
  assembly->setGroupAssembly(name, group);
  return group;
}

}  // namespace

// Pairs each child with its feature number and displayed state, then sorts with compareChildInfo.
std::vector<ProEChildInfo> ProEAssmSceneCreator::orderedChildren(ProEAssembly* assembly) {
  std::vector<ProEObject*> children = assembly->getChildren();
  std::vector<ProEChildInfo> records;
  records.reserve(children.size());
  for (ProEObject* child : children) {
    ProFeature feature = featureOf(child);
    int number = 0;
    // Without its number a child sorts first and can take a sibling's instance name.
    if (ProFeatureNumberGet(&feature, &number) != PRO_TK_NO_ERROR) {
      noteTranslationLoss("the order of the components of " + assembly->getName());
      number = 0;
    }
    records.emplace_back(number, child, assembly->isDisplayed(static_cast<ProEComponent*>(child)));
  }
  // Stable: children of equal numbers keep their walk order, so a model gives the same bytes.
  std::stable_sort(records.begin(), records.end(), compareChildInfo);
  return records;
}

// Walks the children in feature-number order. It makes a scene part or sub-assembly for each and
// recurses into sub-assemblies, then adds the level's in-place geometry. Always returns true;
// losses go to the translation-loss notes.
bool ProEAssmSceneCreator::populateAssm(ProEAssembly* assembly, VXConfiguration* configuration,
                                        VXAnimation* animation, VXAssembly* levelAssembly,
                                        bool exploded) {
  logEntry("ProEAssmSceneCreator::populateAssm");
  if (!assembly || !configuration || !levelAssembly) return true;
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  std::vector<ProEObject*> children = assembly->getChildren();
  std::vector<ProEChildInfo> records = orderedChildren(assembly);
  ProEInstanceManager names;
  names.manageInstanceName(children);

  for (const ProEChildInfo& record : records) {
    // A child not shown is written only when hidden export is on. Its group container is made
    // before this test, so it exists either way.
    bool written = settings->isExportHidden() || record.displayed;
    if (auto* part = dynamic_cast<ProEPart*>(record.child)) {
      ProESurfaceProps props;
      getPartColor(part, props);
      ProEString name = names.getUniqueInstanceName(part->getName());
      VXAssembly* container = containerOf(assembly, part, levelAssembly);
      if (!container) noteTranslationLoss("the group of " + name);
      if (!container || !written) continue;
      VXPart* scenePart = nullptr;
      if (container->createPart(name.GetString(), &scenePart, nullptr, false, false) !=
              VX_SUCCESS ||
          !scenePart) {
        noteTranslationLoss("the component " + name);
        continue;
      }
      // A part written while not shown is in the scene but invisible.
      noteUnlessDone(configuration->setVisibility(scenePart, record.displayed) == VX_SUCCESS,
                     "the visibility of " + name);
      processVXPart(configuration, animation, scenePart, part, props, record.displayed);
    } else if (auto* sub = dynamic_cast<ProEAssembly*>(record.child)) {
      ProEString name = names.getUniqueInstanceName(sub->getName());
      VXAssembly* container = containerOf(assembly, sub, levelAssembly);
      VXAssembly* sceneAssembly = nullptr;
      if (!container ||
          container->createAssembly(name.GetString(), &sceneAssembly, nullptr, false, false) !=
              VX_SUCCESS ||
          !sceneAssembly) {
        noteTranslationLoss("the component " + name);
        continue;
      }
      // The recursive call pops this value in the datums-with-node branch to decide its own datums
      // part.
      settings->pushVisibility(record.displayed);
      populateAssm(sub, configuration, animation, sceneAssembly, exploded);
    }
  }

  if (settings->isExportDatums(kStoredKind) && settings->isExportWithNode()) {
    // The display state pushed by the parent for this level.
    bool flag = settings->popVisibility();
    if (settings->isExportHidden() || flag) {
      VXPart* datums = nullptr;
      if (levelAssembly->createPart("datums", &datums, nullptr, false, false) == VX_SUCCESS &&
          datums) {
        // The datums part follows the same flag as the level.
        configuration->setVisibility(datums, flag);
        assembly->populateInPlace(datums);
      }
    }
    assembly->populateInPlace(levelAssembly, configuration);
  } else {
    assembly->populateInPlace(levelAssembly, configuration);
    assembly->populateInPlace(levelAssembly);
  }
  return true;
}

// Takes the part's bodies from ProEBodyHolder by the indexes populateScene gave it: the face body
// at index and the curve body at index + 1.
void ProEAssmSceneCreator::processVXPart(VXConfiguration* configuration, VXAnimation* animation,
                                         VXPart* part, ProEPart* child,
                                         const ProESurfaceProps& props, bool displayed) {
  logEntry("ProEAssmSceneCreator::processVXPart");
  if (!part || !child) return;
  ProEBodyHolder& holder = ProEBodyHolder::getInstance();
  int index = child->getBodyIndex();
  if (VXBody* body = holder.getBody(index))
    noteUnlessDone(part->addBody(body) == VX_SUCCESS,
                   [&] { return "the geometry of " + child->getName(); });
  if (VXBody* curves = holder.getBody(index + 1))
    noteUnlessDone(part->addBody(curves) == VX_SUCCESS,
                   [&] { return "the curves of " + child->getName(); });
  Transform3d placement = child->getTransform(false);
  // The assembly's total sums the shown occurrences where they sit.
  if (displayed) holder.addPlacedMassProps(index, placement);
  noteUnlessDone(part->setTransform(placement) == VX_SUCCESS,
                 [&] { return "the placement of " + child->getName(); });
  // Holes are scaled by the part's own unit and placed with its transform, as
  // ProEInplace::addHoles does for in-place holes.
  double factor = child->getLengthUnit().factor / kInchesPerMetre;
  for (const ProEHoleProps& hole : holder.getHoles(index))
    addHoleProps(factor, placement, configuration, hole);
  populateFrames(part, child, animation);
  noteUnlessDone(part->setAppearance(getFloatAppearance(props), false) == VX_SUCCESS,
                 [&] { return "the colour of " + child->getName(); });
}

// Picks colours by the source code that ProEComponent::getProps returns. 1 or 2 always take the
// given props. 3 takes them only when the part has none of its own. 0 uses defaults when the part
// has none. Otherwise the part's own props stay. Always returns true.
bool ProEAssmSceneCreator::getPartColor(ProEPart* part, ProESurfaceProps& props) {
  logEntry("ProEAssmSceneCreator::getPartColor");
  if (!colourOptionOn([&] { return "the colour of " + part->getName(); })) {
    setDefaultProps(props);
    return true;
  }
  bool own = part->getProps(props);
  ProESurfaceProps given;
  int source = part->ProEComponent::getProps(given);
  if (source == 1 || source == 2 || (source == 3 && !own))
    copyProps(given, props);
  else if (source == 0 && !own)
    setDefaultProps(props);
  applyTransparencyOption(props, [&] { return "the transparency of " + part->getName(); });
  return true;
}

void populateFrames(VXPart* part, ProEComponent* component, VXAnimation* animation) {
  logEntry("populateFrames");
  if (!part || !component || !animation) return;
  Transform3d assembled = component->getTransform(false);
  // The frame is the explode transform taken relative to the assembled one. When the two are
  // equal, the frame is the identity.
  Transform3d frame = assembled.inverse().mult(component->getExplodeTransform());
  noteUnlessDone(animation->animate(part, frame) == VX_SUCCESS,
                 "the explode frame of " + component->getName());
}
