// A failure that stops where it is caught: a command the host calls must not let an exception
// out (it would end the host), so it logs one warning naming the command and what was thrown.
// Clean-up steps have their own (CleanupStep.h).
#pragma once

#include <vexcore/Logger.h>

#include <exception>
#include <string>

#include "HostMessages.h"

// Call only inside a catch block: the text of what is being handled, "an exception" when it has
// none of its own.
inline std::string caughtText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (const char* text) {
    return text ? text : "an exception";
  } catch (...) {
    return "an exception";
  }
}

// Call only inside a catch block. Logs "<where>: <what was thrown> (not passed on)"; never
// throws.
inline void logCaughtFailure(const char* where) noexcept {
  try {
    std::string line = std::string(where ? where : "?") + ": " + caughtText() + " (not passed on)";
    Logger::getLogger(nullptr)->warn(line.c_str());
  } catch (...) {
    // The log itself failed (no memory left): there is nothing left to tell it with.
  }
}

// Call only inside a catch block. Logs as logCaughtFailure does and shows `messageKey` in the
// host's message area, so that the user of a command that stopped sees it; never throws.
inline void showCaughtFailure(const char* where, const char* messageKey) noexcept {
  logCaughtFailure(where);
  try {
    showMessage(messageKey, "");
  } catch (...) {
    // The message area itself failed; the log holds the failure.
  }
}
