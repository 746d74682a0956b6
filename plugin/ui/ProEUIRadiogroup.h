// ProEUIRadiogroup: a radio group whose value is 1, 2 or 3, the button selected in it (-1 before
// the first read or write). The buttons of each value are fixed by the group's name.
#pragma once

#include "ProEUIComponent.h"

class ProEUIRadiogroup : public ProEUIComponent {
 public:
  using ProEUIComponent::ProEUIComponent;
  // Reading maps the first selected name to its value; a group with nothing selected keeps the
  // value. Writing selects the group's button of the value; a value outside 1..3 makes no call.
  int updateData(int fromUI) override;
  int enable(int on) override;

  int value = -1;
};

// The value of a selected button name (any group): 1, 2, or 3 for every other name.
int radioValueOf(const char* button);
// The button that stands for `value` in the group `group`; null for a value outside 1..3.
const char* radioButtonFor(const char* group, int value);
