// The run's temporaries and the console handler that removes them on Ctrl-C. The handler runs on
// a thread of its own while the interrupted one waits; it takes the list only when it can have
// it at once, since the waiting thread may hold it.
#include "RunTemporaries.h"

#include <windows.h>

#include <chrono>
#include <mutex>
#include <set>
#include <string>

#include "CleanupStep.h"
#include "Paths.h"

namespace {

std::timed_mutex listMutex;
std::set<std::string>& temporaries() {
  static std::set<std::string> paths;
  return paths;
}

void removeTemporary(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    removeTemporaryFile(path.c_str());
    return;
  }
  std::string folder = path.back() == '\\' ? path : path + "\\";
  deleteFilesIn(folder.c_str());
  RemoveDirectoryA(folder.substr(0, folder.size() - 1).c_str());
}

BOOL WINAPI removeOnInterrupt(DWORD event) {
  if (event == CTRL_C_EVENT && listMutex.try_lock_for(std::chrono::milliseconds(200))) {
    for (const std::string& path : temporaries()) removeTemporary(path);
    temporaries().clear();
    listMutex.unlock();
  }
  return FALSE;  // the host ends as an interrupted program
}

}  // namespace

void noteRunTemporary(const ProEString& path) {
  if (path.IsEmpty()) return;
  static const bool handling = SetConsoleCtrlHandler(removeOnInterrupt, TRUE);
  (void)handling;
  std::lock_guard<std::timed_mutex> lock(listMutex);
  temporaries().insert(path.GetString());
}

void forgetRunTemporary(const ProEString& path) {
  std::lock_guard<std::timed_mutex> lock(listMutex);
  temporaries().erase(path.GetString());
}

void removeRunTemporaries() noexcept {
  std::lock_guard<std::timed_mutex> lock(listMutex);
  for (const std::string& path : temporaries())
    runCleanupStep("removing a temporary", [&] { removeTemporary(path); });
  temporaries().clear();
}
