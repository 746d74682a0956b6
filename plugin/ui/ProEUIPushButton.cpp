// A push button: enabling and disabling it.
#include "ProEUIPushButton.h"

#include <ProUIPushbutton.h>

int ProEUIPushButton::updateData(int) {
  return 1;
}

int ProEUIPushButton::enable(int on) {
  if (on) {
    ProUIPushbuttonEnable(dialogName(), name);
  } else {
    ProUIPushbuttonDisable(dialogName(), name);
  }
  return 1;
}
