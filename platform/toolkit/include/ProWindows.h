/* Host windows. Each window has an id (> 0) and shows at most one model; one window is current
 * at a time, and the current model is the model of the current window. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* PRO_TK_E_NOT_FOUND (id left untouched) when no window is current. */
ProError ProWindowCurrentGet(int* window_id);
/* PRO_TK_BAD_INPUTS for an id that is not an open window. */
ProError ProWindowCurrentSet(int window_id);
ProError ProWindowActivate(int window_id);
ProError ProWindowRefresh(int window_id);
ProError ProWindowRefit(int window_id);
/* Closes a window; when it was current, no window is current afterwards. */
ProError ProWindowDelete(int window_id);
/* Closes the current window. PRO_TK_E_NOT_FOUND when none is current. */
ProError ProWindowCurrentClose(void);
/* Opens a window for the model of that name and type (the window stays empty when no such model
 * is in session; ProMdlDisplay fills it). The new window is not made current. */
ProError ProObjectwindowCreate(const wchar_t* object_name, ProType object_type, int* window_id);

PRO_END_C_DECLS
