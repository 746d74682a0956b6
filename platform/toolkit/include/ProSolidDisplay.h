/* Redisplaying a solid in its window after its representation or state changed. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* Shows the solid in the current window, as ProMdlDisplay does. */
ProError ProSolidDisplay(ProSolid solid);

PRO_END_C_DECLS
