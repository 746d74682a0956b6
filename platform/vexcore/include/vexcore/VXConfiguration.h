// VXConfiguration: one configuration of a scene: its parts and assemblies, explode animation,
// bills of materials, mass properties, hole records and part visibility.
#pragma once

#include <vector>

#include "vexcore/MassProperties.h"
#include "vexcore/Outcome.h"
#include "vexcore/Point3d.h"
#include "vexcore/String.h"

class VXAnimation;
class VXAssembly;
class VXBOM;
class VXPart;
class VXScene;

namespace vexcore {
struct SceneState;
}

// One column of a bill of materials: its header and width in characters.
struct BOMColumn {
  String header;
  int width = 0;
};

class VXConfiguration {
 public:
  // A part at the top of the configuration; `alias` (may be null) and `flag` are kept as given.
  OUTCOME createPart(const char* name, VXPart** part, const char* alias = nullptr,
                     bool flag = false);
  OUTCOME createAssembly(const char* name, VXAssembly** assembly, const char* alias = nullptr,
                         bool flag1 = false, bool flag2 = false);
  // The configuration's explode animation; `exploded` tells whether the assembly was shown
  // exploded.
  OUTCOME createAnimation(VXAnimation** animation, bool exploded);
  // A bill of materials with its columns (at least one; widths not negative) and length scale.
  OUTCOME createBOM(VXBOM** bom, const std::vector<BOMColumn>& columns, double scale);
  OUTCOME createBOM(VXBOM** bom, const BOMColumn* columns, int count, double scale);
  OUTCOME addMassProp(const MassProperties& props);
  // A hole: its axis end points (metres, in the root) and its diameter.
  OUTCOME addHoleProps(const Point3d& end1, const Point3d& end2, float diameter);
  // Shows or hides a part of this configuration (the last call for a part wins).
  OUTCOME setVisibility(VXPart* part, bool visible);

  const char* getName() const;
  VXScene* getScene() const { return scene_; }
  int index() const { return index_; }

  VXConfiguration(const VXConfiguration&) = delete;
  VXConfiguration& operator=(const VXConfiguration&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXConfiguration(VXScene* scene, int index) : scene_(scene), index_(index) {}
  VXScene* scene_;
  int index_;
};
