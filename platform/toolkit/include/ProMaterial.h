/* Materials of parts. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef struct {
  ProName matl_name;
  ProSolid part;
} ProMaterial;

/* The part's current material; PRO_TK_E_NOT_FOUND when it has none. */
ProError ProMaterialCurrentGet(ProSolid part, ProMaterial* material);

PRO_END_C_DECLS
