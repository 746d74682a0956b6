// ProEUISlider: a slider whose value is its position (-1 before the first read or write).
#pragma once

#include "ProEUIComponent.h"

class ProEUISlider : public ProEUIComponent {
 public:
  using ProEUIComponent::ProEUIComponent;
  int updateData(int fromUI) override;
  // The slider stays enabled: no host call; returns 0.
  int enable(int on) override;

  int value = -1;
};
