/* Texture files: the host's texture search. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* The full Windows path of a texture file: a path that exists as given, else the name in the
 * working directory, else in the folders of the configuration option "texture_path"
 * (separated by ';'). PRO_TK_E_NOT_FOUND and an empty path when none holds it. The two
 * middle arguments are not used. */
ProError ProTexturePathGet(const wchar_t* name, const wchar_t* unused1, const wchar_t* unused2,
                           ProPath full_path);

PRO_END_C_DECLS
