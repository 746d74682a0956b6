// The Vextra menu of the host's menu bar: a fixed table of buttons, each a registered command
// with an access filter and an icon, and a help cascade after the 3D-to-2D button.
#pragma once

#include <ProCmd.h>

// Adds "pm_menu" after "Utilities" (after "Help" when the host refuses that place), its five
// buttons, the cascade "pm_SubMenu" and its four buttons. Refused buttons are left out.
void addVextraMenu();

// ---- Access filters: ACCESS_AVAILABLE (3) or ACCESS_UNAVAILABLE (1)
uiCmdAccessState Access_ALL(uiCmdAccessMode mode);
// A model is current and the host is in a part, assembly, drawing or similar mode.
uiCmdAccessState Access_PRT_ASM_DRW(uiCmdAccessMode mode);
// The same without drawing mode.
uiCmdAccessState Access_PRT_ASM(uiCmdAccessMode mode);

// ---- Registering: the command under its label key and its button in "pm_menu" (priority 2)
// or in the help cascade "pm_SubMenu" (priority 0). True when both host calls succeeded.
bool add_button(uiCmdAccessFn access, uiCmdCmdActFn command, const char* labelKey);
bool add_sub_button(uiCmdAccessFn access, uiCmdCmdActFn command, const char* labelKey);
