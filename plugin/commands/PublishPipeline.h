// The common road of Publish and Save: crash guard, numeric locale, clean registries, the scene,
// the save dialog, the translation (default configuration or the configurations) and clean-up.
#pragma once

#include <ProCmd.h>

class VXScene;
struct PublishOptions;

// The Publish command (export mode 1): the current model shown in the viewer, named after the
// model in its working folder. Its arguments are not used; the result of v_Publish_vModel.
int Publish_vModel(uiCmdCmdId command, uiCmdValue* value, void* data);
// The Save command (export mode 2): the save dialog names the file, then the current model is
// written to it. Its arguments are not used; the result of v_Publish_vModel, -1 when an
// exception reached it.
int Save_vModel(uiCmdCmdId command, uiCmdValue* value, void* data);
// Results of v_Publish_vModel besides those of the publish step (0 from the default
// configuration) and of an exception (PublishEnvelope::kThrewText, kThrewOther).
inline constexpr int kPublishDone = 0;
inline constexpr int kPublishNotRun = -1;  // no scene, or the save was cancelled

// kPublishNotRun, the result of an exception, or else the publish step's result. Reads the
// export mode.
int v_Publish_vModel();
// "Default" without preview, then write_vmodel. Always 0: the writer reports the write, and a
// translation that failed is reported here (nothing is written then).
int publishDefaultConfiguration(VXScene* scene);
// The same for the non-interactive roads: 0 when the file was written, else 1.
int batchPublishDefaultConfiguration(VXScene* scene, PublishOptions* options);
