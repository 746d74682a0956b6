/* Common types of the host's UI dialogs: the action callback every component and the dialog's
 * close control call. Dialogs and components are named by narrow texts. */
#pragma once

#include "ProToolkit.h"
#include "ProUtil.h"

PRO_BEGIN_C_DECLS

/* Called by the host with the dialog's name, the component's name (the dialog's name again for
 * the close action) and the application data given when the action was set. */
typedef void (*ProUIAction)(char* dialog, char* component, ProAppData appdata);

PRO_END_C_DECLS
