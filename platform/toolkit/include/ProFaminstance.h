/* Instances of family tables: each instance is a model of its own once retrieved. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef struct pro_faminstance {
  wchar_t name[PRO_NAME_SIZE];
  ProMdl parent; /* the generic model */
} ProFaminstance;

/* The instance as a part model in session, named after the instance; a second retrieve hands
 * back the same model. PRO_TK_E_NOT_FOUND when the generic has no such instance,
 * PRO_TK_GENERAL_ERROR when the instance cannot be built (the reason goes to the error output). */
ProError ProFaminstanceRetrieve(ProFaminstance* instance, ProMdl* model);
/* The instance's model when it is in session; PRO_TK_E_NOT_FOUND when it is not (or the
 * generic has no such instance). */
ProError ProFaminstanceMdlGet(ProFaminstance* instance, ProMdl* model);
/* Erases the retrieved instance from session; PRO_TK_E_NOT_FOUND when it is not in session. */
ProError ProFaminstanceErase(ProFaminstance* instance);

PRO_END_C_DECLS
