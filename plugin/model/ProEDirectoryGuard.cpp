// The directory guard around the host's DXF export.
#include "ProEDirectoryGuard.h"

#include <ProDirectory.h>
#include <windows.h>

#include "CleanupStep.h"
#include "Paths.h"

ProEDirectoryGuard::ProEDirectoryGuard(const ProEString& folder) {
  hostDir_ = getCurrentDir();
  if (hostDir_.IsEmpty()) return;
  char process[MAX_PATH + 1] = {};
  // GetCurrentDirectoryA returns a size larger than the buffer when the path does not fit; then
  // the process directory is neither saved nor changed.
  DWORD length = GetCurrentDirectoryA(sizeof process, process);
  // The host directory is changed even when the process directory cannot be saved.
  ProDirectoryChange(folder.getWideString());
  if (length > 0 && length < sizeof process && SetCurrentDirectoryA(folder.GetString()))
    processDir_ = process;
}

ProEDirectoryGuard::~ProEDirectoryGuard() {
  if (hostDir_.IsEmpty()) return;
  // The host directory is restored first, then the process directory only if it was changed.
  runCleanupStep("ProDirectoryChange", [this] { ProDirectoryChange(hostDir_.getWideString()); });
  if (!processDir_.IsEmpty())
    runCleanupStep("SetCurrentDirectoryA",
                   [this] { SetCurrentDirectoryA(processDir_.GetString()); });
}
