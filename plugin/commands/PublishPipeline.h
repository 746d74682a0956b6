// The common road of Publish and Save: crash guard, numeric locale, clean registries, the scene,
// the save dialog, the translation (default configuration or the configurations) and clean-up.
#pragma once

#include <ProCmd.h>

#include "PublishResult.h"

class LeftOut;
class VXScene;
struct PublishOptions;

// The Publish command (export mode 1): the current model shown in the viewer, named after the
// model in its working folder. Its arguments are not used; the result of v_Publish_vModel.
int Publish_vModel(uiCmdCmdId command, uiCmdValue* value, void* data);
// The Save command (export mode 2): the save dialog names the file, then the current model is
// written to it. Its arguments are not used; the result of v_Publish_vModel, -1 when an
// exception reached it.
int Save_vModel(uiCmdCmdId command, uiCmdValue* value, void* data);

// One interactive run in its envelope; reads the export mode. The command result
// (commandResultOf) of the road's PublishResult: 0 when the run came back, written or not (the
// user was told), -1 when no scene was made or the save dialog was cancelled, 1 or 2 when it
// stopped or threw.
int v_Publish_vModel();
// "Default" without preview, then write_vmodel: kWritten (elements left out named, the user
// warned) or kNotWritten (the translation or the write failed, or a drawing's translation
// was cancelled; the user told).
PublishResult publishDefaultConfiguration(VXScene* scene);
// The same for the non-interactive roads; a failure is also reported on standard error.
// `leftOut`, when given, holds what the road already left out (its configurations).
PublishResult batchPublishDefaultConfiguration(VXScene* scene, PublishOptions* options,
                                               LeftOut* leftOut = nullptr);
