/* Family tables of solids: a part's table lists instances that change some of its features. */
#pragma once

#include "ProFaminstance.h"

PRO_BEGIN_C_DECLS

typedef struct pro_famtable {
  ProType type;
  int id;
  ProMdl owner;
} ProFamtable;

/* The family table of a part or assembly in session (PRO_TK_BAD_INPUTS otherwise). */
ProError ProFamtableInit(ProMdl model, ProFamtable* table);
/* PRO_TK_NO_ERROR when the table has instances; PRO_TK_E_NOT_FOUND when it has none. */
ProError ProFamtableCheck(ProFamtable* table);

typedef ProError (*ProFamtableInstanceAction)(ProFaminstance* instance, ProError status,
                                              ProAppData data);
typedef ProError (*ProFamtableInstanceFilter)(ProFaminstance* instance, ProAppData data);
/* Visits the table's instances in the order the table lists them (the visit rule of
 * ProSolid.h). */
ProError ProFamtableInstanceVisit(ProFamtable* table, ProFamtableInstanceAction action,
                                  ProFamtableInstanceFilter filter, ProAppData data);

PRO_END_C_DECLS
