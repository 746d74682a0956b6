// The temporary files and folders of the publish under way. When the user interrupts the host
// (Ctrl-C) they are removed before the host ends, so that a stopped publish leaves nothing
// behind; the older file at the target is untouched, as every file is written beside it first.
#pragma once

#include "ProEString.h"

// Notes a temporary file, or a folder of temporary files, that the run made or is about to make.
void noteRunTemporary(const ProEString& path);
// The run removed it itself.
void forgetRunTemporary(const ProEString& path);
// The run is over: what it left of its temporaries (a delete that failed, a step that threw
// before its own clean-up) goes now. Never throws.
void removeRunTemporaries() noexcept;
