// Atomic replace of a file through a temporary sibling, and whole-file reading. Every system call
// is checked; failure injection lets tests play a full disk at each step.
#include "file/AtomicFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "vex_control.h"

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

// Creates a new temporary file beside the target (mode 0666 less the umask, like any new file).
int openTemporary(const std::string& path, std::string* tempPath) {
  // A name near the file system's limit leaves no room for the suffix: use a short one.
  const std::string base = baseOf(path);
  const std::string stem =
      folderOf(path) + "/." + (base.size() > 200 ? std::string("vexcore") : base) + ".";
  for (int attempt = 0; attempt < 16; ++attempt) {
    if (injectedFailure("vexcore.open")) return -1;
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
    if (fd >= 0) {
      *tempPath = name;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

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

  std::string temp;
  int fd = openTemporary(path, &temp);
  if (fd < 0) {
    *error = describe("cannot create a temporary file for", path, errno);
    return false;
  }
  auto fail = [&](const char* what, int err, bool open) {
    if (open) ::close(fd);
    ::unlink(temp.c_str());
    *error = describe(what, path, err);
    return false;
  };
  for (std::string_view segment : segments) {
    if (!writeAll(fd, segment)) return fail("cannot write", errno, true);
  }
  if (injectedFailure("vexcore.fsync") || ::fsync(fd) != 0) {
    return fail("cannot flush", errno, true);
  }
  if (injectedFailure("vexcore.close")) return fail("cannot close", errno, true);
  if (::close(fd) != 0) return fail("cannot close", errno, false);
  if (injectedFailure("vexcore.rename") || ::rename(temp.c_str(), path.c_str()) != 0) {
    return fail("cannot move the written file into place at", errno, false);
  }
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
