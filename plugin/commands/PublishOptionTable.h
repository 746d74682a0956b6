// The options of a publish without a user, in one table: for each, its command-line argument
// ("+Measure"), its J-Link argument name ("Measure"), the field of the publish record it sets and
// its default on the command line and in a J-Link call.
#pragma once

#include <cstddef>
#include <vector>

#include "PublishOptions.h"

// Where a publish record comes from; the option defaults differ.
enum class OptionRoad { kCommandLine, kJlink };

// A fresh record of the road: version 300, the reserved fields 1, a viewer file, quality 0.0,
// no password, and every option at the road's default.
PublishOptions newPublishOptions(OptionRoad road);
// Sets the save type to a viewer file and every option field to the road's default; the version,
// the reserved fields, the quality and the password stay.
void resetOptionFields(PublishOptions& options, OptionRoad road);

// Applies one command-line argument: a switch when the whole text equals it, a value option
// when the text begins with it, in any case. False when the argument is no option.
bool applyCommandLineOption(const char* argument, PublishOptions& options);
// The table's command-line argument ("+tessellation") that `argument` applies; null when none.
const char* commandLineOptionOf(const char* argument);
// The command-line arguments of the table, in its order ("+Measure" ... "+stampalignment").
std::vector<const char*> commandLineOptionArguments();
// Applies one J-Link argument: its name compared in any case; a switch takes its given value
// when the value equals its command-line argument (in any case) and the other one otherwise; a
// value option reads its value in the command-line form. False when the name is no option.
bool applyJlinkOption(const char* name, const char* value, PublishOptions& options);
// The J-Link argument names of the table, in its order ("Measure" ... "stampalignment").
std::vector<const char*> jlinkOptionNames();
// The table's command-line argument of a J-Link argument name; null when the name is no option.
const char* jlinkOptionOf(const char* name);

// The value of a "+name<separator>value" argument: the text from `skip` characters on, or the
// empty text when the argument is shorter than that.
const char* argumentValue(const char* argument, size_t skip);
// A decimal integer at the start of `text` (white space and a sign first); 0 without digits.
// Numbers beyond the int range give its nearest end.
int argumentNumber(const char* text);
// The quality fraction of a "+tessellation" number: 0.25 for 0, else the number / 100.
double tessellationQuality(int number);
