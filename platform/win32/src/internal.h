// Internals shared by the stand-in's source files: the last error, the handle table, and the
// helpers that judge write permission the way the stand-in defines it.
#pragma once

#include <sys/stat.h>
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexwin {

// Sets the thread's last error and returns `result` (for one-line failure returns).
template <typename T>
T fail(DWORD error, T result) {
  SetLastError(error);
  return result;
}

// ---- Handles
enum class HandleKind { File, Find, Process, Thread, StdStream };

struct HandleObject {
  explicit HandleObject(HandleKind k) : kind(k) {}
  virtual ~HandleObject() = default;
  const HandleKind kind;
};

// Takes ownership; the handle is the object's address.
HANDLE registerHandle(std::shared_ptr<HandleObject> object);
// The object of a live handle of that kind, or null (last error ERROR_INVALID_HANDLE).
std::shared_ptr<HandleObject> lookupHandle(HANDLE handle, HandleKind kind);
// Any kind.
std::shared_ptr<HandleObject> lookupAnyHandle(HANDLE handle);
// Removes a handle from the table; null when it was not live.
std::shared_ptr<HandleObject> unregisterHandle(HANDLE handle);

// An open file (CreateFileA).
struct FileObject : HandleObject {
  FileObject(int f, std::string p) : HandleObject(HandleKind::File), fd(f), posix(std::move(p)) {}
  ~FileObject() override;
  int fd;
  std::string posix;
  bool deleteOnClose = false;
  // Byte ranges locked through this handle (LockFileEx), as {offset, length}.
  std::vector<std::pair<unsigned long long, unsigned long long>> locks;
};
// Closes the descriptor and reports whether the close succeeded (errors set the last error).
bool closeFile(FileObject* file);

// The POSIX descriptor behind a file or standard-stream handle; -1 when there is none.
int descriptorOf(HANDLE handle);

// ---- Write permission: the owner's write bit (so that the rules hold for root too) and
// access(W_OK). A file without it is read-only; a folder without it takes no new entries.
bool modeWritable(const std::string& posix, const struct stat& st);

// Failure injection: true when vexctl has a failure due for `call`; the injected status is
// then the thread's last error.
bool injectedFailure(const char* call);

// Maps a Windows path argument; on failure sets the last error (a null path is
// ERROR_INVALID_PARAMETER).
bool mapArgument(LPCSTR windowsPath, std::string* posix);

// The Windows error for a missing entry: ERROR_FILE_NOT_FOUND when its folder exists,
// ERROR_PATH_NOT_FOUND otherwise.
DWORD missingError(const std::string& posix);

// The folder part of a POSIX path ("/" for a top-level entry).
std::string posixParent(const std::string& posix);

// %NAME% replaced by the environment variable's value (names ignore case); unknown names stay.
std::string expandEnvironment(const std::string& text);

// Called by CloseHandle for process and thread handles.
void closeProcessObject(HandleObject* object);

}  // namespace vexwin
