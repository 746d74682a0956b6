// Commands and dialogs that the menu and the publish pipeline use but that are not built yet.
// Each is an ordinary definition in NotBuiltYet.cpp: building the real one means deleting its
// placeholder there, and a real one that comes beside it is a duplicate the linker refuses.
#pragma once

#include <ProCmd.h>

// Host command callbacks (arguments unused); each logs that it is not built and returns 0.
int Drawing_conversion(uiCmdCmdId command, uiCmdValue* value, void* data);
