// writeLogFile: appending to "vextraProeLog.txt" in the current directory.
#include "LogFile.h"

#include <cstdio>

bool writeLogText(const ProEString& text) {
  // Append mode creates the file when missing and writes after any existing text.
  std::FILE* file = std::fopen("vextraProeLog.txt", "a");
  if (file == nullptr) return false;
  bool written = std::fwrite(text.GetString(), 1, static_cast<size_t>(text.GetLength()), file) ==
                 static_cast<size_t>(text.GetLength());
  // The file is closed even after a short write, and both must succeed.
  return (std::fclose(file) == 0) && written;
}
