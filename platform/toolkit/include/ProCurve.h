/* Curves of solids (datum curves, composite curves and their components): ids, types,
 * colours, line styles, exact data and the NURBS form. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

/* Host colour codes (entries of the colour map, ProColor.h). */
typedef int ProColortype;
/* Line styles of curves. */
typedef int ProLinestyle;
enum {
  PRO_LINESTYLE_SOLID = 0,
  PRO_LINESTYLE_DOT = 1,
  PRO_LINESTYLE_CTRLINE = 2,
  PRO_LINESTYLE_PHANTOM = 3,
  PRO_LINESTYLE_DASH = 4
};

/* The curve of the solid with that id (components of composite curves included). */
ProError ProCurveInit(ProSolid solid, int id, ProCurve* curve);
ProError ProCurveIdGet(ProCurve curve, int* id);
/* The curve's entity type: PRO_ENT_CMP_CRV for a composite curve. */
ProError ProCurveTypeGet(ProCurve curve, ProEnttype* type);
ProError ProCurveColorGet(ProCurve curve, ProColortype* color);
ProError ProCurveLinestyleGet(ProCurve curve, ProLinestyle* style);
/* Data of the curve (obj_type PRO_CURVE); free it with ProGeomitemdataFree. A composite
 * curve's data holds only its type and component count. */
ProError ProCurveDataGet(ProCurve curve, ProGeomitemdata** data);
/* The curve as a B-spline (PRO_ENT_B_SPLINE data, a new record each call; free it with
 * ProCurveDataFree). PRO_TK_BAD_CONTEXT for a point or a composite curve. */
ProError ProCurveToNURBS(ProCurve curve, ProCurvedata** data);
/* Frees a record ProCurveToNURBS handed out and sets *data to null. */
ProError ProCurveDataFree(ProCurvedata** data);
ProError ProCurveToGeomitem(ProSolid solid, ProCurve curve, ProGeomitem* item);

/* Visits the components of a composite curve in order. PRO_TK_BAD_CONTEXT for a curve that
 * is not composite. */
typedef ProError (*ProCurveCompAction)(ProCurve component, ProCurve composite, int index,
                                       ProBoolean flip, ProError status, ProAppData data);
typedef ProError (*ProCurveCompFilter)(ProCurve component, ProCurve composite, int index,
                                       ProBoolean flip, ProAppData data);
ProError ProCurveCompVisit(ProCurve curve, ProCurveCompAction action, ProCurveCompFilter filter,
                           ProAppData data);

PRO_END_C_DECLS
