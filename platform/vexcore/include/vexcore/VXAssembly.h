// VXAssembly: an assembly level: parts, sub-assemblies and features, in the order created.
#pragma once

#include "vexcore/VXFeature.h"

class VXPart;

class VXAssembly : public VXFeature {
 public:
  ~VXAssembly() override;
  // `alias` (may be null) and the flags are kept as given.
  OUTCOME createAssembly(const char* name, VXAssembly** assembly, const char* alias = nullptr,
                         bool flag1 = false, bool flag2 = false);
  OUTCOME createPart(const char* name, VXPart** part, const char* alias = nullptr,
                     bool flag1 = false, bool flag2 = false);
  OUTCOME createFeature(const char* name, VXFeature** feature, const char* alias = nullptr,
                        bool flag1 = false, bool flag2 = false);

 private:
  friend struct vexcore::SceneState;
  VXAssembly(VXScene* scene, int node) : VXFeature(scene, node) {}
};
