// A slider: its position read and written.
#include "ProEUISlider.h"

#include <ProUISlider.h>

int ProEUISlider::updateData(int fromUI) {
  if (fromUI) {
    int position = 0;
    // A failed read keeps the value held, which is -1 when the slider was never read or written
    // before.
    if (ProUISliderIntegerGet(dialogName(), name, &position) == PRO_TK_NO_ERROR) value = position;
  } else {
    ProUISliderIntegerSet(dialogName(), name, value);
  }
  return 1;
}

int ProEUISlider::enable(int) {
  return 0;
}
