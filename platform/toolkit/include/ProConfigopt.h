/* Host configuration options (config.pro), by name; names compare without regard to case. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* Writes the option's value (at most PRO_PATH_SIZE characters with the zero). An option that is
 * not set gives an empty value and PRO_TK_E_NOT_FOUND. */
ProError ProConfigoptGet(const wchar_t* option, ProPath value);
/* Sets an option for the rest of the session. PRO_TK_BAD_INPUTS for an empty name. */
ProError ProConfigoptSet(const wchar_t* option, const wchar_t* value);

PRO_END_C_DECLS
