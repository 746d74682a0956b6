/* Edges of solids and quilts: ids, types, exact data and polylines with their neighbours. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

ProError ProEdgeIdGet(ProEdge edge, int* id);
ProError ProEdgeInit(ProMdl model, int id, ProEdge* edge);
/* PRO_ENT_LINE, PRO_ENT_ARC, PRO_ENT_ELLIPSE or PRO_ENT_B_SPLINE. */
ProError ProEdgeTypeGet(ProEdge edge, ProEnttype* type);
/* Data of the edge (obj_type PRO_CURVE); free it with ProGeomitemdataFree. */
ProError ProEdgeDataGet(ProEdge edge, ProGeomitemdata** data);
/* A polyline along the edge: *points and *params are toolkit arrays (Pro3dPnt and double
 * elements; the caller frees them with ProArrayFree), *count their size; neighbours[0] and
 * [1] are the two surfaces that meet at the edge ([1] null for a free edge of a quilt). */
ProError ProEdgeTessellationGet(ProEdge edge, Pro3dPnt** points, ProSurface neighbours[2],
                                double** params, int* count);

PRO_END_C_DECLS
