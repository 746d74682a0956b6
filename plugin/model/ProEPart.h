// ProEPart: the wrapper of one host part model, which turns the part into scene bodies.
// For now only what the document translation calls; the part translation fills it in.
#pragma once

#include "ProEComponent.h"

class VXScene;

class ProEPart : public ProEComponent {
 public:
  explicit ProEPart(const ProEObjectKey& key) : ProEComponent(key) {}
  ~ProEPart() override = default;

  // Builds the part's bodies in the scene (with its datum planes when asked). Always true.
  bool populateScene(VXScene* scene, bool withDatumPlanes);
};
