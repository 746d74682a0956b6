// VXBody: a body of the scene: faces (triangle meshes) and edges (exact curves), with an optional
// placement.
#pragma once

#include "vexcore/Outcome.h"
#include "vexcore/Transform3d.h"

class VXEdge;
class VXFace;
class VXScene;

namespace vexcore {
struct SceneState;
}

class VXBody {
 public:
  OUTCOME setTransform(const Transform3d& transform);
  // A face or an edge; `name` may be null; `flag` is kept as given.
  OUTCOME createFace(VXFace** face, const char* name, bool flag);
  OUTCOME createEdge(VXEdge** edge, const char* name, bool flag);

  const char* getName() const;
  int getKind() const;
  VXScene* getScene() const { return scene_; }
  int index() const { return index_; }

  VXBody(const VXBody&) = delete;
  VXBody& operator=(const VXBody&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXBody(VXScene* scene, int index) : scene_(scene), index_(index) {}
  VXScene* scene_;
  int index_;
};
