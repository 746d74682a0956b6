// The handle table behind HANDLE values (files, searches, processes, standard streams), the last
// error, CloseHandle and GetStdHandle.
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "internal.h"
#include "vex_control.h"
#include "vexwin/paths.h"

namespace vexwin {
namespace {

// Each thread keeps its own last error, so a failure on one thread never overwrites what another
// thread will read through GetLastError.
thread_local DWORD tLastError = 0;

struct StdStream : HandleObject {
  explicit StdStream(int f) : HandleObject(HandleKind::StdStream), fd(f) {}
  int fd;
};

// The mutex guards live, which maps each handle to the object that keeps it alive; std holds the
// handles of descriptors 0, 1 and 2, written once at creation.
struct Table {
  std::mutex mutex;
  std::map<HANDLE, std::shared_ptr<HandleObject>> live;
  HANDLE std[3] = {};
};

// Never destroyed: handles may be closed from static destructors of other libraries.
Table& table() {
  // The function-local static runs this initializer once, even under concurrent first calls. The
  // three standard streams are therefore live before any lookup, each keyed by its object's
  // address.
  static Table* t = [] {
    auto* created = new Table;
    for (int fd = 0; fd < 3; ++fd) {
      auto stream = std::make_shared<StdStream>(fd);
      created->std[fd] = stream.get();
      created->live[stream.get()] = stream;
    }
    return created;
  }();
  return *t;
}

}  // namespace

// The handle is the object's address, so it stays unique while the table holds the object.
// Registering the same object twice just overwrites its entry.
HANDLE registerHandle(std::shared_ptr<HandleObject> object) {
  // The address is read before the move below empties object.
  HANDLE h = object.get();
  std::lock_guard lock(table().mutex);
  table().live[h] = std::move(object);
  return h;
}

// A shared_ptr copy is returned, so the object survives a concurrent CloseHandle while the caller
// still uses it.
std::shared_ptr<HandleObject> lookupAnyHandle(HANDLE handle) {
  std::lock_guard lock(table().mutex);
  auto it = table().live.find(handle);
  if (it == table().live.end())
    return fail<std::shared_ptr<HandleObject>>(ERROR_INVALID_HANDLE, nullptr);
  return it->second;
}

// A live handle of the wrong kind fails exactly like an unknown one.
std::shared_ptr<HandleObject> lookupHandle(HANDLE handle, HandleKind kind) {
  auto object = lookupAnyHandle(handle);
  if (!object || object->kind != kind)
    return fail<std::shared_ptr<HandleObject>>(ERROR_INVALID_HANDLE, nullptr);
  return object;
}

std::shared_ptr<HandleObject> unregisterHandle(HANDLE handle) {
  std::lock_guard lock(table().mutex);
  auto it = table().live.find(handle);
  // No last error is set here; CloseHandle sets ERROR_INVALID_HANDLE itself.
  if (it == table().live.end()) return nullptr;
  auto object = it->second;
  // Closing a standard stream returns its object, so CloseHandle reports TRUE, but the entry is
  // kept. GetStdHandle keeps handing out the same valid handle.
  if (object->kind == HandleKind::StdStream) return object;  // standard streams stay
  table().live.erase(it);
  return object;
}

bool injectedFailure(const char* call) {
  int status = 0;
  if (!vexctl::injected(call, &status)) return false;
  SetLastError(static_cast<DWORD>(status));
  return true;
}

bool mapArgument(LPCSTR windowsPath, std::string* posix) {
  if (!windowsPath) return fail(ERROR_INVALID_PARAMETER, false);
  DWORD error = 0;
  if (!toPosixPath(windowsPath, posix, &error)) return fail(error, false);
  return true;
}

// For example, "/a/b" gives "/a", "/a" gives "/", and a name without any slash gives "/".
std::string posixParent(const std::string& posix) {
  size_t slash = posix.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return posix.substr(0, slash);
}

DWORD missingError(const std::string& posix) {
  struct stat st;
  // stat follows symbolic links, so a parent reached through a link to a folder still counts as
  // existing.
  return stat(posixParent(posix).c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                           : ERROR_PATH_NOT_FOUND;
}

bool modeWritable(const std::string& posix, const struct stat& st) {
  return (st.st_mode & S_IWUSR) && access(posix.c_str(), W_OK) == 0;
}

// EIO and every errno not listed here fall back to ERROR_GEN_FAILURE.
DWORD errorFromErrno(int err) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENOEXEC:
      return ERROR_BAD_EXE_FORMAT;
    case EIO:
      return ERROR_GEN_FAILURE;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace vexwin

using namespace vexwin;

extern "C" {

DWORD GetLastError(void) {
  return tLastError;
}

void SetLastError(DWORD dwErrCode) {
  tLastError = dwErrCode;
}

// Any value other than the three standard constants fails with ERROR_INVALID_PARAMETER and returns
// INVALID_HANDLE_VALUE.
HANDLE GetStdHandle(DWORD nStdHandle) {
  switch (nStdHandle) {
    case STD_INPUT_HANDLE:
      return table().std[0];
    case STD_OUTPUT_HANDLE:
      return table().std[1];
    case STD_ERROR_HANDLE:
      return table().std[2];
    default:
      return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
}

BOOL CloseHandle(HANDLE hObject) {
  // The handle is removed from the table before its resources are released, so no new lookup can
  // reach it mid-close. Kinds other than process, thread and file just drop the table's reference.
  auto object = unregisterHandle(hObject);
  if (!object) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (object->kind == HandleKind::Process || object->kind == HandleKind::Thread)
    closeProcessObject(object.get());
  // For files, closeFile's success or failure becomes the return value.
  if (object->kind == HandleKind::File) return closeFile(static_cast<FileObject*>(object.get()));
  return TRUE;
}

}  // extern "C"

namespace vexwin {

int descriptorOf(HANDLE handle) {
  // For an unknown handle, lookupAnyHandle has already set ERROR_INVALID_HANDLE. The other kinds
  // return -1 without touching the last error.
  auto object = lookupAnyHandle(handle);
  if (!object) return -1;
  if (object->kind == HandleKind::File) return static_cast<FileObject*>(object.get())->fd;
  if (object->kind == HandleKind::StdStream) return static_cast<StdStream*>(object.get())->fd;
  return -1;
}

}  // namespace vexwin
