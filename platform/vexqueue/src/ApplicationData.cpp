// The batch dialog's defaults for new jobs and the registry key it keeps the user's choices
// under.
#include <cstring>

#include "vexqueue.h"

ApplicationData::ApplicationData() {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  // Asking before a file is replaced is the safe default; the application may choose another.
  overwriteMode = 2;
  quality = 25;
}

bool ApplicationData::SetAppRegKey(const char* key) {
  if (!key) return false;
  size_t length = std::strlen(key);
  if (length >= kKeyRoom) return false;
  std::memcpy(regKey, key, length + 1);
  return true;
}
