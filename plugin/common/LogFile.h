// writeLogFile: appends a formatted line of text to "vextraProeLog.txt" in the current
// directory (a debugging aid; nothing in the plug-in calls it).
#pragma once

#include "ProEString.h"

// Appends `text` to the log file; false when the file cannot be opened or written.
bool writeLogText(const ProEString& text);

// printf-style: appends the format applied to the arguments.
template <typename... Args>
bool writeLogFile(const char* format, const Args&... args) {
  ProEString text;
  text.Format(format, args...);
  return writeLogText(text);
}
