/* The host's working directory: a Windows-form path ending in '\', separate from the process's
 * current directory. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* Writes the working directory (at most PRO_PATH_SIZE characters with the zero). */
ProError ProDirectoryCurrentGet(ProPath path);
/* Changes the working directory. Relative paths resolve against the working directory.
 * PRO_TK_INVALID_DIR when the folder does not exist. */
ProError ProDirectoryChange(const wchar_t* path);

PRO_END_C_DECLS
