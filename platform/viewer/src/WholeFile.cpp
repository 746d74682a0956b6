// Reads a file with as few calls as its size allows: the buffer is sized once from fstat, and a
// file that grows after it is still read to its end.
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vexview {

WholeFileRead readWholeFile(const std::string& path, std::string* bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return WholeFileRead::kNotOpened;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    return WholeFileRead::kFailed;
  }
  // One byte more than the size, so that the end shows in the same read.
  std::string data(size_t(info.st_size > 0 ? info.st_size : 0) + 1, '\0');
  size_t done = 0;
  for (;;) {
    if (done == data.size()) data.resize(data.size() * 2);
    ssize_t n = ::read(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return WholeFileRead::kFailed;
    }
    if (n == 0) break;
    done += size_t(n);
  }
  ::close(fd);
  data.resize(done);
  *bytes = std::move(data);
  return WholeFileRead::kRead;
}

}  // namespace vexview
