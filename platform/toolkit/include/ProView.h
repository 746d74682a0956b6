/* View orientation of models. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

typedef struct pro_view* ProView; /* a named view; null means the model's current view */

/* The model's view matrix (row-vector convention, translation in row 3). Named views are not
 * kept: a non-null view gives PRO_TK_E_NOT_FOUND. */
ProError ProViewMatrixGet(ProMdl model, ProView view, ProMatrix matrix);
ProError ProViewMatrixSet(ProMdl model, ProView view, ProMatrix matrix);

PRO_END_C_DECLS
