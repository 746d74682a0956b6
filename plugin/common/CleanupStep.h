// Clean-up steps that must not throw: destructors and paths that are unwinding already. A host or
// platform call that throws there would end the program (std::terminate) and skip every later
// step, such as the removal of temporary files; what it throws is logged and dropped instead.
#pragma once

// Call only inside a catch block: logs that the clean-up step `what` threw what is being
// handled; never throws.
void logCleanupFault(const char* what) noexcept;

// Runs `step` (a callable without arguments); whatever it throws is logged under `what`.
template <class Step>
void runCleanupStep(const char* what, Step&& step) noexcept {
  try {
    step();
  } catch (...) {
    logCleanupFault(what);
  }
}

// Removes a temporary file: a delete that fails or throws is tried once more, and a file that
// still stays is named in the log. Returns whether the file is gone; never throws.
bool removeTemporaryFile(const char* path) noexcept;
