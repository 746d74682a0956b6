// The run's own temporary folder: a unique name ("vxd" + hex digits + ".tmp") in the
// temporary folder made a folder.
#include "RunFolder.h"

#include <windows.h>

#include "CleanupStep.h"
#include "Paths.h"
#include "RunTemporaries.h"
#include "StaleTemporaries.h"

RunFolder::RunFolder() {
  char folder[1024 + 1] = {};
  DWORD length = GetTempPathA(1024, folder);
  if (length == 0 || length > 1024) return;
  // What an aborted run left (its folder and the host's half-written exports) goes first.
  sweepStaleRunFolders(folder);
  ProEString name = getTempFileNameIn(kRunFolderPrefix, folder);
  if (name.IsEmpty() || !CreateDirectoryA(name.GetString(), nullptr)) return;
  path_ = name + "\\";
  noteRunTemporary(name);
}

RunFolder::~RunFolder() {
  if (path_.IsEmpty()) return;
  runCleanupStep("RunFolder::~RunFolder", [this] { deleteFilesIn(path_); });
  runCleanupStep("RemoveDirectoryA",
                 [this] { RemoveDirectoryA(path_.Left(path_.GetLength() - 1).GetString()); });
  runCleanupStep("forgetRunTemporary",
                 [this] { forgetRunTemporary(path_.Left(path_.GetLength() - 1)); });
}

void RunFolder::deleteFile(const ProEString& file) {
  if (!file.IsEmpty()) removeTemporaryFile(file.GetString());
}
