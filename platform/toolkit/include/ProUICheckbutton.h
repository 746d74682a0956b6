/* Check buttons of host dialogs. The host sets the new state before it calls the activate
 * action. */
#pragma once

#include "ProUI.h"

PRO_BEGIN_C_DECLS

ProError ProUICheckbuttonActivateActionSet(const char* dialog, const char* component,
                                           ProUIAction action, ProAppData appdata);
ProError ProUICheckbuttonGetState(const char* dialog, const char* component, ProBoolean* state);
ProError ProUICheckbuttonSet(const char* dialog, const char* component);
ProError ProUICheckbuttonUnset(const char* dialog, const char* component);
ProError ProUICheckbuttonEnable(const char* dialog, const char* component);
ProError ProUICheckbuttonDisable(const char* dialog, const char* component);

PRO_END_C_DECLS
