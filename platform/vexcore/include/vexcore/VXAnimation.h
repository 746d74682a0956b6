// VXAnimation: the explode animation of a configuration: one frame per part, the move from the
// assembled to the exploded placement.
#pragma once

#include "vexcore/Outcome.h"
#include "vexcore/Transform3d.h"

class VXPart;
class VXScene;

namespace vexcore {
struct SceneState;
}

class VXAnimation {
 public:
  // Adds the frame of a part of the same configuration: `frame` applied after its placement.
  OUTCOME animate(VXPart* part, const Transform3d& frame);

  VXScene* getScene() const { return scene_; }

  VXAnimation(const VXAnimation&) = delete;
  VXAnimation& operator=(const VXAnimation&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXAnimation(VXScene* scene, int configuration, int index)
      : scene_(scene), configuration_(configuration), index_(index) {}
  VXScene* scene_;
  int configuration_;
  int index_;
};
