// A folder of the run's own under the user's temporary folder, for files the host writes for
// the plug-in (the DXF exports of drawing sheets): made empty, removed with what is in it. The
// folders an aborted run left are swept when the next one is made (StaleTemporaries.h).
#pragma once

#include "ProEString.h"

class RunFolder {
 public:
  RunFolder();
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // The folder with its trailing '\'; empty when none could be made.
  const ProEString& path() const { return path_; }
  // Deletes a file of the folder (an empty path does nothing).
  static void deleteFile(const ProEString& file);

 private:
  ProEString path_;
};
