// VXSheet: a drawing sheet: its views and its own 2D content (bodies the sheet filler adds).
#pragma once

#include "vexcore/Box3d.h"
#include "vexcore/Outcome.h"
#include "vexcore/Transform3d.h"

class VXBody;
class VXScene;
class VXView;

namespace vexcore {
struct SceneState;
}

class VXSheet {
 public:
  // A view: its box on the sheet, its transform, scale and background colour (0x00BBGGRR);
  // `flag` is kept as given.
  OUTCOME createView(const char* name, const Box3d& box, const Transform3d& transform, float scale,
                     VXView** view, unsigned long backgroundColor, bool flag);
  // Adds a body of the same scene as 2D content of the sheet (once).
  OUTCOME addBody(VXBody* body);

  VXScene* getScene() const { return scene_; }
  int index() const { return index_; }

  VXSheet(const VXSheet&) = delete;
  VXSheet& operator=(const VXSheet&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXSheet(VXScene* scene, int index) : scene_(scene), index_(index) {}
  VXScene* scene_;
  int index_;
};
