// The J-Link entry: a Java program in the host publishes a model by calling saveVextrafromJlink
// with named string arguments, which fill the publish record.
#pragma once

#include <ProToolkit.h>
#include <ProToolkitDll.h>

#include <vector>

#include "ProEString.h"
#include "PublishOptions.h"

extern "C" {
// Called by a J-Link program through the host's task interface with named string arguments
// ("inputFile", "outputFile", "Measure" ...). The result of SAVE_VEXTRA, or 1 when the argument
// array cannot be read.
__attribute__((visibility("default"))) int saveVextrafromJlink(ProArgument* arguments);
}

// The record and the paths of a J-Link call: the J-Link defaults, then each named string
// argument in order (a later one overrides an earlier one; other value types are ignored).
// `warnings`, when given, receives a line for each argument ignored or read otherwise than
// written.
void readJlinkArguments(const ProArgument* arguments, int count, PublishOptions* options,
                        const char** inputPath, const char** outputPath,
                        std::vector<ProEString>* warnings = nullptr);
