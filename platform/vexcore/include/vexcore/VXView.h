// VXView: a drawing view: the parts and assemblies it shows, its clip rectangle, hole records and
// 2D content (bodies the sheet filler adds).
#pragma once

#include "vexcore/Outcome.h"
#include "vexcore/Point3d.h"

class VXAssembly;
class VXBody;
class VXPart;
class VXScene;

namespace vexcore {
struct SceneState;
}

class VXView {
 public:
  OUTCOME createPart(const char* name, VXPart** part, const char* alias = nullptr,
                     bool flag = false);
  OUTCOME createAssembly(const char* name, VXAssembly** assembly, const char* alias = nullptr,
                         bool flag1 = false, bool flag2 = false);
  // The visible rectangle, as (x1, y1, x2, y2) on the sheet; replaces an earlier one.
  OUTCOME setClipRectangle(float x1, float y1, float x2, float y2);
  OUTCOME addHoleProps(Point3d end1, Point3d end2, double diameter);
  // Adds a body of the same scene as 2D content of the view (once).
  OUTCOME addBody(VXBody* body);

  VXScene* getScene() const { return scene_; }

  VXView(const VXView&) = delete;
  VXView& operator=(const VXView&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXView(VXScene* scene, int sheet, int view) : scene_(scene), sheet_(sheet), view_(view) {}
  VXScene* scene_;
  int sheet_;
  int view_;
};
