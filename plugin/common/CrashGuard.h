// One publish run's place in the crash list: whether an earlier run of the same model died, the
// run's own line while it works, and the model's lines cleared when it ends well. The list is
// read and replaced under a lock, and every live run holds a lock of its own, so runs working at
// the same time in one folder never take each other's lines for those of a run that died.
#pragma once

#include <windows.h>

#include "ProEExportSettings.h"
#include "ProEString.h"

class CrashGuard {
 public:
  // Sets the previous-export-crashed flag of `settings` when the list holds more lines of
  // `model` (compared without regard to case) than there are other live runs of it, then appends
  // the model's line. An empty name (no model) takes no part in the list.
  CrashGuard(ProEExportSettings& settings, const ProEString& model);
  // A run that never came back keeps its line, so its next run is flagged; the flag itself is
  // about this run only and is cleared.
  ~CrashGuard();
  CrashGuard(const CrashGuard&) = delete;
  CrashGuard& operator=(const CrashGuard&) = delete;

  // The run came back. Its own line goes; when it also succeeded, so do the lines that runs of
  // the model that died left, and the model is no longer flagged.
  void endNormally(bool succeeded);

 private:
  // Live runs of the model other than this one.
  int otherLiveRuns() const;
  void releaseSlot();

  ProEExportSettings& settings_;
  ProEString model_;
  HANDLE lockFile_ = INVALID_HANDLE_VALUE;
  unsigned long long firstSlot_ = 0;
  long long slot_ = -1;  // the offset of this run's own lock; -1 when it holds none
  bool ended_ = false;
};
