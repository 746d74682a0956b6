// vexraster: the image converter beside the plug-in. Reads a PNG, JPEG, BMP or TGA image and
// writes it as an uncompressed BMP (24-bit, or 32-bit when the image has alpha):
//   vexraster.exe "SOURCE"  -O BMP OUTPUT
// Exit 0 on success, 1 on a bad command line, 2 on an unreadable input, 3 on an unwritable output.
#include <fcntl.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "vexwin/paths.h"

namespace {

constexpr int kExitUsage = 1;
constexpr int kExitInput = 2;
constexpr int kExitOutput = 3;

int fail(int code, const std::string& message) {
  std::fprintf(stderr, "vexraster: %s\n", message.c_str());
  return code;
}

std::string errnoText() {
  return std::strerror(errno);
}

// A path starting with '/' is taken as POSIX already; any other goes through the Windows rules
// (drive letters, backslashes, names found case-insensitively).
bool mapPath(const std::string& path, std::string* posix, std::string* error) {
  if (!path.empty() && path[0] == '/') {
    *posix = path;
    return true;
  }
  DWORD code = 0;
  if (vexwin::toPosixPath(path, posix, &code)) return true;
  *error = "not a usable path (Windows error " + std::to_string(code) + ")";
  return false;
}

// Images past this many pixels (a 16384 x 16384 texture) are refused rather than decoded: a
// texture file from a model must not make the converter take gigabytes.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;

bool tooManyPixels(uint64_t width, uint64_t height) {
  return width * height > kMaxPixels;
}

bool acceptableSize(int width, int height) {
  return width > 0 && height > 0 && !tooManyPixels(uint64_t(width), uint64_t(height));
}

std::string tooLarge(long long width, long long height) {
  return "the image is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
}

// The size in a PNG file's header (its IHDR chunk). stb refuses a PNG whose pixels pass 2^30
// bytes while it tells the format, and then names the wrong reason ("unknown image type").
bool readPngSize(FILE* in, uint64_t* width, uint64_t* height) {
  unsigned char head[24];
  bool read = std::fread(head, 1, sizeof head, in) == sizeof head;
  std::rewind(in);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  auto big = [&](int at) {
    return uint64_t{head[at]} << 24 | uint64_t{head[at + 1]} << 16 | uint64_t{head[at + 2]} << 8 |
           uint64_t{head[at + 3]};
  };
  *width = big(16);
  *height = big(20);
  return true;
}

// Where the BMP encoder's bytes go: gathered into large writes to the file; the first failure
// is kept and stops further writing.
class FileSink {
 public:
  explicit FileSink(int fd) : fd_(fd) { buffer_.reserve(kBufferSize); }

  static void take(void* context, void* data, int size) {
    auto* sink = static_cast<FileSink*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    sink->buffer_.insert(sink->buffer_.end(), bytes, bytes + size);
    if (sink->buffer_.size() >= kBufferSize) sink->flush();
  }

  // Writes what is buffered; returns 0 or the first errno met.
  int flush() {
    size_t done = 0;
    while (error_ == 0 && done < buffer_.size()) {
      ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : EIO;
        break;
      }
      done += static_cast<size_t>(n);
    }
    buffer_.clear();
    return error_;
  }

 private:
  static constexpr size_t kBufferSize = 1 << 16;
  int fd_;
  int error_ = 0;
  std::vector<unsigned char> buffer_;
};

// Writes the BMP to a temporary file in the output's folder and renames it into place, so the
// output path never holds a partial file. Every write and the close are checked first.
bool writeBmpAtomically(const std::string& path, int width, int height, int channels,
                        const unsigned char* pixels, std::string* error) {
  std::string folder = ".";
  std::string name = path;
  if (size_t slash = path.rfind('/'); slash != std::string::npos) {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
  if (name.empty()) {
    *error = "'" + path + "' names a folder, not a file";
    return false;
  }
  std::string temp = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = "cannot create a file in '" + folder + "': " + errnoText();
    return false;
  }
  // mkstemp makes the file private; give it the mode a plain create would.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);

  FileSink sink(fd);
  bool encoded = stbi_write_bmp_to_func(FileSink::take, &sink, width, height, channels, pixels);
  int writeError = sink.flush();
  if (!encoded || writeError != 0) {
    *error = "cannot write '" + path +
             "': " + (writeError != 0 ? std::strerror(writeError) : "the BMP encoder failed");
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  if (close(fd) != 0 || rename(temp.c_str(), path.c_str()) != 0) {
    *error = "cannot write '" + path + "': " + errnoText();
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The caller writes the output path unquoted, so a path with blanks arrives split into
  // several arguments; they are joined back with one blank each.
  if (argc < 5 || std::strcmp(argv[2], "-O") != 0 || strcasecmp(argv[3], "BMP") != 0) {
    return fail(kExitUsage, "usage: vexraster.exe \"SOURCE\" -O BMP OUTPUT");
  }
  std::string sourceArg = argv[1];
  std::string outputArg = argv[4];
  for (int i = 5; i < argc; ++i) outputArg += std::string(" ") + argv[i];

  std::string source, output, error;
  if (!mapPath(sourceArg, &source, &error)) {
    return fail(kExitInput, "cannot read '" + sourceArg + "': " + error);
  }
  if (!mapPath(outputArg, &output, &error)) {
    return fail(kExitOutput, "cannot write '" + outputArg + "': " + error);
  }

  FILE* in = std::fopen(source.c_str(), "rb");
  if (!in) return fail(kExitInput, "cannot read '" + sourceArg + "': " + errnoText());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_file(in, &width, &height, &channels)) {
    std::string reason = stbi_failure_reason();
    uint64_t pngWidth = 0, pngHeight = 0;
    if (readPngSize(in, &pngWidth, &pngHeight) && tooManyPixels(pngWidth, pngHeight))
      reason = tooLarge(static_cast<long long>(pngWidth), static_cast<long long>(pngHeight));
    std::fclose(in);
    return fail(kExitInput, "cannot read '" + sourceArg + "': " + reason);
  }
  int keep = (channels == 2 || channels == 4) ? 4 : 3;
  if (!acceptableSize(width, height)) {
    std::fclose(in);
    return fail(kExitInput, "cannot read '" + sourceArg + "': " + tooLarge(width, height));
  }
  unsigned char* pixels = stbi_load_from_file(in, &width, &height, &channels, keep);
  std::fclose(in);
  if (!pixels) {
    return fail(kExitInput, "cannot read '" + sourceArg + "': " + stbi_failure_reason());
  }

  bool written = writeBmpAtomically(output, width, height, keep, pixels, &error);
  stbi_image_free(pixels);
  if (!written) return fail(kExitOutput, error);
  return 0;
}
