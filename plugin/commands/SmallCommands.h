// The small commands of the Vextra menu, which need no publish: Help, Viewer Help, About,
// Check for Update and Options. Each is a host callback; its arguments are not used, and it
// returns 0 whatever happened.
#pragma once

#include <ProCmd.h>

int Help_vModels(uiCmdCmdId command, uiCmdValue* value, void* data);
int Help_VXviewer(uiCmdCmdId command, uiCmdValue* value, void* data);
int About_vModels(uiCmdCmdId command, uiCmdValue* value, void* data);
int Check_Update(uiCmdCmdId command, uiCmdValue* value, void* data);
int Export_Options(uiCmdCmdId command, uiCmdValue* value, void* data);
