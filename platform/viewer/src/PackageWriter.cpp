// Packages written beside their target and renamed into place: the zip through libzip, the
// self-viewing program byte by byte. Every write, sync and close is checked before the rename.
#include "PackageWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "PackageTrailer.h"

namespace vexview {
namespace {

// A new, empty file beside the target; its path, or empty with *error.
std::string newSibling(const std::string& target, mode_t mode, int* fd, std::string* error) {
  std::string pattern = target + ".vxpkg.XXXXXX";
  *fd = ::mkstemp(pattern.data());
  if (*fd < 0) {
    *error = std::string("cannot create a file beside the target: ") + std::strerror(errno);
    return {};
  }
  ::fchmod(*fd, mode);
  return pattern;
}

bool renameOver(const std::string& temp, const std::string& target, std::string* error) {
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    *error = std::string("cannot replace the target: ") + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

// A fixed time for the entry, so one viewer file always gives the same package bytes.
constexpr time_t kEntryTime = 347155200;  // 1981-01-01, inside the range a zip entry can hold

}  // namespace

bool writeZipPackage(const std::string& target, const std::string& name, const std::string& bytes,
                     std::string* error) {
  int fd = -1;
  std::string temp = newSibling(target, 0644, &fd, error);
  if (temp.empty()) return false;
  ::close(fd);
  int status = 0;
  zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &status);
  if (!archive) {
    *error = "cannot start the zip archive";
    ::unlink(temp.c_str());
    return false;
  }
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    if (source) zip_source_free(source);
    *error = std::string("cannot add the viewer file to the zip archive: ") +
             zip_strerror(archive);
    zip_discard(archive);
    ::unlink(temp.c_str());
    return false;
  }
  zip_file_set_mtime(archive, zip_uint64_t(index), kEntryTime, 0);
  // A regular file readable by all and writable by its owner, as an unpacked file should be.
  zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                   zip_uint32_t(S_IFREG | 0644) << 16);
  if (zip_close(archive) != 0) {
    *error = std::string("cannot write the zip archive: ") + zip_strerror(archive);
    zip_discard(archive);
    ::unlink(temp.c_str());
    return false;
  }
  // libzip closes without syncing: the archive reaches the disk before it replaces the target.
  int written = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  bool synced = written >= 0 && ::fsync(written) == 0;
  if (written >= 0 && ::close(written) != 0) synced = false;
  if (!synced) {
    *error = "cannot sync the zip archive";
    ::unlink(temp.c_str());
    return false;
  }
  return renameOver(temp, target, error);
}

bool writeSelfViewingPackage(const std::string& target, const std::string& stub,
                             const std::string& name, const std::string& bytes,
                             std::string* error) {
  std::ifstream in(stub, std::ios::binary);
  std::string program{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) program.clear();
  if (program.empty()) {
    *error = "the package program is missing: " + stub;
    return false;
  }
  int fd = -1;
  std::string temp = newSibling(target, 0755, &fd, error);
  if (temp.empty()) return false;
  bool ok = writeAll(fd, program) && writeAll(fd, bytes) &&
            writeAll(fd, packageTrailer(name, bytes)) && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    *error = "cannot write the package";
    ::unlink(temp.c_str());
    return false;
  }
  return renameOver(temp, target, error);
}

}  // namespace vexview
