// Packages written beside their target and renamed into place: the zip through libzip, the
// self-viewing program byte by byte. Every write, sync and close is checked before the rename.
// The one temporary file of a save is unnamed while it is written where the file system allows
// (a killed save leaves nothing), else "<target>.vxpkg.XXXXXX"; it is locked while the save
// runs, and a save first removes the temporaries in its folder that no running save holds.
#include "PackageWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <random>

#include "PackageTrailer.h"
#include "WholeFile.h"
#include "vex_control.h"

namespace vexview {
namespace {

constexpr char kTemporaryMark[] = ".vxpkg.";
constexpr size_t kRandomLength = 6;  // mkstemp's XXXXXX

bool isRandomPart(const std::string& text, size_t from) {
  return text.size() >= from + kRandomLength &&
         std::all_of(text.begin() + long(from), text.begin() + long(from + kRandomLength),
                     [](unsigned char c) { return std::isalnum(c) != 0; });
}

// "<name>.vxpkg.XXXXXX", or "<name>.vxpkg.XXXXXX.YYYYYY" (the archive library's own temporary
// of an earlier save, which wrote through one): the names of our temporaries and nothing else.
bool isTemporaryName(const std::string& name) {
  size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos || mark == 0) return false;
  size_t random = mark + sizeof kTemporaryMark - 1;
  if (!isRandomPart(name, random)) return false;
  size_t end = random + kRandomLength;
  if (name.size() == end) return true;
  return name.size() == end + 1 + kRandomLength && name[end] == '.' && isRandomPart(name, end + 1);
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Removes the temporaries of the folder that no save holds: a regular file of this user, named
// as ours, that can be locked. One that a running save holds, or anything else, is left alone.
void sweepStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (!isTemporaryName(entry->d_name)) continue;
    const std::string path = folder + "/" + entry->d_name;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat held, named;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
        held.st_uid == ::geteuid() && ::lstat(path.c_str(), &named) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev)
      ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// Six random letters and digits, for the name of a temporary.
std::string randomPart() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string text;
  for (size_t i = 0; i < kRandomLength; ++i) text += kLetters[random() % (sizeof kLetters - 1)];
  return text;
}

// The temporary file of one save, locked from its making until it is renamed over the target or
// removed; removed on every road but the rename. Where the file system allows, it has no name
// until the moment before the rename, so a save killed while it writes leaves nothing at all.
class Temporary {
 public:
  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (!path_.empty() && !placed_) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
  }

  bool open(const std::string& target, mode_t mode, std::string* error) {
    const std::string folder = folderOf(target);
    sweepStaleTemporaries(folder);
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      ::fchmod(fd, mode);
      fd_ = fd;
      return true;
    }
    if (fd >= 0) ::close(fd);
    // A file system without unnamed files: a named one from the start.
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string pattern = target + kTemporaryMark + std::string(kRandomLength, 'X');
      fd = ::mkostemp(pattern.data(), O_CLOEXEC);
      if (fd < 0) break;
      // A sweep of another save may have taken the new file for an orphan before the lock was
      // on: then it is gone, or about to be; take another name.
      struct stat info;
      if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &info) != 0 || info.st_nlink == 0) {
        ::close(fd);
        continue;
      }
      ::fchmod(fd, mode);
      fd_ = fd;
      path_ = pattern;
      return true;
    }
    *error = std::string("cannot create a file beside the target: ") + std::strerror(errno);
    return false;
  }

  int fd() const { return fd_; }

  // Syncs the file, names it beside the target when it has no name yet, and renames it over the
  // target; the lock goes with the descriptor after.
  bool place(const std::string& target, std::string* error) {
    if (::fsync(fd_) != 0) {
      *error = std::string("cannot sync the package: ") + std::strerror(errno);
      return false;
    }
    if (path_.empty() && !name(target, error)) return false;
    if (::rename(path_.c_str(), target.c_str()) != 0) {
      *error = std::string("cannot replace the target: ") + std::strerror(errno);
      return false;
    }
    placed_ = true;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
      *error = std::string("cannot close the package: ") + std::strerror(errno);
      return false;
    }
    return true;
  }

 private:
  // Gives the unnamed file a temporary's name (a rename cannot take an unnamed file).
  bool name(const std::string& target, std::string* error) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 16; ++attempt) {
      std::string candidate = target + kTemporaryMark + randomPart();
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        path_ = candidate;
        return true;
      }
      if (errno != EEXIST) break;
    }
    *error = std::string("cannot name the package beside the target: ") + std::strerror(errno);
    return false;
  }

  int fd_ = -1;
  std::string path_;  // empty while the file has no name
  bool placed_ = false;
};

// Writes all bytes; each chunk may be made to fail or to kill the program
// ("ViewerControl.write"), as a full disk or a stopped converter would.
bool writeAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    int status = 0;
    if (vexctl::injected("ViewerControl.write", &status) && status != 0) {
      errno = EIO;
      return false;
    }
    size_t chunk = std::min<size_t>(size - done, size_t(1) << 20);
    ssize_t n = ::write(fd, data + done, chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// The archive's output: libzip writes the archive straight into the locked temporary file
// (instead of a temporary file of its own beside it, which a killed save would leave).
struct ArchiveSink {
  int fd = -1;
  zip_uint64_t offset = 0;
  zip_uint64_t size = 0;
  zip_error_t error;
  // What a write threw: held while libzip unwinds its own state (a throw through its C frames
  // would leak the archive), thrown again once the archive is discarded.
  std::exception_ptr thrown;
};

zip_int64_t archiveSink(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* sink = static_cast<ArchiveSink*>(state);
  auto systemError = [sink]() -> zip_int64_t {
    zip_error_set(&sink->error, ZIP_ER_WRITE, errno);
    return -1;
  };
  switch (command) {
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT: {
      // An empty file: the archive starts new.
      auto* stat = static_cast<zip_stat_t*>(data);
      zip_stat_init(stat);
      stat->valid |= ZIP_STAT_SIZE;
      stat->size = 0;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_FREE:
    case ZIP_SOURCE_COMMIT_WRITE:
      return 0;
    case ZIP_SOURCE_SEEK:
      return zip_source_seek_compute_offset(0, 0, data, length, &sink->error) < 0 ? -1 : 0;
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
      if (::ftruncate(sink->fd, 0) != 0 || ::lseek(sink->fd, 0, SEEK_SET) != 0)
        return systemError();
      sink->offset = sink->size = 0;
      return 0;
    case ZIP_SOURCE_WRITE:
      try {
        if (!writeAll(sink->fd, static_cast<const char*>(data), size_t(length)))
          return systemError();
      } catch (...) {
        sink->thrown = std::current_exception();
        errno = EIO;
        return systemError();
      }
      sink->offset += length;
      sink->size = std::max(sink->size, sink->offset);
      return zip_int64_t(length);
    case ZIP_SOURCE_SEEK_WRITE: {
      zip_int64_t to =
          zip_source_seek_compute_offset(sink->offset, sink->size, data, length, &sink->error);
      if (to < 0) return -1;
      if (::lseek(sink->fd, off_t(to), SEEK_SET) != off_t(to)) return systemError();
      sink->offset = zip_uint64_t(to);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return zip_int64_t(sink->offset);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&sink->error, data, length);
    default:
      zip_error_set(&sink->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// A fixed time for the entry, so one viewer file always gives the same package bytes.
constexpr time_t kEntryTime = 347155200;  // 1981-01-01, inside the range a zip entry can hold

// Deflate's normal level, as `zip -6` packs: libzip's default is the maximum, which takes about
// three times as long for a package less than 1 % smaller.
constexpr zip_uint32_t kDeflateLevel = 6;

}  // namespace

bool writeZipPackage(const std::string& target, const std::string& name, const std::string& bytes,
                     std::string* error) {
  Temporary temp;
  if (!temp.open(target, 0644, error)) return false;
  ArchiveSink sink;
  sink.fd = temp.fd();
  zip_error_init(&sink.error);
  zip_error_t openError;
  zip_error_init(&openError);
  zip_source_t* output = zip_source_function_create(&archiveSink, &sink, &openError);
  zip_t* archive =
      output ? zip_open_from_source(output, ZIP_CREATE | ZIP_TRUNCATE, &openError) : nullptr;
  if (!archive) {
    *error = std::string("cannot start the zip archive: ") + zip_error_strerror(&openError);
    if (output) zip_source_free(output);
    zip_error_fini(&openError);
    zip_error_fini(&sink.error);
    return false;
  }
  zip_error_fini(&openError);
  bool ok = false;
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    if (source) zip_source_free(source);
    *error = std::string("cannot add the viewer file to the zip archive: ") + zip_strerror(archive);
  } else {
    zip_file_set_mtime(archive, zip_uint64_t(index), kEntryTime, 0);
    // A regular file readable by all and writable by its owner, as an unpacked file should be.
    zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                     zip_uint32_t(S_IFREG | 0644) << 16);
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel) != 0) {
      *error = std::string("cannot set the zip archive's compression: ") + zip_strerror(archive);
    } else {
      ok = zip_close(archive) == 0;
      if (!ok) *error = std::string("cannot write the zip archive: ") + zip_strerror(archive);
    }
  }
  if (!ok) zip_discard(archive);
  zip_error_fini(&sink.error);
  if (sink.thrown) std::rethrow_exception(sink.thrown);
  return ok && temp.place(target, error);
}

bool writeSelfViewingPackage(const std::string& target, const std::string& stub,
                             const std::string& name, const std::string& bytes,
                             std::string* error) {
  std::string program;
  if (readWholeFile(stub, &program) != WholeFileRead::kRead) program.clear();
  if (program.empty()) {
    *error = "the package program is missing: " + stub;
    return false;
  }
  Temporary temp;
  if (!temp.open(target, 0755, error)) return false;
  std::string trailer = packageTrailer(name, bytes);
  if (!writeAll(temp.fd(), program.data(), program.size()) ||
      !writeAll(temp.fd(), bytes.data(), bytes.size()) ||
      !writeAll(temp.fd(), trailer.data(), trailer.size())) {
    *error = std::string("cannot write the package: ") + std::strerror(errno);
    return false;
  }
  return temp.place(target, error);
}

}  // namespace vexview
