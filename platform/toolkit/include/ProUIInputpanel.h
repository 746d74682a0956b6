/* Input panels (one-line text fields) of host dialogs. The activate action runs when the user
 * presses Enter in the panel. */
#pragma once

#include "ProUI.h"

PRO_BEGIN_C_DECLS

ProError ProUIInputpanelActivateActionSet(const char* dialog, const char* component,
                                          ProUIAction action, ProAppData appdata);
/* Hands out the panel's text. The host keeps the text: it stays valid until the next call on
 * this panel or the dialog's destruction; the caller need not free it. */
ProError ProUIInputpanelValueGet(const char* dialog, const char* component, wchar_t** value);
ProError ProUIInputpanelValueSet(const char* dialog, const char* component, const wchar_t* value);
ProError ProUIInputpanelEditable(const char* dialog, const char* component);
ProError ProUIInputpanelReadOnly(const char* dialog, const char* component);
ProError ProUIInputpanelEnable(const char* dialog, const char* component);
ProError ProUIInputpanelDisable(const char* dialog, const char* component);

PRO_END_C_DECLS
