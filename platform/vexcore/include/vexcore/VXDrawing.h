// VXDrawing: the drawing of a scene: its sheets, in the order created.
#pragma once

#include "vexcore/Outcome.h"
#include "vexcore/Transform3d.h"

class VXScene;
class VXSheet;

namespace vexcore {
struct SceneState;
}

class VXDrawing {
 public:
  // A sheet with its transform (sheet units to metres).
  OUTCOME createSheet(const char* name, const Transform3d& transform, VXSheet** sheet);

  VXScene* getScene() const { return scene_; }

  VXDrawing(const VXDrawing&) = delete;
  VXDrawing& operator=(const VXDrawing&) = delete;

 private:
  friend struct vexcore::SceneState;
  explicit VXDrawing(VXScene* scene) : scene_(scene) {}
  VXScene* scene_;
};
