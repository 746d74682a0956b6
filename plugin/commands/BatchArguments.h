// The option arguments of a headless start ("+Measure", "+tessellation=50", "+stampfile=..."):
// the command line's defaults and each switch's change to the publish record.
#pragma once

#include "PublishOptions.h"

// Resets the record's option fields to the command-line defaults and applies the option
// arguments among the host's arguments. Always true.
bool parseBatchArguments(int argc, char** argv, PublishOptions* options);
