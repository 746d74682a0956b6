// Files and folders by Windows path: attributes, folders, delete, copy, move, open/read/write,
// searches, the temporary folder and temporary names, and the C runtime's Windows-path opens.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"
#include "text_codec.h"
#include "vexwin/paths.h"

namespace vexwin {

// The descriptor is closed only while it is still open; closeFile sets fd to -1 first, so a handle
// that was closed explicitly is not closed a second time when the object is destroyed.
FileObject::~FileObject() {
  if (fd >= 0) ::close(fd);
}

// The close error is turned into a Windows code before unlink runs, because unlink may overwrite
// errno. A delete-on-close file is removed whether or not close succeeded, and the result of that
// unlink is ignored.
bool closeFile(FileObject* file) {
  int fd = file->fd;
  file->fd = -1;
  bool ok = ::close(fd) == 0;
  DWORD error = ok ? 0 : errorFromErrno(errno);
  if (file->deleteOnClose) ::unlink(file->posix.c_str());
  return ok ? true : fail(error, false);
}

namespace {

// A folder is never counted as read-only; for any other entry, writability comes from modeWritable
// on the given stat result.
bool isReadOnlyFile(const std::string& posix, const struct stat& st) {
  return !S_ISDIR(st.st_mode) && !modeWritable(posix, st);
}

// Whether a new entry may be made in the folder of `posix` (missing folder: the caller's
// later call reports it).
bool folderTakesEntries(const std::string& posix) {
  // The parent's permission is what matters, because creating, renaming or removing an entry
  // changes the folder that holds it, not the entry itself.
  std::string parent = posixParent(posix);
  struct stat st;
  if (stat(parent.c_str(), &st) != 0) return true;
  return modeWritable(parent, st);
}

// Exactly one of three flags is produced: directory, read-only or normal. A folder is never also
// flagged read-only, and no other attribute bits are set.
DWORD attributesOf(const std::string& posix, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
  return isReadOnlyFile(posix, st) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
}

// Seconds are shifted by a fixed offset and scaled to ticks, and nanoseconds are truncated to
// whole ticks, so 250 ns adds 2 ticks and 99 ns adds none.
FILETIME fileTime(const struct timespec& ts) {
  // 100-ns intervals since 1601-01-01.
  uint64_t ticks =
      (uint64_t(ts.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(ts.tv_nsec) / 100;
  // The 64-bit count is split into low and high halves in FILETIME order; for example, ticks
  // 0x100000005 give low 5 and high 1.
  return {static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// write may accept fewer bytes than asked, so each partial write advances the pointer and the loop
// goes on. A signal interruption is retried; any other error returns false with errno left set for
// the caller to translate. A size of zero returns true without writing.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Copies a file's bytes and mode; the target is removed again when anything fails.
bool copyContents(const std::string& from, const std::string& to, bool failIfExists) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing source goes through missingError with the source path; other open errors are mapped
  // from errno.
  if (in < 0) return fail(errno == ENOENT ? missingError(from) : errorFromErrno(errno), false);
  struct stat st;
  fstat(in, &st);
  // With failIfExists, O_EXCL makes the open itself fail if the target appeared after the caller's
  // check; otherwise O_TRUNC discards the target's old bytes. Mode 0666 applies only to a newly
  // created file and is reduced by the umask; the source mode is applied after copying.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
  int out = ::open(to.c_str(), flags, 0666);
  if (out < 0) {
    // The error is taken before close(in), which may change errno.
    DWORD error = errno == EEXIST ? ERROR_FILE_EXISTS : errorFromErrno(errno);
    ::close(in);
    return fail(error, false);
  }
  std::vector<char> buffer(1 << 16);
  bool ok = true;
  // EINTR retries the read, a read error marks failure, and zero bytes means end of file. Every
  // chunk is written in full before the next read.
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    if (!writeAll(out, buffer.data(), size_t(n))) {
      ok = false;
      break;
    }
  }
  // The copy error is saved before the closes. A failing close of the output counts only when
  // nothing failed earlier, so the first error is the one reported.
  DWORD error = ok ? 0 : errorFromErrno(errno);
  ::close(in);
  if (::close(out) != 0 && ok) {
    ok = false;
    error = errorFromErrno(errno);
  }
  // The permission bits, including setuid, setgid and sticky, are copied only after the data is
  // written, so a read-only source mode cannot block writing the copy. The chmod result is
  // ignored.
  if (ok) ::chmod(to.c_str(), st.st_mode & 07777);
  if (!ok) {
    ::unlink(to.c_str());
    return fail(error, false);
  }
  return true;
}

// Both paths are mapped first. lstat is used on both, so a symbolic link is moved as itself rather
// than through its target.
bool moveEntry(LPCSTR existing, LPCSTR target, DWORD flags) {
  std::string from, to;
  if (!mapArgument(existing, &from) || !mapArgument(target, &to)) return false;
  struct stat st;
  if (lstat(from.c_str(), &st) != 0) return fail(missingError(from), false);
  struct stat targetSt;
  // An existing target needs MOVEFILE_REPLACE_EXISTING, and even then folders and read-only files
  // are refused rather than overwritten.
  if (lstat(to.c_str(), &targetSt) == 0) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return fail(ERROR_ALREADY_EXISTS, false);
    if (S_ISDIR(targetSt.st_mode) || isReadOnlyFile(to, targetSt))
      return fail(ERROR_ACCESS_DENIED, false);
  }
  if (!folderTakesEntries(to)) return fail(ERROR_ACCESS_DENIED, false);
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  // When rename fails because the paths are on different file systems, only a regular file may be
  // copied and its source then unlinked. Folders and links fall through to rename's error. The
  // target is truncated because failIfExists is false, and the unlink result is ignored.
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(st.st_mode)) {
    if (!copyContents(from, to, false)) return false;
    ::unlink(from.c_str());
    return true;
  }
  return fail(errorFromErrno(errno), false);
}

// Windows wildcard match ('*' any run, '?' one character), ignoring case. "*.*" matches every
// name, dotted or not.
bool wildcardMatch(const std::string& pattern, const std::string& name) {
  // Only these two exact patterns take this path; "a*.*" still needs a dot in the name.
  if (pattern == "*.*" || pattern == "*") return true;
  std::string p = foldCase(pattern), n = foldCase(name);
  // star remembers the latest '*' and mark the name position it was last tried against; on a
  // mismatch, that star swallows one more character. For "a*c" against "abc": 'a' matches, '*'
  // sets star 1 and mark 1, 'c' fails against 'b', the retry moves to pi 2 and ni 2, and 'c'
  // matches.
  size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi, ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // Trailing stars have already been skipped, so "ab*" matches "ab".
  return pi == p.size();
}

// Holds the whole sorted result list gathered by FindFirstFileA. next is the index FindNextFileA
// hands out; it starts at 1 because FindFirstFileA returns entry 0 itself.
struct FindObject : HandleObject {
  FindObject() : HandleObject(HandleKind::Find) {}
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

// stat follows links, so a link is described by its target. If the entry vanished or its name
// cannot fit cFileName with its terminator, false is returned and the caller drops the entry.
// ctime fills the creation time, and folders report size 0.
bool fillFindData(const std::string& posix, const std::string& name, WIN32_FIND_DATAA* data) {
  struct stat st;
  if (stat(posix.c_str(), &st) != 0 || name.size() >= MAX_PATH) return false;
  *data = {};
  data->dwFileAttributes = attributesOf(posix, st);
  data->ftCreationTime = fileTime(st.st_ctim);
  data->ftLastAccessTime = fileTime(st.st_atim);
  data->ftLastWriteTime = fileTime(st.st_mtim);
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
  data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
  std::memcpy(data->cFileName, name.c_str(), name.size() + 1);
  return true;
}

// The C runtime's open mode without the Windows-only letters and encodings, plus close-on-exec.
std::string posixMode(const char* mode) {
  std::string out;
  // Scanning stops at the first comma, where encoding options start, and only r, w, a, + and b are
  // kept; for example, "rt, ccs=UTF-8" gives "r" and then "re".
  for (const char* c = mode; *c && *c != ','; ++c)
    if (std::strchr("rwa+b", *c)) out.push_back(*c);
  // "e" is the glibc fopen letter for close-on-exec.
  return out + "e";
}

// An errno-style code is returned instead of being set, and *file is cleared first so every
// failure leaves it null.
int openForCrt(const char* filename, const char* mode, FILE** file) {
  *file = nullptr;
  if (!filename || !mode) return EINVAL;
  std::string posix;
  if (!mapArgument(filename, &posix)) return GetLastError() == ERROR_INVALID_NAME ? EINVAL : ENOENT;
  bool writes = std::strpbrk(mode, "wa+") != nullptr;
  struct stat st;
  // An existing folder or unwritable file is refused for any writing mode. For a missing file,
  // "r+" skips the folder check because fopen will not create it and reports ENOENT itself.
  if (writes) {
    if (stat(posix.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode) || !modeWritable(posix, st)) return EACCES;
    } else if (mode[0] != 'r' && !folderTakesEntries(posix)) {
      return EACCES;
    }
  }
  *file = std::fopen(posix.c_str(), posixMode(mode).c_str());
  return *file ? 0 : errno;
}

}  // namespace
}  // namespace vexwin

using namespace vexwin;

extern "C" {

DWORD GetFileAttributesA(LPCSTR lpFileName) {
  // The injected failure is checked before the name is mapped, so it also wins over a bad name.
  if (injectedFailure("GetFileAttributesA")) return INVALID_FILE_ATTRIBUTES;
  std::string posix;
  if (!mapArgument(lpFileName, &posix)) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  // stat follows links, so a link reports its target's attributes.
  if (stat(posix.c_str(), &st) != 0)
    return fail(errno == ENOENT ? missingError(posix) : errorFromErrno(errno),
                INVALID_FILE_ATTRIBUTES);
  return attributesOf(posix, st);
}

BOOL SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
  std::string posix;
  if (!mapArgument(lpFileName, &posix)) return FALSE;
  struct stat st;
  if (stat(posix.c_str(), &st) != 0) return fail(missingError(posix), FALSE);
  if (S_ISDIR(st.st_mode)) return TRUE;  // a folder's read-only flag changes nothing
  mode_t mode = st.st_mode & 07777;
  // Setting READONLY clears all three write bits, and clearing it adds only the owner's write bit;
  // for example, 0664 becomes 0444, and 0444 becomes 0644. Every other attribute bit is ignored.
  mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
  if (::chmod(posix.c_str(), mode) != 0) return fail(errorFromErrno(errno), FALSE);
  return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  std::string posix;
  if (!mapArgument(lpPathName, &posix)) return FALSE;
  // Here the name is mapped before the injected failure, so a bad name reports its mapping error
  // first.
  if (injectedFailure("CreateDirectoryA")) return FALSE;
  struct stat st;
  // lstat counts a dangling link as existing.
  if (lstat(posix.c_str(), &st) == 0) return fail(ERROR_ALREADY_EXISTS, FALSE);
  if (!folderTakesEntries(posix)) return fail(ERROR_ACCESS_DENIED, FALSE);
  // No parent folders are created: ENOENT means an intermediate folder is missing and becomes
  // ERROR_PATH_NOT_FOUND. Mode 0777 is reduced by the umask.
  if (::mkdir(posix.c_str(), 0777) != 0)
    return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno), FALSE);
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR lpPathName) {
  std::string posix;
  if (!mapArgument(lpPathName, &posix)) return FALSE;
  struct stat st;
  if (lstat(posix.c_str(), &st) != 0) return fail(missingError(posix), FALSE);
  // Because of lstat, a link to a folder is not a folder here and gets ERROR_DIRECTORY. A
  // non-empty folder fails in rmdir, and its errno is mapped.
  if (!S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY, FALSE);
  if (!folderTakesEntries(posix)) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (::rmdir(posix.c_str()) != 0) return fail(errorFromErrno(errno), FALSE);
  return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
  std::string posix;
  if (!mapArgument(lpFileName, &posix)) return FALSE;
  if (injectedFailure("DeleteFileA")) return FALSE;
  struct stat st;
  if (lstat(posix.c_str(), &st) != 0) return fail(missingError(posix), FALSE);
  // Folders are not files; a read-only file stays, as on Windows.
  if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED, FALSE);
  // A symbolic link is removed whatever its target's mode, since unlink removes only the link.
  if (!S_ISLNK(st.st_mode) && isReadOnlyFile(posix, st)) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (!folderTakesEntries(posix)) return fail(ERROR_ACCESS_DENIED, FALSE);
  if (::unlink(posix.c_str()) != 0) return fail(errorFromErrno(errno), FALSE);
  return TRUE;
}

BOOL CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  std::string from, to;
  if (!mapArgument(lpExistingFileName, &from) || !mapArgument(lpNewFileName, &to)) return FALSE;
  if (injectedFailure("CopyFileA")) return FALSE;
  struct stat st;
  // stat follows links on both sides, so copying a link copies its target's bytes.
  if (stat(from.c_str(), &st) != 0) return fail(missingError(from), FALSE);
  if (S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED, FALSE);
  struct stat targetSt;
  if (stat(to.c_str(), &targetSt) == 0) {
    if (bFailIfExists) return fail(ERROR_FILE_EXISTS, FALSE);
    if (S_ISDIR(targetSt.st_mode) || isReadOnlyFile(to, targetSt))
      return fail(ERROR_ACCESS_DENIED, FALSE);
  } else if (!folderTakesEntries(to)) {
    return fail(ERROR_ACCESS_DENIED, FALSE);
  }
  // bFailIfExists is passed on so that O_EXCL also catches a target created after the check above.
  return copyContents(from, to, bFailIfExists) ? TRUE : FALSE;
}

BOOL MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  if (injectedFailure("MoveFileA")) return FALSE;
  // Always allows copying across file systems but never replaces an existing target.
  return moveEntry(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED) ? TRUE : FALSE;
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (injectedFailure("MoveFileExA")) return FALSE;
  return moveEntry(lpExistingFileName, lpNewFileName, dwFlags) ? TRUE : FALSE;
}

DWORD GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR counts only when set and non-empty.
  std::string folder = toWindowsPath(tmp && tmp[0] ? tmp : "/tmp");
  if (folder.back() != '\\') folder += "\\";
  // A missing or too-small buffer gets the needed size including the terminator, while a copy
  // returns the length without it. For a 10-character folder, a buffer of 10 gets 11, and a buffer
  // of 11 gets the copy and 10.
  if (!lpBuffer || nBufferLength <= folder.size()) return static_cast<DWORD>(folder.size() + 1);
  std::memcpy(lpBuffer, folder.c_str(), folder.size() + 1);
  return static_cast<DWORD>(folder.size());
}

UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique,
                      LPSTR lpTempFileName) {
  if (!lpPathName || !lpTempFileName) return fail(ERROR_INVALID_PARAMETER, 0u);
  if (injectedFailure("GetTempFileNameA")) return 0;
  std::string folder;
  if (!mapArgument(lpPathName, &folder)) return 0;
  // Up to three characters of the prefix, never part of one.
  std::string prefix;
  if (lpPrefixString) {
    std::string text = lpPrefixString;
    size_t pos = 0;
    // Each decodeUtf8 call advances pos by one code point, so the cut falls between characters:
    // "abcd" gives "abc".
    for (int n = 0; n < 3 && pos < text.size(); ++n) {
      char32_t cp;
      decodeUtf8(text.data(), text.size(), &pos, &cp);
    }
    prefix = text.substr(0, pos);
  }
  std::string base = lpPathName;
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += "\\";
  auto nameFor = [&](UINT number) {
    char hex[8];
    // Only the low 16 bits are used, in uppercase hex without leading zeros: prefix "tmp" and 0x2A
    // give "tmp2A.tmp", and 0x12345 gives "2345".
    std::snprintf(hex, sizeof hex, "%X", number & 0xFFFFu);
    return prefix + hex + ".tmp";
  };
  std::string check;
  DWORD error = 0;
  // The sample name validates the whole Windows form; toPosixPath's error is returned as is.
  if (!toPosixPath(base + nameFor(1), &check, &error)) return fail(error, 0u);
  // The longest number, four hex digits, must fit, so every name produced below is shorter than
  // MAX_PATH.
  if (base.size() + nameFor(0xFFFF).size() >= MAX_PATH) return fail(ERROR_BUFFER_OVERFLOW, 0u);
  // A nonzero uUnique only builds the name. Nothing on disk is checked or created, and the value
  // comes back unchanged.
  if (uUnique != 0) {
    std::string name = base + nameFor(uUnique);
    std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
    return uUnique;
  }
  struct stat st;
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(ERROR_DIRECTORY, 0u);
  if (!modeWritable(folder, st)) return fail(ERROR_ACCESS_DENIED, 0u);
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  // The start comes from steady-clock ticks mixed with the process id and always falls in
  // 1..0xFFFF; zero is excluded.
  UINT number = static_cast<UINT>((uint64_t(now) ^ uint64_t(getpid()) * 2654435761u) % 0xFFFFu) + 1;
  // number % 0xFFFF + 1 steps 0xFFFE to 0xFFFF and wraps 0xFFFF to 1, so the 0xFFFF tries visit
  // every number once.
  for (UINT tries = 0; tries < 0xFFFFu; ++tries, number = number % 0xFFFFu + 1) {
    std::string file = nameFor(number);
    std::string posix = folder + (folder == "/" ? "" : "/") + file;
    // O_EXCL reserves the name in one step; EEXIST moves to the next number, and any other error
    // stops the search.
    int fd = ::open(posix.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fail(errorFromErrno(errno), 0u);
    }
    if (::close(fd) != 0) {
      ::unlink(posix.c_str());
      return fail(errorFromErrno(errno), 0u);
    }
    // The result uses the caller's Windows folder text, not the POSIX path.
    std::string name = base + file;
    std::memcpy(lpTempFileName, name.c_str(), name.size() + 1);
    return number;
  }
  // Every one of the 65535 names already exists.
  return fail(ERROR_FILE_EXISTS, 0u);
}

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  std::string posix;
  if (!mapArgument(lpFileName, &posix)) return INVALID_HANDLE_VALUE;
  if (injectedFailure("CreateFileA")) return INVALID_HANDLE_VALUE;
  // GENERIC_ALL counts as both read and write; when neither is asked for, the file opens
  // read-only.
  bool wantsWrite = dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL);
  bool wantsRead = dwDesiredAccess & (GENERIC_READ | GENERIC_ALL);
  int flags = O_CLOEXEC | (wantsWrite ? (wantsRead ? O_RDWR : O_WRONLY) : O_RDONLY);
  struct stat st;
  bool exists = stat(posix.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  switch (dwCreationDisposition) {
    case CREATE_NEW:
      if (exists) return fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
      flags |= O_CREAT | O_EXCL;
      break;
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_EXISTING:
      if (!exists) return fail(missingError(posix), INVALID_HANDLE_VALUE);
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case TRUNCATE_EXISTING:
      if (!exists) return fail(missingError(posix), INVALID_HANDLE_VALUE);
      if (!wantsWrite) return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
      flags |= O_TRUNC;
      break;
    default:
      return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  bool truncates = flags & O_TRUNC;
  // An existing unwritable file is refused when writing or truncating; for example, GENERIC_READ
  // with CREATE_ALWAYS is refused because O_TRUNC is set.
  if (exists && (wantsWrite || truncates) && !modeWritable(posix, st))
    return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  if (!exists && !folderTakesEntries(posix)) return fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
  // The read-only attribute affects only a newly created file's mode, which the umask reduces; the
  // new handle still gets the access chosen above.
  mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  int fd = ::open(posix.c_str(), flags, mode);
  if (fd < 0)
    return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : errorFromErrno(errno),
                INVALID_HANDLE_VALUE);
  auto file = std::make_shared<FileObject>(fd, posix);
  file->deleteOnClose = dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
  HANDLE handle = registerHandle(file);
  // On success, the last error tells whether CREATE_ALWAYS or OPEN_ALWAYS found an existing file;
  // every other success clears it.
  bool reportsExisting =
      exists && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
  SetLastError(reportsExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
              LPDWORD lpNumberOfBytesRead, void*) {
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  int fd = descriptorOf(hFile);
  if (fd < 0) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpBuffer && nNumberOfBytesToRead) return fail(ERROR_INVALID_PARAMETER, FALSE);
  DWORD total = 0;
  char* out = static_cast<char*>(lpBuffer);
  // The loop stops at the requested count or at end of file, so a short count with TRUE means end
  // of file. On an error, the count reported stays 0.
  while (total < nNumberOfBytesToRead) {
    ssize_t n = ::read(fd, out + total, nNumberOfBytesToRead - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errorFromErrno(errno), FALSE);
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = total;
  return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
               LPDWORD lpNumberOfBytesWritten, void*) {
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  int fd = descriptorOf(hFile);
  if (fd < 0) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpBuffer && nNumberOfBytesToWrite) return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (injectedFailure("WriteFile")) return FALSE;
  // Either every byte is written or the call fails, so on success the count is always the full
  // request.
  if (!writeAll(fd, static_cast<const char*>(lpBuffer), nNumberOfBytesToWrite))
    return fail(errno == ENOSPC ? ERROR_DISK_FULL : errorFromErrno(errno), FALSE);
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = nNumberOfBytesToWrite;
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE hFile) {
  int fd = descriptorOf(hFile);
  if (fd < 0) return fail(ERROR_INVALID_HANDLE, FALSE);
  // EINVAL from fsync, which means the descriptor cannot be synchronized, counts as success.
  if (::fsync(fd) != 0 && errno != EINVAL) return fail(errorFromErrno(errno), FALSE);
  return TRUE;
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
  int fd = descriptorOf(hFile);
  if (fd < 0) return fail(ERROR_INVALID_HANDLE, INVALID_FILE_SIZE);
  struct stat st;
  if (fstat(fd, &st) != 0) return fail(errorFromErrno(errno), INVALID_FILE_SIZE);
  uint64_t size = uint64_t(st.st_size);
  if (lpFileSizeHigh) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
  // Clearing the last error lets a caller tell a real low half of 0xFFFFFFFF from
  // INVALID_FILE_SIZE. For example, 0x140000000 bytes give high 1 and low 0x40000000.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                     DWORD dwMoveMethod) {
  int fd = descriptorOf(hFile);
  if (fd < 0) return fail(ERROR_INVALID_HANDLE, INVALID_SET_FILE_POINTER);
  // Any other move method is treated as FILE_END.
  int whence = dwMoveMethod == FILE_BEGIN     ? SEEK_SET
               : dwMoveMethod == FILE_CURRENT ? SEEK_CUR
                                              : SEEK_END;
  // With a high part, the low part is taken as unsigned: high 1 and low 0 give 0x100000000, and
  // high -1 and low -2 give -2. Without one, the low part is signed.
  int64_t distance =
      lpDistanceToMoveHigh
          ? int64_t((uint64_t(uint32_t(*lpDistanceToMoveHigh)) << 32) | uint32_t(lDistanceToMove))
          : int64_t(lDistanceToMove);
  off_t at = ::lseek(fd, distance, whence);
  // Every lseek failure is reported as ERROR_INVALID_PARAMETER.
  if (at < 0) return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
  if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = static_cast<LONG>(uint64_t(at) >> 32);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(uint64_t(at) & 0xFFFFFFFFu);
}

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
  if (!lpFileName || !lpFindFileData) return fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  std::string text = lpFileName;
  size_t slash = text.find_last_of("\\/");
  // "C:\dir\*.txt" gives folder "C:\dir\" and pattern "*.txt", "C:*.txt" gives "C:" and "*.txt",
  // and a bare "*.txt" searches ".". A trailing slash leaves an empty pattern, which finds
  // nothing.
  std::string folderText =
      slash == std::string::npos ? std::string(".") : text.substr(0, slash + 1);
  if (slash == std::string::npos && text.size() >= 2 && text[1] == ':')
    folderText = text.substr(0, 2);
  std::string pattern = slash == std::string::npos
                            ? (text.size() >= 2 && text[1] == ':' ? text.substr(2) : text)
                            : text.substr(slash + 1);
  if (pattern.empty()) return fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  // Wildcards are allowed in the last name only.
  std::string probe =
      folderText + (pattern.find_first_of("*?") == std::string::npos ? pattern : "x");
  std::string folder, dummy;
  DWORD error = 0;
  if (!toPosixPath(probe, &dummy, &error)) return fail(error, INVALID_HANDLE_VALUE);
  if (!toPosixPath(folderText, &folder, &error)) return fail(error, INVALID_HANDLE_VALUE);
  auto found = std::make_shared<FindObject>();
  DIR* dir = opendir(folder.c_str());
  // Every opendir failure becomes ERROR_PATH_NOT_FOUND.
  if (!dir) return fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // "." and ".." are dropped only at the root; elsewhere they are listed like any other match.
    if (folder == "/" && (name == "." || name == "..")) continue;
    if (wildcardMatch(pattern, name)) names.push_back(name);
  }
  closedir(dir);
  // The names are sorted byte by byte, so case matters. The list is a snapshot, and FindNextFileA
  // sees no later changes.
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    WIN32_FIND_DATAA data;
    std::string posix = folder + (folder == "/" ? "" : "/") + name;
    if (fillFindData(posix, name, &data)) found->entries.push_back(data);
  }
  if (found->entries.empty()) return fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
  *lpFindFileData = found->entries[0];
  found->next = 1;
  return registerHandle(found);
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
  // lookupHandle rejects a handle of any other kind before the cast below.
  auto object = lookupHandle(hFindFile, HandleKind::Find);
  if (!object) return FALSE;
  auto* found = static_cast<FindObject*>(object.get());
  if (found->next >= found->entries.size()) return fail(ERROR_NO_MORE_FILES, FALSE);
  *lpFindFileData = found->entries[found->next++];
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  if (!lookupHandle(hFindFile, HandleKind::Find)) return FALSE;
  unregisterHandle(hFindFile);
  return TRUE;
}

errno_t fopen_s(FILE** pFile, const char* filename, const char* mode) {
  if (!pFile) return EINVAL;
  // The injected failure leaves *pFile null and reports EACCES.
  if (injectedFailure("fopen_s")) {
    *pFile = nullptr;
    return EACCES;
  }
  return openForCrt(filename, mode, pFile);
}

FILE* _wfopen(const wchar_t* filename, const wchar_t* mode) {
  if (!filename || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  auto narrow = [](const wchar_t* text) {
    // The first call measures the size including the terminator. The buffer has at least one byte,
    // so a failed conversion gives an empty string, and the resize drops everything from the first
    // null.
    int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(std::max(size, 1)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.resize(std::strlen(out.c_str()));
    return out;
  };
  FILE* file = nullptr;
  int err = openForCrt(narrow(filename).c_str(), narrow(mode).c_str(), &file);
  // The result is reported through errno, since _wfopen has no error return.
  if (err) errno = err;
  return file;
}

int _unlink(const char* filename) {
  if (DeleteFileA(filename)) return 0;
  DWORD error = GetLastError();
  // Only two values come out: ERROR_ACCESS_DENIED gives EACCES, and every other failure gives
  // ENOENT.
  errno = error == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
  return -1;
}

int _access(const char* path, int mode) {
  std::string posix;
  if (!mapArgument(path, &posix)) {
    errno = ENOENT;
    return -1;
  }
  struct stat st;
  if (stat(posix.c_str(), &st) != 0) {
    errno = ENOENT;
    return -1;
  }
  // Only bit 2, write, is checked; existence and read need only stat. A folder never fails here
  // because it is never read-only.
  if ((mode & 2) && isReadOnlyFile(posix, st)) {
    errno = EACCES;
    return -1;
  }
  return 0;
}

}  // extern "C"
