// VXPart: a part in a configuration, an assembly or a drawing view; its bodies are scene bodies
// (one body may serve several parts).
#pragma once

#include "vexcore/VXFeature.h"

class VXPart : public VXFeature {
 public:
  ~VXPart() override;
  // Adds a body of the same scene (once; adding it again changes nothing).
  OUTCOME addBody(VXBody* body);

 private:
  friend struct vexcore::SceneState;
  VXPart(VXScene* scene, int node) : VXFeature(scene, node) {}
};
