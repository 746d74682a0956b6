// The Vextra menu of the host's menu bar: a fixed table of buttons, each a registered command
// with an access filter and an icon, and a help cascade after the 3D-to-2D button.
#pragma once

// Adds "pm_menu" after "Utilities" (after "Help" when the host refuses that place), its five
// buttons, the cascade "pm_SubMenu" and its four buttons. Refused buttons are left out.
void addVextraMenu();
