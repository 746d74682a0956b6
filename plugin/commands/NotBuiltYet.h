// Commands and dialogs that the menu and the publish pipeline use but that are not built yet.
// Each is an ordinary definition in NotBuiltYet.cpp: building the real one means deleting its
// placeholder there, and a real one that comes beside it is a duplicate the linker refuses.
#pragma once

#include <ProCmd.h>

// Host command callbacks (arguments unused); each logs that it is not built and returns 0.
int Save_vModel(uiCmdCmdId command, uiCmdValue* value, void* data);

// Shows the export options dialog; its exit status (1 when closed with OK, 2 here).
int runExportOptionsDialog();
// Shows the About dialog until it is closed.
void runAboutDialog();
// The save dialog: 1 when the user confirmed it (the settings then hold the output name); here
// every save is a cancelled one.
int runSaveDialog();
