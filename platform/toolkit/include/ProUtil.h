/* Small toolkit utilities: freeing string arrays the host hands out. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* Frees an array of n narrow texts handed out by the host (e.g. selected radio names). */
ProError ProStringarrayFree(char** array, int n);
ProError ProWstringarrayFree(wchar_t** array, int n);
/* Frees one wide text handed out by the host. */
ProError ProWstringFree(wchar_t* text);

PRO_END_C_DECLS
