// Logging a clean-up step that threw (see CleanupStep.h).
#include "CleanupStep.h"

#include <vexcore/Logger.h>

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
