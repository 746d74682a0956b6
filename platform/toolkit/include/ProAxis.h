/* Datum axes of solids. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

ProError ProAxisIdGet(ProAxis axis, int* id);
/* Data of the axis (obj_type PRO_AXIS); free it with ProGeomitemdataFree. */
ProError ProAxisDataGet(ProAxis axis, ProGeomitemdata** data);

PRO_END_C_DECLS
