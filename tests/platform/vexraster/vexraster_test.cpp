// The image converter program, spawned as the plug-in spawns it: each input format becomes a BMP
// with the same pixels; bad inputs and outputs give a message and an exit code and leave no file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "vex_test_support.h"

// Declared so the spawned converter gets the test's own environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The exit code, or 128 plus the signal number if the converter was killed.
struct Outcome {
  int exitCode;
  std::string error;  // what the program wrote to standard error
};

// Spawns the staged converter with the argument vector, standard output closed and standard
// error caught in a file, as the plug-in starts it (no window, no output handle).
Outcome runConverter(const std::vector<std::string>& args) {
  fs::path stage = vextest::stageDir();
  // An empty stage directory falls back to VEXRASTER_STAGE, fixed at build time.
  if (stage.empty()) stage = VEXRASTER_STAGE;
  fs::path program = stage / "vexraster.exe";
  // EXPECT rather than ASSERT, because this function returns a value. If the program is missing,
  // the spawn below then reports the failure.
  EXPECT_TRUE(fs::exists(program)) << program;
  fs::path errorFile = vextest::processDir() / "stderr.txt";
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  // posix_spawn takes non-const char pointers, so the arguments are copied into strings that stay
  // alive and writable until the spawn returns.
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output is closed in the child, and standard error is truncated into errorFile on each
  // run, so a test reads only its own run's messages.
  posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, name.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    ADD_FAILURE() << "cannot spawn " << name << ": " << std::strerror(rc);
    // On a failed spawn the exit code -1 matches no expected code, so the caller's checks fail as
    // well.
    return {-1, {}};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A normal exit gives its status. Death by a signal maps to 128 plus the signal, like a shell
  // does, which can never equal the codes 0 to 3 the tests expect.
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return {code, vextest::readFile(errorFile)};
}

// The converter's arguments that turn `in` into the BMP file `out`.
std::vector<std::string> toBmp(const fs::path& in, const fs::path& out) {
  return {in.string(), "-O", "BMP", out.string()};
}

using vextest::windowsForm;

// A 5 x 3 image (odd width, so BMP rows need padding) with a distinct colour per pixel.
std::vector<unsigned char> fixturePixels(int channels) {
  std::vector<unsigned char> pixels;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Red rises 40 per column, green 90 per row, blue mixes both modulo 256, and alpha falls
      // from 255. For example, x = 1, y = 2 gives 50, 200, (37 + 142) % 256 = 179 and 255 - 45 - 2
      // = 208.
      unsigned char rgba[4] = {static_cast<unsigned char>(40 * x + 10),
                               static_cast<unsigned char>(90 * y + 20),
                               static_cast<unsigned char>((x * 37 + y * 71) % 256),
                               static_cast<unsigned char>(255 - 45 * x - y)};
      // Only the first channels values are kept, so 3 gives RGB and 4 gives RGBA.
      pixels.insert(pixels.end(), rgba, rgba + channels);
    }
  }
  return pixels;
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

// stbi_load converts to the requested channel count. On failure the result has zero size and no
// pixels, so the comparisons fail instead of reading freed or null data.
Decoded decode(const fs::path& path, int channels) {
  Decoded d;
  int comp = 0;
  unsigned char* data = stbi_load(path.c_str(), &d.width, &d.height, &comp, channels);
  if (!data) return d;
  // The pixel count is width times height times the requested channels, not comp, which holds the
  // file's own channel count.
  d.pixels.assign(data, data + d.width * d.height * channels);
  stbi_image_free(data);
  return d;
}

// In a BMP, the bits per pixel is a little-endian 16-bit field at bytes 28 and 29. A file shorter
// than 30 bytes, or without the "BM" signature, gives -1.
int bmpBitsPerPixel(const std::string& bytes) {
  if (bytes.size() < 30 || bytes.compare(0, 2, "BM") != 0) return -1;
  return static_cast<unsigned char>(bytes[28]) | static_cast<unsigned char>(bytes[29]) << 8;
}

using Writer = std::function<int(const char*, int, const unsigned char*)>;

// bmpBits is 24 for the RGB sources and 32 for the sources with alpha, so an alpha channel must
// survive the conversion.
struct FormatCase {
  const char* name;
  const char* file;
  int channels;  // of the fixture and of the BMP compared
  bool lossless;
  int bmpBits;
  Writer write;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << c.file;
}

class ConvertFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(ConvertFormatTest, BmpHoldsTheSourcePixels) {
  const FormatCase& c = GetParam();
  fs::path dir = vextest::makeDir(std::string("format-") + c.name);
  fs::path source = dir / c.file;
  std::vector<unsigned char> original = fixturePixels(c.channels);
  // stb's writers return 0 on failure, so a non-zero result means the source file exists.
  ASSERT_TRUE(c.write(source.c_str(), c.channels, original.data()));
  fs::path output = dir / "out.bmp";

  Outcome run = runConverter(toBmp(source, output));
  ASSERT_EQ(run.exitCode, 0) << run.error;

  EXPECT_EQ(bmpBitsPerPixel(vextest::readFile(output)), c.bmpBits);
  Decoded got = decode(output, c.channels);
  // The BMP is judged against the source as stb decodes it, so JPEG's lossy pixels compare with
  // themselves. Only lossless formats are also compared with the original array.
  Decoded want = decode(source, c.channels);
  ASSERT_EQ(got.width, 5);
  ASSERT_EQ(got.height, 3);
  EXPECT_EQ(got.pixels, want.pixels);
  if (c.lossless) {
    EXPECT_EQ(got.pixels, original);
  }
  // Nothing but the source and the BMP in the folder: no temporary file left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// PNG rows are 5 * n bytes apart with no padding. JPEG is written at quality 95, and the other
// writers take no stride.
INSTANTIATE_TEST_SUITE_P(
    Formats, ConvertFormatTest,
    testing::Values(FormatCase{"Png", "wood.png", 3, true, 24,
                               [](const char* f, int n, const unsigned char* p) {
                                 return stbi_write_png(f, 5, 3, n, p, 5 * n);
                               }},
                    FormatCase{"PngAlpha", "glass.png", 4, true, 32,
                               [](const char* f, int n, const unsigned char* p) {
                                 return stbi_write_png(f, 5, 3, n, p, 5 * n);
                               }},
                    FormatCase{"Jpeg", "stone.jpg", 3, false, 24,
                               [](const char* f, int n, const unsigned char* p) {
                                 return stbi_write_jpg(f, 5, 3, n, p, 95);
                               }},
                    FormatCase{"Bmp", "brick.bmp", 3, true, 24,
                               [](const char* f, int n, const unsigned char* p) {
                                 return stbi_write_bmp(f, 5, 3, n, p);
                               }},
                    FormatCase{"Tga", "metal.tga", 3, true, 24,
                               [](const char* f, int n, const unsigned char* p) {
                                 return stbi_write_tga(f, 5, 3, n, p);
                               }},
                    FormatCase{"TgaAlpha", "leaf.tga", 4, true, 32,
                               [](const char* f, int n, const unsigned char* p) {
                                 return stbi_write_tga(f, 5, 3, n, p);
                               }}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// Rebuilds the argument split the plug-in's command line produces: the quoted source stays whole,
// while the unquoted output path breaks at its blanks.
TEST(ConvertTest, WindowsPathsAndOutputSplitAtBlanksAsThePlugInPassesThem) {
  fs::path dir = vextest::makeDir("windows");
  fs::create_directories(dir / "Temp Folder");
  fs::path source = dir / "Wood.PNG";
  std::vector<unsigned char> original = fixturePixels(3);
  ASSERT_TRUE(stbi_write_png(source.c_str(), 5, 3, 3, original.data(), 15));
  fs::path output = dir / "Temp Folder" / "tex 1.bmp";

  // "<exe> \"<src>\"  -O BMP <bmp>": the unquoted BMP path splits at its blanks.
  std::string windowsSource = windowsForm(dir / "wood.png");  // found case-insensitively
  std::string windowsOutput = windowsForm(output);
  std::vector<std::string> args = {windowsSource, "-O", "BMP"};
  size_t start = 0;
  // Each blank ends one piece, so "Temp Folder" and "tex 1.bmp" give three pieces. Added to the
  // three leading arguments that makes 6, which the assertion checks, and which holds only if the
  // test folder's own path has no blanks.
  for (size_t blank; (blank = windowsOutput.find(' ', start)) != std::string::npos;
       start = blank + 1) {
    args.push_back(windowsOutput.substr(start, blank - start));
  }
  args.push_back(windowsOutput.substr(start));
  ASSERT_EQ(args.size(), 6u);

  Outcome run = runConverter(args);
  ASSERT_EQ(run.exitCode, 0) << run.error;
  // The converter must rejoin the pieces into one output path, so the BMP appears under the folder
  // whose name has a blank.
  EXPECT_EQ(decode(output, 3).pixels, original);
}

// A failure row: the name, the setup that builds the inputs, the expected exit code, and a piece
// of the expected message.
struct FailureCase {
  const char* name;
  // Given the test folder, makes the inputs and returns the arguments.
  std::function<std::vector<std::string>(const fs::path&)> prepare;
  int exitCode;
  const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class ConvertFailureTest : public testing::TestWithParam<FailureCase> {};

// The entries are counted before and after the run, so a failure must leave neither out.bmp nor
// any other new file behind.
TEST_P(ConvertFailureTest, FailsWithMessageAndLeavesNoOutput) {
  const FailureCase& c = GetParam();
  fs::path dir = vextest::makeDir(std::string("fail-") + c.name);
  std::vector<std::string> args = c.prepare(dir);
  auto before = std::distance(fs::directory_iterator(dir), fs::directory_iterator());

  Outcome run = runConverter(args);
  EXPECT_EQ(run.exitCode, c.exitCode);
  EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
  EXPECT_FALSE(fs::exists(dir / "out.bmp"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), before);
}

// Writes the 5 x 3 RGB fixture as in.png in the folder and returns its path.
std::string writePng(const fs::path& dir) {
  std::vector<unsigned char> pixels = fixturePixels(3);
  stbi_write_png((dir / "in.png").c_str(), 5, 3, 3, pixels.data(), 15);
  return (dir / "in.png").string();
}

// Exit code 2 is for unreadable or oversized input, 3 for an output that cannot be created or
// written, and 1 for arguments without the "-O BMP" switch.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConvertFailureTest,
    testing::Values(
        FailureCase{"MissingInput",
                    [](const fs::path& d) {
                      return toBmp(d / "none.png", d / "out.bmp");
                    },
                    2, "cannot read"},
        FailureCase{"NotAnImage",
                    [](const fs::path& d) {
                      vextest::writeFile(d / "text.png", "this is no image at all");
                      return toBmp(d / "text.png", d / "out.bmp");
                    },
                    2, "cannot read"},
        FailureCase{"TruncatedPng",
                    [](const fs::path& d) {
                      // The whole PNG is read back, in.png is removed so that only the cut copy is
                      // new, and the first half is kept.
                      std::string png = vextest::readFile(writePng(d));
                      fs::remove(d / "in.png");
                      vextest::writeFile(d / "cut.png", png.substr(0, png.size() / 2));
                      return toBmp(d / "cut.png", d / "out.bmp");
                    },
                    2, "cannot read"},
        FailureCase{"TooManyPixels",
                    [](const fs::path& d) {
                      // The header claims 17000 x 17000; the size is refused before decoding.
                      std::string png = vextest::readFile(writePng(d));
                      fs::remove(d / "in.png");
                      const char size[8] = {0, 0, 0x42, 0x68, 0, 0, 0x42, 0x68};
                      // In a PNG, bytes 16 to 23 hold the IHDR chunk's width and height as 4-byte
                      // big-endian numbers. Only those eight bytes are replaced.
                      png.replace(16, 8, size, 8);
                      vextest::writeFile(d / "huge.png", png);
                      return toBmp(d / "huge.png", d / "out.bmp");
                    },
                    2, "too large"},
        FailureCase{"PixelsBeyondWhatTheDecoderTells",
                    [](const fs::path& d) {
                      // 50000 x 50000: more bytes than the decoder tells the format of.
                      std::string png = vextest::readFile(writePng(d));
                      fs::remove(d / "in.png");
                      const char size[8] = {0, 0, char(0xC3), 0x50, 0, 0, char(0xC3), 0x50};
                      // The same eight header bytes are replaced, and the message must quote the
                      // claimed size.
                      png.replace(16, 8, size, 8);
                      vextest::writeFile(d / "huge.png", png);
                      return toBmp(d / "huge.png", d / "out.bmp");
                    },
                    2, "the image is too large (50000 x 50000)"},
        FailureCase{"InputIsFolder",
                    [](const fs::path& d) {
                      // A folder with an image name must be read as a failure, not treated as an
                      // empty file.
                      fs::create_directories(d / "folder.png");
                      return toBmp(d / "folder.png", d / "out.bmp");
                    },
                    2, "cannot read"},
        FailureCase{"OutputFolderMissing",
                    [](const fs::path& d) {
                      // Writing into a folder that does not exist fails at creation and gives exit
                      // code 3.
                      return toBmp(writePng(d), d / "no" / "out.bmp");
                    },
                    3, "cannot create a file"},
        FailureCase{
            "OutputIsFolder",
            [](const fs::path& d) {
              fs::create_directories(d / "taken.bmp");
              return toBmp(writePng(d), d / "taken.bmp");
            },
            3, "cannot write"},
        FailureCase{"NoFormatSwitch",
                    [](const fs::path& d) {
                      // Without "-O", the two paths alone are a usage error.
                      return std::vector<std::string>{writePng(d), (d / "out.bmp").string()};
                    },
                    1, "usage"},
        FailureCase{
            "OtherFormat",
            [](const fs::path& d) {
              return std::vector<std::string>{writePng(d), "-O", "PNG", (d / "out.bmp").string()};
            },
            1, "usage"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A failed run leaves an existing out.bmp as "old". A successful run replaces it with the decoded
// fixture pixels.
TEST(ConvertTest, FailedConversionKeepsAnExistingOutputAndSuccessReplacesIt) {
  fs::path dir = vextest::makeDir("replace");
  vextest::writeFile(dir / "out.bmp", "old");
  vextest::writeFile(dir / "bad.png", "no image");
  Outcome bad = runConverter(toBmp(dir / "bad.png", dir / "out.bmp"));
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(vextest::readFile(dir / "out.bmp"), "old");

  std::string source = writePng(dir);
  Outcome good = runConverter(toBmp(source, dir / "out.bmp"));
  ASSERT_EQ(good.exitCode, 0) << good.error;
  EXPECT_EQ(decode(dir / "out.bmp", 3).pixels, fixturePixels(3));
}

}  // namespace
