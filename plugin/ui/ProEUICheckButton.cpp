// A check button: its state read and written, enabled and disabled.
#include "ProEUICheckButton.h"

#include <ProUICheckbutton.h>

int ProEUICheckButton::updateData(int fromUI) {
  if (fromUI) {
    ProBoolean state = PRO_B_FALSE;
    // The value changes only on a successful call; any state other than PRO_B_TRUE becomes 0.
    if (ProUICheckbuttonGetState(dialogName(), name, &state) == PRO_TK_NO_ERROR)
      value = state == PRO_B_TRUE ? 1 : 0;
  } else {
    setCheck(value == 1);
  }
  return 1;
}

// Only zero versus nonzero picks the host call; the result is 1 whatever the host returns.
int ProEUICheckButton::enable(int on) {
  if (on) {
    ProUICheckbuttonEnable(dialogName(), name);
  } else {
    ProUICheckbuttonDisable(dialogName(), name);
  }
  return 1;
}

// Only the widget changes; value follows at the next read.
void ProEUICheckButton::setCheck(int on) {
  if (on) {
    ProUICheckbuttonSet(dialogName(), name);
  } else {
    ProUICheckbuttonUnset(dialogName(), name);
  }
}
