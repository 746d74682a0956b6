// The 3D-to-2D command: a drawing of the current part or assembly made from the host's drawing
// template ("template_drawing"), under a name the user enters, published in its own window,
// which is closed again; the drawing stays in session, unsaved.
#pragma once

#include <ProCmd.h>

// The host command callback (arguments unused): logs its name, runs convertToDrawing and
// returns 0 whatever that gave.
int Drawing_conversion(uiCmdCmdId command, uiCmdValue* value, void* data);

// 0 when it ended normally (the host's refusals it reports included); -18 when the current
// model is neither a part nor an assembly or its type cannot be read; otherwise the status of
// the first failing host call.
int convertToDrawing();
