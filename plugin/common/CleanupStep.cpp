// Logging a clean-up step that threw (see CleanupStep.h).
#include "CleanupStep.h"

#include <vexcore/Logger.h>
#include <windows.h>

#include <string>

#include "CaughtFailure.h"

void logCleanupFault(const char* what) noexcept {
  try {
    Logger::getLogger(nullptr)->warn(
        (std::string("clean-up: ") + what + " threw: " + caughtText()).c_str());
  } catch (...) {
    // Nothing more can be done about a log that fails while cleaning up.
  }
}

bool removeTemporaryFile(const char* path) noexcept {
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool gone = false;
    runCleanupStep("DeleteFileA", [&] {
      gone = DeleteFileA(path) || GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES;
    });
    if (gone) return true;
  }
  try {
    Logger::getLogger(nullptr)->warn(
        (std::string("clean-up: the temporary file ") + path + " could not be removed").c_str());
  } catch (...) {
    // The file stays; nothing more can be done while cleaning up.
  }
  return false;
}
