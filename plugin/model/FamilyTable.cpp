// hasFamilyTable: the host's family table of a part or assembly.
#include "FamilyTable.h"

#include <ProMdl.h>

#include "EntryLog.h"

bool hasFamilyTable(ProMdl* model, ProFamtable& table) {
  logEntry("hasFamilyTable");
  if (!model) return false;
  ProMdlType type = PRO_MDL_UNUSED;
  if (ProMdlTypeGet(*model, &type) != PRO_TK_NO_ERROR) return false;
  if (type != PRO_MDL_ASSEMBLY && type != PRO_MDL_PART) return false;
  return ProFamtableInit(*model, &table) == PRO_TK_NO_ERROR &&
         ProFamtableCheck(&table) == PRO_TK_NO_ERROR;
}
