// The result type of scene-library calls: 1 is success, anything else a failure (callers that
// need the object compare with 1). The failure values say why, for logs and tests. Every call can
// be made to fail by failure injection (vex_control.h) under its name, e.g. "VXBody::createFace";
// a refused call logs the reason (logger "vexcore") and sets its out pointer to null.
#pragma once

typedef int OUTCOME;

inline constexpr OUTCOME VX_SUCCESS = 1;
inline constexpr OUTCOME VX_FAILURE = 0;          // the library refused (state, injected failure)
inline constexpr OUTCOME VX_BAD_ARGUMENT = -1;    // null out pointer, non-finite number, bad count
inline constexpr OUTCOME VX_NOT_FOUND = -2;       // a file or object that is not there
inline constexpr OUTCOME VX_IO_ERROR = -3;        // a file could not be read or written
