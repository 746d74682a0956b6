// VXFeature: a node of a configuration's or a view's tree with a placement, an appearance and
// geometry bodies. Parts and assemblies are features too.
#pragma once

#include "vexcore/FloatAppearance.h"
#include "vexcore/Outcome.h"
#include "vexcore/Transform3d.h"

class VXBody;
class VXScene;

namespace vexcore {
struct SceneState;
}

class VXFeature {
 public:
  // Out of line, so that the features' type information lives in this library alone.
  virtual ~VXFeature();

  // The placement in the root (metres); replaces an earlier one.
  OUTCOME setTransform(const Transform3d& transform);
  // The appearance; `overrideChildren` is kept as given. Replaces an earlier one.
  OUTCOME setAppearance(const FloatAppearance& appearance, bool overrideChildren);
  // Adds a body of the same scene as geometry (once; adding it again changes nothing).
  OUTCOME addGeom(VXBody* body);

  const char* getName() const;
  VXScene* getScene() const { return scene_; }
  int nodeIndex() const { return node_; }

  VXFeature(const VXFeature&) = delete;
  VXFeature& operator=(const VXFeature&) = delete;

 protected:
  friend struct vexcore::SceneState;
  VXFeature(VXScene* scene, int node) : scene_(scene), node_(node) {}
  OUTCOME attachBody(VXBody* body, const char* call);
  VXScene* scene_;
  int node_;
};
