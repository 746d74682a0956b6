// Publishing one model without a user: the exported headless save that the command line, J-Link
// and batch publishing share, and the save of a model that is loaded already.
#pragma once

#include <ProMdl.h>

#include "PublishOptions.h"
#include "PublishResult.h"

extern "C" {
// Loads the input model (an empty input means the host's current model), publishes it to the
// output path with the options and erases a model it loaded. The exit code (exitCodeOf) of the
// publish: 0 when the model was published whole, 4 when published incomplete; 1 for a null
// input, an output that is null, blank or names a folder, or an exception of the host
// (reported); else that of KTS_SAVE_MODEL_VEXTRA.
__attribute__((visibility("default"))) int SAVE_VEXTRA(const char* inputPath,
                                                       const char* outputPath,
                                                       PublishOptions* options);
}

// Checks the model's version stamp (2 without one), makes it the current model and publishes it.
// An exception of the host is reported and gives 1. The exit code of saveModel.
int KTS_SAVE_MODEL_VEXTRA(ProMdl* model, const char* outputPath, PublishOptions* options);
// Publishes the current model to `outputPath` with the record's options; the user's settings
// are put back afterwards. 3 when the output path is null, blank or names a folder, or the
// record is null; 7 when the record's password is refused; 1 when the crash guard itself fails
// (reported) or nothing was written.
int KTS_SAVE_VEXTRA(const char* outputPath, PublishOptions* options);

// KTS_SAVE_MODEL_VEXTRA as a PublishResult, for the entries of this plug-in.
PublishResult saveModel(ProMdl* model, const char* outputPath, PublishOptions* options);

// The quality setting a record asks for: 25 with useDefaultQuality, else the fraction times 100
// truncated, kept within 0..100.
int qualityOfRecord(const PublishOptions& options);
