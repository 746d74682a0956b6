// VXStamp: an image stamped on the viewer's display of the scene.
#pragma once

#include "vexcore/Outcome.h"

class VXScene;

namespace vexcore {
struct SceneState;
}

class VXStamp {
 public:
  // Reads the image at `path` (Windows form or POSIX) at once. `alignment` is the placement code
  // of the stamp dialog (0 or more). A missing or unreadable image gives VX_NOT_FOUND or
  // VX_IO_ERROR and the stamp keeps no image (it is then left out of the file).
  OUTCOME setImage(const char* path, int alignment, bool doNotResize, bool maintainAspectRatio);

  VXScene* getScene() const { return scene_; }

  VXStamp(const VXStamp&) = delete;
  VXStamp& operator=(const VXStamp&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXStamp(VXScene* scene, int index) : scene_(scene), index_(index) {}
  VXScene* scene_;
  int index_;
};
