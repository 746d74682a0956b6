/* The host's menu bar: menus, cascade menus and push buttons bound to commands. The menu bar
 * starts with the host menus "File", "Edit", "View", "Utilities" and "Help". Titles, labels and
 * help texts are keys of the given message file. */
#pragma once

#include "ProCmd.h"

PRO_BEGIN_C_DECLS

/* Adds a menu to the menu bar next to the menu `neighbor`. PRO_TK_GENERAL_ERROR when the
 * neighbour is not on the menu bar, PRO_TK_E_FOUND when the name exists. */
ProError ProMenubarMenuAdd(const char* menu_name, const char* title_key, const char* neighbor,
                           ProBoolean add_after_neighbor, const wchar_t* message_file);
/* Adds a cascade menu to `parent_menu` next to the item `neighbor` (null: at the end with
 * add_after_neighbor set, else at the start). PRO_TK_E_NOT_FOUND for an unknown parent or
 * neighbour. */
ProError ProMenubarmenuMenuAdd(const char* parent_menu, const char* menu_name,
                               const char* title_key, const char* neighbor,
                               ProBoolean add_after_neighbor, const wchar_t* message_file);
/* Adds a push button running the command `action_id`. Placement as for ProMenubarmenuMenuAdd. */
ProError ProMenubarmenuPushbuttonAdd(const char* parent_menu, const char* button_name,
                                     const char* label_key, const char* help_key,
                                     const char* neighbor, ProBoolean add_after_neighbor,
                                     uiCmdCmdId action_id, const wchar_t* message_file);

PRO_END_C_DECLS
