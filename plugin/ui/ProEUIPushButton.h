// ProEUIPushButton: a push button. It holds no value; only its enabled state is set.
#pragma once

#include "ProEUIComponent.h"

class ProEUIPushButton : public ProEUIComponent {
 public:
  using ProEUIComponent::ProEUIComponent;
  // A push button has no state to move: no host call.
  int updateData(int fromUI) override;
  int enable(int on) override;
};
