/* Host commands: actions registered by name with a callback, a priority and an access filter
 * that the host asks before offering the command; icons of commands. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef struct uiCmdCmdItem* uiCmdCmdId;
typedef struct uiCmdValueItem uiCmdValue;
typedef int uiCmdPriority;
enum { uiCmdPrioDefault = 0, uiProeImmediate = 2, uiProeAsynch = 3 };

typedef int uiCmdAccessMode;
enum { UI_CMD_ACCESS_DEFAULT = 0 };

/* What an access filter answers. */
typedef int uiCmdAccessState;
enum {
  ACCESS_REMOVE = -1,
  ACCESS_INVISIBLE = 0,
  ACCESS_UNAVAILABLE = 1,
  ACCESS_DISALLOW = 2,
  ACCESS_AVAILABLE = 3
};

typedef int (*uiCmdCmdActFn)(uiCmdCmdId command, uiCmdValue* p_value, void* p_push_command_data);
typedef uiCmdAccessState (*uiCmdAccessFn)(uiCmdAccessMode access_mode);

/* Registers a command. PRO_TK_E_FOUND when a command of that name exists, PRO_TK_BAD_INPUTS for
 * an empty name or a null callback. */
ProError ProCmdActionAdd(const char* action_name, uiCmdCmdActFn action_cb, uiCmdPriority priority,
                         uiCmdAccessFn access_func, ProBoolean allow_in_non_active_window,
                         ProBoolean allow_in_accessory_window, uiCmdCmdId* action_id);
/* Sets the command's icon: an image "<icon_name>.png" (or .gif, .bmp, .jpg) of the plug-in's
 * text folder or its "resource" folder. PRO_TK_E_NOT_FOUND (no icon set) when there is none. */
ProError ProCmdIconSet(uiCmdCmdId action_id, const char* icon_name);
/* Finds a registered command by name. PRO_TK_E_NOT_FOUND when there is none. */
ProError ProCmdCmdIdFind(const char* action_name, uiCmdCmdId* action_id);

PRO_END_C_DECLS
