/* Radio groups of host dialogs: a fixed list of button names, of which one (or none) is
 * selected. The host sets the selection before it calls the select action. */
#pragma once

#include "ProUI.h"

PRO_BEGIN_C_DECLS

ProError ProUIRadiogroupSelectActionSet(const char* dialog, const char* component,
                                        ProUIAction action, ProAppData appdata);
/* Hands out the selected names (count 0 and a null array when none is selected); free them with
 * ProStringarrayFree. */
ProError ProUIRadiogroupSelectednamesGet(const char* dialog, const char* component, int* count,
                                         char*** names);
/* Selects the named button (count must be 1, or 0 to clear). PRO_TK_BAD_INPUTS when the group
 * has no button of that name; the selection is then unchanged. */
ProError ProUIRadiogroupSelectednamesSet(const char* dialog, const char* component, int count,
                                         const char* const* names);
/* Hands out the group's button names in order; free them with ProStringarrayFree. */
ProError ProUIRadiogroupNamesGet(const char* dialog, const char* component, int* count,
                                 char*** names);
ProError ProUIRadiogroupEnable(const char* dialog, const char* component);
ProError ProUIRadiogroupDisable(const char* dialog, const char* component);

PRO_END_C_DECLS
