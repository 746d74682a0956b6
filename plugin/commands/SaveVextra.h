// Publishing one model without a user: the exported headless save that the command line, J-Link
// and batch publishing share, and the save of a model that is loaded already.
#pragma once

#include <ProMdl.h>

#include "PublishOptions.h"

extern "C" {
// Loads the input model (an empty input means the host's current model), publishes it to the
// output path with the options and erases a model it loaded. 0 when the model was published;
// 1 for a null input, an output that is null, blank or names a folder, or an exception of the
// host (reported).
__attribute__((visibility("default"))) int SAVE_VEXTRA(const char* inputPath,
                                                       const char* outputPath,
                                                       PublishOptions* options);
}

// Results of the headless save.
inline constexpr int kSaveDone = 0;
inline constexpr int kSaveFailed = 1;
inline constexpr int kSaveNoVersionStamp = 2;
inline constexpr int kSaveBadArguments = 3;
// Written, but without configurations or previews that the host could not give; each is named
// in the message area and on standard error.
inline constexpr int kSaveIncomplete = 4;
inline constexpr int kSavePasswordRefused = 7;

// Checks the model's version stamp, makes it the current model and publishes it. An exception
// of the host is reported and gives 1.
int KTS_SAVE_MODEL_VEXTRA(ProMdl* model, const char* outputPath, PublishOptions* options);
// Publishes the current model to `outputPath` with the record's options; the user's settings
// are put back afterwards. 3 when the output path is null, blank or names a folder, or the
// record is null; 1 when the crash guard itself fails (reported).
int KTS_SAVE_VEXTRA(const char* outputPath, PublishOptions* options);

// The quality setting a record asks for: 25 with useDefaultQuality, else the fraction times 100
// truncated, kept within 0..100.
int qualityOfRecord(const PublishOptions& options);
