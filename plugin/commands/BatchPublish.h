// The Batch command: publishes many model files through the batch dialog of vexqueue, each in a
// window of its own with the headless save, and asks before a file is replaced.
#pragma once

#include <ProCmd.h>
#include <vexqueue.h>

#include "ProEString.h"

// Host command callback (arguments unused): 0 when the dialog ended with status 0, else -1 (also
// when the user keeps the open model, or the command cannot set the host up for the dialog).
int Batch_Publish(uiCmdCmdId command, uiCmdValue* value, void* data);

// Results of one job.
inline constexpr int kJobPublished = 0;
inline constexpr int kJobNotPublished = 1;  // also a save type other than 0, 1, 2
inline constexpr int kJobNotLoaded = 2;     // the model could not be loaded or shown
inline constexpr int kJobSkipped = 3;       // no usable name, or overwriting refused

// Publishes one file into `outputFolder` (null: beside the input) under the input's file name,
// version suffix included, with the job's options. `dialog` owns the question it may ask. Models
// the user had in session stay; what the job brought in goes again.
int batch_CallBack(const char* inputPath, const char* outputFolder, BatchJobOptions* job,
                   HWND dialog);

// True when the job may write `target`: overwrite mode 0, or no file of the name the writer
// makes (the tag of the save type appended), or mode 1 refusing, or else the user's answer.
bool showConfirmDlg(const ProEString& target, int overwriteMode, int saveType, HWND parent);
