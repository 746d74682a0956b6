// The option arguments of a headless start ("+Measure", "+tessellation=50", "+stampfile=..."):
// the command line's defaults and what each switch changes in the publish record.
#pragma once

#include <cstddef>

#include "PublishOptions.h"

// Resets the record's option fields to the command-line defaults and applies the option
// arguments among the host's arguments. Always true.
bool parseBatchArguments(int argc, char** argv, PublishOptions* options);

// The value of a "+name<separator>value" argument: the text from `skip` characters on, or the
// empty text when the argument is shorter than that.
const char* argumentValue(const char* argument, size_t skip);
// A decimal integer at the start of `text` (white space and a sign first); 0 without digits.
// Numbers beyond the int range give its nearest end.
int argumentNumber(const char* text);
// The quality fraction of a "+tessellation" number: 0.25 for 0, else the number / 100.
double tessellationQuality(int number);
