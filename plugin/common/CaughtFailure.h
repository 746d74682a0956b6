// A failure that stops where it is caught: a command the host calls must not let an exception
// out (it would end the host), so it logs one warning naming the command and what was thrown.
// Clean-up steps have their own (CleanupStep.h).
#pragma once

#include <vexcore/Logger.h>

#include <exception>
#include <string>

// Call only inside a catch block. Logs "<where>: <what was thrown> (not passed on)"; never
// throws.
inline void logCaughtFailure(const char* where) noexcept {
  try {
    std::string what = "an exception";
    if (std::exception_ptr caught = std::current_exception()) {
      try {
        std::rethrow_exception(caught);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (const char* text) {
        if (text) what = text;
      } catch (...) {
        // Anything else has no text of its own: the plain words stay.
      }
    }
    std::string line = std::string(where ? where : "?") + ": " + what + " (not passed on)";
    Logger::getLogger(nullptr)->warn(line.c_str());
  } catch (...) {
    // The log itself failed (no memory left): there is nothing left to tell it with.
  }
}
