/* The host's colour map: system colours by colour code. Code 3 is the background, 10 the
 * colour curves are drawn in. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef struct {
  double red, green, blue; /* 0 to 1 */
} ProColormap;

enum {
  PRO_COLOR_LETTER = 0,
  PRO_COLOR_HIGHLITE = 1,
  PRO_COLOR_DRAWING = 2,
  PRO_COLOR_BACKGROUND = 3,
  PRO_COLOR_HALF_TONE = 4,
  PRO_COLOR_CURVE = 10,
  PRO_COLOR_DATUM = 16,
  PRO_COLOR_QUILT = 17,
  PRO_COLOR_MAX = 18
};

/* PRO_TK_BAD_INPUTS for a code outside 0 .. PRO_COLOR_MAX - 1. */
ProError ProColormapGet(int color, ProColormap* map);

PRO_END_C_DECLS
