// Atomic replace of a file through a temporary sibling, and whole-file reading. Every system call
// is checked; failure injection lets tests play a full disk at each step. Temporaries left by a
// killed write are swept by the next write of the same target.
#include "file/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "vex_control.h"

#ifdef VEXCORE_HAVE_VEXWIN
#include <windows.h>
#endif

namespace vexcore::file {
namespace {

// Asks the failure injection whether `call` fails now; sets errno to the injected status.
bool injectedFailure(const char* call) {
  int status = 0;
  if (!vexctl::injected(call, &status)) return false;
  errno = status > 0 ? status : ENOSPC;
  return true;
}

std::string describe(const std::string& what, const std::string& path, int err) {
  return what + " \"" + path + "\": " + std::strerror(err);
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Temporary files of a target are ".<name>.<12 hex digits>.tmp" in its folder; a name near the
// file system's limit leaves no room for the suffix and takes the short stem ".vexcore.".
std::string temporaryStem(const std::string& path) {
  const std::string base = baseOf(path);
  return "." + (base.size() > 200 ? std::string("vexcore") : base) + ".";
}

bool isTemporaryOf(const std::string& name, const std::string& stem) {
  constexpr size_t kDigits = 12;
  if (name.size() != stem.size() + kDigits + 4 || name.compare(0, stem.size(), stem) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0)
    return false;
  return std::all_of(name.begin() + stem.size(), name.end() - 4,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removes the temporaries of this target that no write holds any more: a write keeps its
// temporary locked until it ends, so one that can be locked was left by a write that was killed.
// A temporary that another write holds is left alone.
void sweepStaleTemporaries(const std::string& path) {
  const std::string folder = folderOf(path), stem = temporaryStem(path);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryOf(entry->d_name, stem)) continue;
    const std::string name = folder + "/" + entry->d_name;
    int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat held, named;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        ::lstat(name.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev)
      ::unlink(name.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// The temporaries of the writes under way. When the user interrupts the program (Ctrl-C) they
// are removed before it ends, so that an interrupted write leaves nothing beside its target. The
// interrupt's handler runs on a thread of its own while the interrupted one waits, perhaps
// holding the list: it takes the list only when it can have it at once.
class WritesUnderWay {
 public:
  static void add(const std::string& path) {
#ifdef VEXCORE_HAVE_VEXWIN
    static const bool handling = SetConsoleCtrlHandler(removeOnInterrupt, TRUE);
    (void)handling;
#endif
    std::lock_guard<std::timed_mutex> lock(mutex());
    paths().insert(path);
  }
  static void remove(const std::string& path) {
    std::lock_guard<std::timed_mutex> lock(mutex());
    paths().erase(path);
  }

 private:
  static std::timed_mutex& mutex() {
    static std::timed_mutex m;
    return m;
  }
  static std::set<std::string>& paths() {
    static std::set<std::string> p;
    return p;
  }
#ifdef VEXCORE_HAVE_VEXWIN
  static BOOL WINAPI removeOnInterrupt(DWORD event) {
    if (event == CTRL_C_EVENT && mutex().try_lock_for(std::chrono::milliseconds(200))) {
      for (const std::string& path : paths()) ::unlink(path.c_str());
      mutex().unlock();
    }
    return FALSE;
  }
#endif
};

// The temporary file of one write. It is created beside the target (mode 0666 less the umask,
// like any new file) and locked for the whole write; it is removed on every road but the one
// that renames it into place, an exception's included.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!path_.empty() && !placed_) ::unlink(path_.c_str());
    if (!path_.empty()) WritesUnderWay::remove(path_);
    if (fd_ >= 0) ::close(fd_);
    if (lock_ >= 0) ::close(lock_);
  }

  // False with errno set when no temporary file could be made.
  bool open(const std::string& target) {
    const std::string stem = folderOf(target) + "/" + temporaryStem(target);
    for (int attempt = 0; attempt < 16; ++attempt) {
      if (injectedFailure("vexcore.open")) return false;
      unsigned char random[6];
      randombytes_buf(random, sizeof random);
      static const char kHex[] = "0123456789abcdef";
      std::string name = stem;
      for (unsigned char byte : random) {
        name += kHex[byte >> 4];
        name += kHex[byte & 15];
      }
      name += ".tmp";
      int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno != EEXIST) return false;
        continue;
      }
      // A sweep of another write may have taken the new file for an orphan before the lock
      // was on: then it is gone, or about to be; take another name.
      struct stat info;
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &info) != 0 || info.st_nlink == 0) {
        ::close(fd);
        continue;
      }
      fd_ = fd;
      path_ = name;
      WritesUnderWay::add(path_);
      return true;
    }
    errno = EEXIST;
    return false;
  }

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Closes the file, checked, while the lock stays on until the file is placed or removed.
  bool close() {
    lock_ = ::dup(fd_);
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void placed() { placed_ = true; }

 private:
  int fd_ = -1;
  int lock_ = -1;  // the same open file, holding the lock after close()
  std::string path_;
  bool placed_ = false;
};

bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    if (injectedFailure("vexcore.write")) return false;
    // Chunked so that a disk that fills up part way is seen at the chunk that failed.
    size_t chunk = std::min<size_t>(bytes.size() - done, size_t(1) << 20);
    ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error) {
  return writeFileAtomically(path, std::vector<std::string_view>{bytes}, error);
}

bool writeFileAtomically(const std::string& path, const std::vector<std::string_view>& segments,
                         std::string* error) {
  if (sodium_init() < 0) {
    *error = "cannot start the random number generator";
    return false;
  }
  if (path.empty() || path.back() == '/') {
    *error = "cannot write \"" + path + "\": not a file name";
    return false;
  }
  struct stat existing;
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      *error = describe("cannot write", path, EISDIR);
      return false;
    }
    if (S_ISREG(existing.st_mode) && !(existing.st_mode & S_IWUSR)) {
      *error = "cannot write \"" + path + "\": the file is read-only";
      return false;
    }
  }

  sweepStaleTemporaries(path);
  TemporaryFile temp;
  if (!temp.open(path)) {
    *error = describe("cannot create a temporary file for", path, errno);
    return false;
  }
  auto fail = [&](const char* what) {
    *error = describe(what, path, errno);
    return false;
  };
  for (std::string_view segment : segments) {
    if (!writeAll(temp.fd(), segment)) return fail("cannot write");
  }
  if (injectedFailure("vexcore.fsync") || ::fsync(temp.fd()) != 0) return fail("cannot flush");
  if (injectedFailure("vexcore.close") || !temp.close()) return fail("cannot close");
  if (injectedFailure("vexcore.rename") || ::rename(temp.path().c_str(), path.c_str()) != 0) {
    return fail("cannot move the written file into place at");
  }
  temp.placed();
  // The rename is durable once the folder is flushed; a folder that cannot be flushed (some
  // file systems refuse) leaves the file in place all the same.
  int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool readWholeFile(const std::string& path, std::string* bytes, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = describe("cannot open", path, errno);
    return false;
  }
  struct stat info;
  int statusErr = 0;
  if (::fstat(fd, &info) != 0) {
    statusErr = errno;
  } else if (S_ISDIR(info.st_mode)) {
    statusErr = EISDIR;
  } else if (!S_ISREG(info.st_mode)) {
    statusErr = EINVAL;
  }
  if (statusErr != 0) {
    ::close(fd);
    *error = describe("cannot read", path, statusErr);
    return false;
  }
  bytes->clear();
  bytes->reserve(size_t(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      *error = describe("cannot read", path, err);
      return false;
    }
    if (n == 0) break;
    bytes->append(buffer, size_t(n));
  }
  ::close(fd);
  return true;
}

}  // namespace vexcore::file
