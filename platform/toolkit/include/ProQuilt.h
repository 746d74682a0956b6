/* Quilts: surfaces of a part that belong to no solid (surface features, imported surfaces). */
#pragma once

#include "ProSurface.h"

PRO_BEGIN_C_DECLS

ProError ProQuiltIdGet(ProQuilt quilt, int* id);
ProError ProQuiltToGeomitem(ProSolid solid, ProQuilt quilt, ProGeomitem* item);
ProError ProQuiltSurfaceVisit(ProQuilt quilt, ProSurfaceVisitAction action,
                              ProSurfaceFilterAction filter, ProAppData data);

PRO_END_C_DECLS
