/* The host's ribbon: a plug-in loads its ribbon definition file from its text folder. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* Loads a ribbon definition file by name from the plug-in's text folder. PRO_TK_E_NOT_FOUND
 * when the file is missing. */
ProError ProRibbonDefinitionfileLoad(const wchar_t* file_name);

PRO_END_C_DECLS
