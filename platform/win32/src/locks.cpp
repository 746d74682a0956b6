// Byte-range file locks (LockFileEx, UnlockFileEx) on open file descriptions (Linux OFD locks),
// so that, as on Windows, locks belong to the handle and go when it is closed or the process
// ends, and two handles of one process exclude each other.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "internal.h"

namespace vexwin {
namespace {

using Range = std::pair<unsigned long long, unsigned long long>;

bool overlaps(const Range& a, const Range& b) {
  return a.first < b.first + b.second && b.first < a.first + a.second;
}

// The range of a call: offset from the OVERLAPPED record, length from the two halves.
bool rangeOf(DWORD low, DWORD high, LPOVERLAPPED overlapped, Range* range) {
  if (!overlapped || (low == 0 && high == 0)) return false;
  range->first =
      (static_cast<unsigned long long>(overlapped->OffsetHigh) << 32) | overlapped->Offset;
  range->second = (static_cast<unsigned long long>(high) << 32) | low;
  // Linux takes signed 64-bit offsets.
  return range->first <= 0x7fffffffffffffffULL &&
         range->second <= 0x7fffffffffffffffULL - range->first;
}

int setLock(int fd, short type, const Range& range, bool wait) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(range.first);
  lock.l_len = static_cast<off_t>(range.second);
  int result;
  do {
    result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
  } while (result < 0 && errno == EINTR);
  return result;
}

// The open file and the byte range of a lock or unlock call; null (the last error set) when
// either is bad.
std::shared_ptr<FileObject> callTarget(HANDLE handle, DWORD low, DWORD high,
                                       LPOVERLAPPED overlapped, Range* range) {
  auto file = std::static_pointer_cast<FileObject>(lookupHandle(handle, HandleKind::File));
  if (file && !rangeOf(low, high, overlapped, range)) return fail(ERROR_INVALID_PARAMETER, nullptr);
  return file;
}

}  // namespace
}  // namespace vexwin

using namespace vexwin;

extern "C" {

BOOL LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD, DWORD nNumberOfBytesToLockLow,
                DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped) {
  Range range;
  auto file =
      callTarget(hFile, nNumberOfBytesToLockLow, nNumberOfBytesToLockHigh, lpOverlapped, &range);
  if (!file) return FALSE;
  if (injectedFailure("LockFileEx")) return FALSE;
  // Windows refuses a range this handle holds already; Linux would merge it silently.
  for (const Range& held : file->locks)
    if (overlaps(held, range)) return fail(ERROR_LOCK_VIOLATION, FALSE);
  bool exclusive = dwFlags & LOCKFILE_EXCLUSIVE_LOCK;
  bool wait = !(dwFlags & LOCKFILE_FAIL_IMMEDIATELY);
  if (setLock(file->fd, exclusive ? F_WRLCK : F_RDLCK, range, wait) < 0) {
    if (errno == EAGAIN || errno == EACCES) return fail(ERROR_LOCK_VIOLATION, FALSE);
    if (errno == EBADF) return fail(ERROR_ACCESS_DENIED, FALSE);
    return fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  file->locks.push_back(range);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL UnlockFileEx(HANDLE hFile, DWORD, DWORD nNumberOfBytesToUnlockLow,
                  DWORD nNumberOfBytesToUnlockHigh, LPOVERLAPPED lpOverlapped) {
  Range range;
  auto file = callTarget(hFile, nNumberOfBytesToUnlockLow, nNumberOfBytesToUnlockHigh, lpOverlapped,
                         &range);
  if (!file) return FALSE;
  auto held = std::find(file->locks.begin(), file->locks.end(), range);
  if (held == file->locks.end()) return fail(ERROR_NOT_LOCKED, FALSE);
  if (setLock(file->fd, F_UNLCK, range, false) < 0) return fail(ERROR_INVALID_PARAMETER, FALSE);
  file->locks.erase(held);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

}  // extern "C"
