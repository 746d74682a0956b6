// The last line of defence of an entry the host calls (a command, the J-Link task, the exported
// saves): an exception must not leave it, since it would leave the host's callback and end the
// host. The user is told that the export failed.
#pragma once

#include "CleanupStep.h"
#include "HostMessages.h"
#include "PlacedFile.h"

// Shows that the export failed, or, when its file was placed already, that a failure came after
// it; never throws, whatever the host does.
inline void reportExportFailure() {
  if (filePlaced()) {
    warnFailureAfterWriting();
    return;
  }
  runCleanupStep("showing that the export failed",
                 [] { showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra"); });
}

// Runs `run` (returning a Result); an exception gives `textResult` (a text pointer was thrown) or
// `otherResult` (anything else) after the failure is shown, and sets `*threw` when given.
template <class Run, class Result>
Result runGuarded(Run run, Result textResult, Result otherResult, bool* threw = nullptr) {
  if (threw) *threw = false;
  try {
    return run();
  } catch (const char*) {
    if (threw) *threw = true;
    reportExportFailure();
    return textResult;
  } catch (...) {
    if (threw) *threw = true;
    reportExportFailure();
    return otherResult;
  }
}
