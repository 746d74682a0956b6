/* Family tables of solids. Part models carry none yet. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef struct pro_famtable {
  ProType type;
  int id;
  ProMdl owner;
} ProFamtable;

/* The family table of a part or assembly in session (PRO_TK_BAD_INPUTS otherwise). */
ProError ProFamtableInit(ProMdl model, ProFamtable* table);
/* PRO_TK_NO_ERROR when the table has instances; PRO_TK_E_NOT_FOUND when the model has none. */
ProError ProFamtableCheck(ProFamtable* table);

PRO_END_C_DECLS
