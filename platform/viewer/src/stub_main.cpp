// The self-viewing package's program: checks the viewer file carried at its end (trailer and
// CRC-32), then hands it to the viewer named by VEXTRA_VIEWER from a temporary folder (removed
// after), or writes it into a folder with --extract [DIR], never over an existing file.
// Exit codes: 0 done, 1 usage or no viewer, 2 damaged package, 3 file not written, else the
// viewer's own code.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "PackageTrailer.h"

extern char** environ;

namespace {

constexpr int kUsage = 1;
constexpr int kDamaged = 2;
constexpr int kNotWritten = 3;

int fail(int code, const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "vexview-stub: %s: %s\n", file.c_str(), reason.c_str());
  return code;
}

// Reads the package's viewer file; false with *error when the package is damaged.
bool readPayload(const std::string& self, vexview::PackageEntry* entry, std::string* payload,
                 std::string* error) {
  std::ifstream in(self, std::ios::binary | std::ios::ate);
  if (!in) {
    *error = "cannot read the package";
    return false;
  }
  std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
  std::uint64_t tailSize = std::min<std::uint64_t>(size, vexview::kTrailerFixedSize + 4096);
  std::string tail(tailSize, '\0');
  in.seekg(std::streamoff(size - tailSize));
  if (!in.read(tail.data(), std::streamsize(tailSize))) {
    *error = "cannot read the package";
    return false;
  }
  if (!vexview::readPackageTrailer(tail, size, entry, error)) return false;
  payload->assign(entry->length, '\0');
  in.seekg(std::streamoff(entry->offset));
  if (!in.read(payload->data(), std::streamsize(entry->length))) {
    *error = "cannot read the viewer file";
    return false;
  }
  if (vexview::crc32Of(payload->data(), payload->size()) != entry->crc) {
    *error = "CRC-32 mismatch: the viewer file is damaged";
    return false;
  }
  return true;
}

// Writes the file new (never over an existing one); a partial file is removed.
bool writeNew(const std::string& path, const std::string& bytes, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::size_t(n);
  }
  bool ok = done == bytes.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    *error = "write failed";
    ::unlink(path.c_str());
  }
  return ok;
}

int runViewer(const char* viewer, const vexview::PackageEntry& entry, const std::string& payload) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexview.XXXXXX";
  if (!::mkdtemp(pattern.data())) return fail(kNotWritten, pattern, std::strerror(errno));
  std::string file = pattern + "/" + entry.name;
  std::string error;
  if (!writeNew(file, payload, &error)) {
    ::rmdir(pattern.c_str());
    return fail(kNotWritten, file, error);
  }
  char* argv[] = {const_cast<char*>(viewer), file.data(), nullptr};
  pid_t pid = 0;
  int code = kUsage;
  if (posix_spawn(&pid, viewer, nullptr, nullptr, argv, environ) == 0) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } else {
    fail(kUsage, viewer, "cannot start the viewer");
  }
  ::unlink(file.c_str());
  ::rmdir(pattern.c_str());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string self = "/proc/self/exe";
  std::string shown = argc > 0 ? argv[0] : self;
  // Asked before the payload is read: the usage holds for any package, whole or not.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: %s [--extract [DIR]]\n"
        "Shows the viewer file this package carries in the program VEXTRA_VIEWER names,\n"
        "or with --extract writes it into DIR (default: the current folder), never over\n"
        "an existing file.\n",
        shown.c_str());
    return 0;
  }
  vexview::PackageEntry entry;
  std::string payload;
  std::string error;
  if (!readPayload(self, &entry, &payload, &error)) return fail(kDamaged, shown, error);
  if (argc >= 2 && std::strcmp(argv[1], "--extract") == 0) {
    std::string folder = argc >= 3 ? argv[2] : ".";
    std::string target = folder + "/" + entry.name;
    if (!writeNew(target, payload, &error)) return fail(kNotWritten, target, error);
    return 0;
  }
  if (argc >= 2) return fail(kUsage, shown, "usage: [--extract [DIR]]");
  const char* viewer = std::getenv("VEXTRA_VIEWER");
  if (!viewer || !*viewer)
    return fail(kUsage, shown, "no viewer: set VEXTRA_VIEWER, or use --extract [DIR]");
  return runViewer(viewer, entry, payload);
}
