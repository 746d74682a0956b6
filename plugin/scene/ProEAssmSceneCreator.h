// ProEAssmSceneCreator: an assembly's structure as the scene's assembly tree: one scene
// assembly per sub-assembly occurrence, one scene part per written part occurrence with its
// placement, holes, explode frame and appearance, groups as scene assemblies, and each level's
// in-place geometry and datums.
#pragma once

#include <vexcore/Transform3d.h>

#include <vector>

#include "ProESurfaceProps.h"

class ProEAssembly;
class ProEComponent;
class ProEObject;
class ProEPart;
class VXAnimation;
class VXAssembly;
class VXConfiguration;
class VXPart;

// One child of the level being written.
struct ProEChildInfo {
  ProEChildInfo(int number, ProEObject* object, bool shown)
      : featureNumber(number), child(object), displayed(shown) {}
  bool isVisible() const { return displayed; }
  int featureNumber;
  ProEObject* child;
  bool displayed;
};

class ProEAssmSceneCreator {
 public:
  static bool populateAssm(ProEAssembly* assembly, VXConfiguration* configuration,
                           VXAnimation* animation, VXAssembly* levelAssembly, bool exploded);
  static void processVXPart(VXConfiguration* configuration, VXAnimation* animation, VXPart* part,
                            ProEPart* child, const ProESurfaceProps& props, bool displayed);
  static bool getPartColor(ProEPart* part, ProESurfaceProps& props);
  static bool compareChildInfo(const ProEChildInfo& a, const ProEChildInfo& b) {
    return a.featureNumber < b.featureNumber;
  }
  // The children of one assembly level with their feature numbers and displayed flags, in the
  // order of their feature numbers (equal numbers in walk order).
  static std::vector<ProEChildInfo> orderedChildren(ProEAssembly* assembly);
};

// The component's explode frame: its assembled placement undone, then its exploded one.
void populateFrames(VXPart* part, ProEComponent* component, VXAnimation* animation);
