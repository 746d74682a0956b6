// The mistakes a headless start's option arguments can hold, found before anything is
// published: an argument that is no option, a value that is no number or out of range, a stamp
// image that is not there. Each is told in one line naming the argument and what to do.
#pragma once

#include <vector>

#include "ProEString.h"

struct ArgumentCheck {
  // Why the publish cannot do what the arguments ask; empty when it can.
  ProEString refusal;
  // What the publish does otherwise than asked, though it still does the rest.
  std::vector<ProEString> warnings;
};

// Checks the arguments of a headless start (the same texts parseBatchArguments reads). Texts
// that begin with '+' must be the headless switch, "+input=", "+output=" or an option argument;
// other texts are the host's own and are not looked at.
ArgumentCheck checkHeadlessArguments(int argc, char** argv);

// The option arguments a start without the headless switch gives to no purpose: "+input=",
// "+output=" and the option arguments, as they stand.
std::vector<ProEString> argumentsWithoutHeadlessSwitch(int argc, char** argv);
