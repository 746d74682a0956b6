/* The host's current mode. The mode follows the model of the current window (part, assembly,
 * drawing ...); PRO_MODE_NO_MODEL when no model is current. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef int ProMode;
enum {
  PRO_MODE_NO_MODEL = 0,
  PRO_MODE_SKETCH = 1,
  PRO_MODE_PART = 2,
  PRO_MODE_MANUFACTURE = 3,
  PRO_MODE_LAYOUT = 4,
  PRO_MODE_ASSEMBLY = 5,
  PRO_MODE_DRAWING = 6,
  PRO_MODE_FORMAT = 7,
  PRO_MODE_REPORT = 8,
  PRO_MODE_DIAGRAM = 16,
  PRO_MODE_MOLD = 19,
  PRO_MODE_HARNESS = 20,
  PRO_MODE_CE_SOLID = 21
};

ProError ProModeCurrentGet(ProMode* mode);

PRO_END_C_DECLS
