// What the readers of option texts (a headless start's arguments, a J-Link call's named
// arguments) ignore or read otherwise than written. The publish goes on as read; each such text
// is told in one line, so that a typing mistake does not pass unseen.
#pragma once

#include <vector>

#include "ProEString.h"
#include "PublishOptions.h"

// The lines for a headless start's arguments: texts beginning with '+' that are no option (with
// the nearest option's name when one is close), values read otherwise than written, a stamp
// without a readable image, an output that asks for a package. Other texts are the host's own.
std::vector<ProEString> headlessArgumentWarnings(int argc, char** argv);

// The option and path arguments a start without the headless switch gives to no purpose, as
// they stand.
std::vector<ProEString> argumentsWithoutHeadlessSwitch(int argc, char** argv);

// The lines for one named J-Link argument as the J-Link reader takes it.
std::vector<ProEString> jlinkArgumentWarnings(const char* name, const char* value);

// The lines for the stamp a read record asks for: +Stamp without a readable image (the file is
// published without the stamp), an image without +Stamp.
std::vector<ProEString> stampWarnings(const PublishOptions& options);
