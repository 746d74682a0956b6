// The headless road: publishing one model without a user, from the host's command line (and
// from J-Link and batch publishing).
#pragma once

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

// Resets the record's option fields to the command-line defaults and applies the option
// arguments among the host's arguments. Always true.
bool parseBatchArguments(int argc, char** argv, PublishOptions* options);
