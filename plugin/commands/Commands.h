// The host commands of the Vextra menu, their access filters, and the helpers that register
// them. Every command is a host callback; its arguments are not used.
#pragma once

#include <ProCmd.h>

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

// ---- Small commands
int Help_vModels(uiCmdCmdId command, uiCmdValue* value, void* data);
int Help_VXviewer(uiCmdCmdId command, uiCmdValue* value, void* data);
int About_vModels(uiCmdCmdId command, uiCmdValue* value, void* data);
int Check_Update(uiCmdCmdId command, uiCmdValue* value, void* data);
int Export_Options(uiCmdCmdId command, uiCmdValue* value, void* data);

// ---- Publishing commands
int Publish_vModel(uiCmdCmdId command, uiCmdValue* value, void* data);
int Save_vModel(uiCmdCmdId command, uiCmdValue* value, void* data);
int Batch_Publish(uiCmdCmdId command, uiCmdValue* value, void* data);
int Drawing_conversion(uiCmdCmdId command, uiCmdValue* value, void* data);

// ---- The dialogs the small commands show
// Shows the export options dialog; its exit status (1 when closed with OK).
int runExportOptionsDialog();
// Shows the About dialog until it is closed.
void runAboutDialog();
