/* Push buttons of host dialogs. Calls on an unknown dialog or component give PRO_TK_E_NOT_FOUND,
 * on a component of another kind PRO_TK_BAD_INPUTS. */
#pragma once

#include "ProUI.h"

PRO_BEGIN_C_DECLS

ProError ProUIPushbuttonActivateActionSet(const char* dialog, const char* component,
                                          ProUIAction action, ProAppData appdata);
ProError ProUIPushbuttonEnable(const char* dialog, const char* component);
ProError ProUIPushbuttonDisable(const char* dialog, const char* component);
ProError ProUIPushbuttonTextSet(const char* dialog, const char* component, const wchar_t* text);

PRO_END_C_DECLS
