/* Component paths: a chain of component ids from a root assembly down to one component, and
 * the placement it gives. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

#define PRO_MAX_ASSEM_LEVEL 25
typedef int ProIdTable[PRO_MAX_ASSEM_LEVEL];

typedef struct pro_comp_path {
  ProSolid owner;           /* the root */
  ProIdTable comp_id_table; /* component ids, root side first; -1 after the last */
  int table_num;            /* ids used */
} ProAsmcomppath;

/* PRO_TK_BAD_INPUTS for a root that is not a model in session or a table_num outside
 * 0 .. PRO_MAX_ASSEM_LEVEL. */
ProError ProAsmcomppathInit(ProSolid root, ProIdTable table, int table_num, ProAsmcomppath* path);
/* The component's placement in the root (bottom_up PRO_B_TRUE) or the inverse; the empty path
 * gives the identity. PRO_TK_E_NOT_FOUND when an id names no component. */
ProError ProAsmcomppathTrfGet(ProAsmcomppath* path, ProBoolean bottom_up, ProMatrix transformation);

PRO_END_C_DECLS
