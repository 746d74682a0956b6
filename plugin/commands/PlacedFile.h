// The file a publish has put at its target. A failure after that (a message the host cannot
// show, the crash list, unloading the model) does not take the file back, so the run counts as
// written and the failure is named as a warning, not as a failed publish.
#pragma once

#include "ProEString.h"

// The file at `path` is complete and in place; `unattended` when no user watches the run.
void notePlacedFile(const ProEString& path, bool unattended);
// A file was placed since the last forgetPlacedFile().
bool filePlaced();
// A new publish starts: nothing of it is placed yet.
void forgetPlacedFile();
// Names, once per placed file, that a failure came after it was written: in the message area,
// and on standard error when no user watches. Never throws.
void warnFailureAfterWriting() noexcept;
