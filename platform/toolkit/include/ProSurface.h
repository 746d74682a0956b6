/* Surfaces of solids and quilts: ids, kinds, data, evaluation, contours, and the halves of a
 * closed surface. The host splits every closed periodic surface in two halves at load; a
 * cylinder is two surfaces sharing two straight seam edges, u the angle, v along the axis. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

ProError ProSurfaceIdGet(ProSurface surface, int* id);
/* The surface of a model with that id; PRO_TK_E_NOT_FOUND when there is none. */
ProError ProSurfaceInit(ProMdl model, int id, ProSurface* surface);
ProError ProSurfaceTypeGet(ProSurface surface, ProSrftype* type);
/* Data of the surface (obj_type PRO_SURFACE); free it with ProGeomitemdataFree. */
ProError ProSurfaceDataGet(ProSurface surface, ProGeomitemdata** data);
ProError ProSurfaceToGeomitem(ProSolid solid, ProSurface surface, ProGeomitem* item);
/* Whether the surface is a datum plane. `model` must be a model in session. */
ProError ProSurfaceIsDatumPlane(ProMdl model, ProSurface surface, ProBoolean* is_datum);

/* The surfaces that come from one surface of the solid (the halves of a closed surface, the
 * surface alone otherwise), the given one included. *surfaces is a toolkit array of ProSurface
 * elements (element size sizeof(ProSurface)); its old content is replaced. */
ProError ProSurfaceSameSrfsFind(ProSolid solid, ProSurface surface, ProSurface** surfaces,
                                int* count);

/* Point, first derivatives (d/du, d/dv), second derivatives (d2/du2, d2/dv2, d2/dudv) and unit
 * normal (out of the material) at (u, v); any output may be null. */
ProError ProSurfaceXyzdataEval(ProSurface surface, ProUvParam uv, Pro3dPnt xyz, ProVector der1[2],
                               ProVector der2[3], ProVector normal);

/* Contours: the closed loops of edges that bound a surface. */
typedef int ProContourTraversal;
enum { PRO_CONTOUR_TRAV_NONE = 0, PRO_CONTOUR_TRAV_INTERNAL = 1, PRO_CONTOUR_TRAV_EXTERNAL = 2 };

typedef ProError (*ProSurfaceContourVisitAction)(ProContour contour, ProError status,
                                                 ProAppData data);
typedef ProError (*ProSurfaceContourFilterAction)(ProContour contour, ProAppData data);
ProError ProSurfaceContourVisit(ProSurface surface, ProSurfaceContourVisitAction action,
                                ProSurfaceContourFilterAction filter, ProAppData data);

typedef ProError (*ProContourEdgeVisitAction)(ProEdge edge, ProError status, ProAppData data);
typedef ProError (*ProContourEdgeFilterAction)(ProEdge edge, ProAppData data);
/* The contour's edges in loop order. */
ProError ProContourEdgeVisit(ProSurface surface, ProContour contour,
                             ProContourEdgeVisitAction action, ProContourEdgeFilterAction filter,
                             ProAppData data);
ProError ProContourTraversalGet(ProContour contour, ProContourTraversal* traversal);
/* The uv box of the contour on its surface: box[0] the minimum (u, v), box[1] the maximum. */
ProError ProContourBoundbox2dCompute(ProContour contour, ProSurface surface, ProUvParam box[2]);

typedef ProError (*ProSurfaceVisitAction)(ProSurface surface, ProError status, ProAppData data);
typedef ProError (*ProSurfaceFilterAction)(ProSurface surface, ProAppData data);

PRO_END_C_DECLS
