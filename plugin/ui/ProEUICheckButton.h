// ProEUICheckButton: a check button; its value is 1 checked, 0 unchecked, -1 before the first
// read or write.
#pragma once

#include "ProEUIComponent.h"

class ProEUICheckButton : public ProEUIComponent {
 public:
  using ProEUIComponent::ProEUIComponent;
  // Reading gives 1 or 0; writing checks the widget when the value is 1 and unchecks it
  // otherwise (also for -1).
  int updateData(int fromUI) override;
  int enable(int on) override;
  // Checks (nonzero) or unchecks the widget; the value stays as it is.
  virtual void setCheck(int on);

  int value = -1;
};
