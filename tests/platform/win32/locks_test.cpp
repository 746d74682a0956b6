// Byte-range locks of open files: handles exclude each other (also within one process), a handle
// cannot lock its own range twice, an unlock names a locked range exactly, and closing the handle
// or ending the process gives the range back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "vex_test_support.h"

namespace {

// Each open() gives a new handle on the same file, so one process can set two or three of its own
// handles against each other.
class FileLocks : public testing::Test {
 protected:
  // Putting Z: in front of the POSIX path gives its Windows form, because drive Z stands for the
  // POSIX root, as the paths tests check.
  void SetUp() override { path_ = "Z:" + (vextest::makeDir("locks") / "list.lock").string(); }
  HANDLE open() const {
    // OPEN_ALWAYS creates the file on the first call and opens the same file on later calls. On
    // failure the expectation is recorded, but the invalid handle is still returned.
    HANDLE h = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    return h;
  }
  // Locks exactly one byte at offset. The 64-bit offset is split into the two OVERLAPPED halves:
  // 5<<32 gives Offset 0 and OffsetHigh 5. Flags without LOCKFILE_EXCLUSIVE_LOCK ask for a shared
  // lock.
  static BOOL lock(HANDLE h, unsigned long long offset, DWORD flags) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return LockFileEx(h, flags, 0, 1, 0, &at);
  }
  // An unlock names the same single byte. A range that was never locked fails instead of being
  // ignored.
  static BOOL unlock(HANDLE h, unsigned long long offset) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return UnlockFileEx(h, 0, 1, 0, &at);
  }
  // The lock is exclusive and does not wait, so a conflict comes back at once as FALSE with
  // ERROR_LOCK_VIOLATION instead of blocking the test.
  static constexpr DWORD kTry = LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY;

  std::string path_;
};

TEST_F(FileLocks, TwoHandlesOfOneProcessExcludeEachOther) {
  HANDLE first = open(), second = open();
  // Far beyond the end of the (empty) file.
  const unsigned long long far = 5ULL << 32;
  ASSERT_TRUE(lock(first, far, kTry));
  EXPECT_FALSE(lock(second, far, kTry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  // Ranges are one byte long, so far + 1 does not overlap far and can be locked by the other
  // handle.
  EXPECT_TRUE(lock(second, far + 1, kTry));
  EXPECT_TRUE(unlock(first, far));
  EXPECT_TRUE(lock(second, far, kTry));
  CloseHandle(first);
  CloseHandle(second);
}

TEST_F(FileLocks, SharedLocksShareAndKeepExclusiveOut) {
  HANDLE a = open(), b = open(), c = open();
  EXPECT_TRUE(lock(a, 0, LOCKFILE_FAIL_IMMEDIATELY));
  EXPECT_TRUE(lock(b, 0, LOCKFILE_FAIL_IMMEDIATELY));
  // Two shared locks on byte 0 keep an exclusive lock out. After both handles close, the same
  // request succeeds.
  EXPECT_FALSE(lock(c, 0, kTry));
  CloseHandle(a);
  CloseHandle(b);
  EXPECT_TRUE(lock(c, 0, kTry));
  CloseHandle(c);
}

TEST_F(FileLocks, AHandleCannotLockItsRangeTwiceNorUnlockAnother) {
  HANDLE h = open();
  ASSERT_TRUE(lock(h, 7, kTry));
  // Locking is not re-entrant: the holder itself gets ERROR_LOCK_VIOLATION on its own byte.
  EXPECT_FALSE(lock(h, 7, kTry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  // Byte 8 was never locked, so the unlock fails with ERROR_NOT_LOCKED. After byte 7 is unlocked,
  // a second unlock of it fails too.
  EXPECT_FALSE(unlock(h, 8));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
  EXPECT_TRUE(unlock(h, 7));
  EXPECT_FALSE(unlock(h, 7));
  CloseHandle(h);
}

TEST_F(FileLocks, ClosingOrEndingTheProcessGivesTheRangeBack) {
  HANDLE h = open();
  ASSERT_TRUE(lock(h, 3, kTry));
  CloseHandle(h);
  h = open();
  EXPECT_TRUE(lock(h, 3, kTry));
  CloseHandle(h);

  // The pipe makes the parent wait until the child reports that it holds byte 11, so the parent's
  // check cannot run before the child's lock.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HANDLE held = open();
    char answer = lock(held, 11, kTry) ? '1' : '0';
    if (write(ready[1], &answer, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, '1');
  h = open();
  EXPECT_FALSE(lock(h, 11, kTry));
  // waitpid after SIGKILL makes sure the child has ended before the lock is tried again; only then
  // is byte 11 expected to be free.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(lock(h, 11, kTry));
  CloseHandle(h);
  close(ready[0]);
  close(ready[1]);
}

}  // namespace
