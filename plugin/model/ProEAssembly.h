// ProEAssembly: the wrapper of one host assembly model (the published root or one occurrence
// of a sub-assembly). For now only what components ask of their parent; the assembly
// translation fills it in.
#pragma once

#include "ProEComponent.h"

class ProEAssembly : public ProEComponent {
 public:
  explicit ProEAssembly(const ProEObjectKey& key) : ProEComponent(key) {}
  ~ProEAssembly() override = default;

  // The component appearance this assembly or an ancestor gives: 0 none, 1 found at a level
  // that has a parent, 2 found at the root level.
  int getProps(ProESurfaceProps& props);
};
