/* Option menus (drop-down lists) of host dialogs: a list of item names, one selected. The host
 * sets the selection before it calls the select action. */
#pragma once

#include "ProUI.h"

PRO_BEGIN_C_DECLS

ProError ProUIOptionmenuSelectActionSet(const char* dialog, const char* component,
                                        ProUIAction action, ProAppData appdata);
/* Free the names with ProStringarrayFree. */
ProError ProUIOptionmenuSelectednamesGet(const char* dialog, const char* component, int* count,
                                         char*** names);
ProError ProUIOptionmenuSelectednamesSet(const char* dialog, const char* component, int count,
                                         const char* const* names);
ProError ProUIOptionmenuNamesGet(const char* dialog, const char* component, int* count,
                                 char*** names);
ProError ProUIOptionmenuEnable(const char* dialog, const char* component);
ProError ProUIOptionmenuDisable(const char* dialog, const char* component);

PRO_END_C_DECLS
