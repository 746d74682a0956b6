// Window images: the rasteriser keeps the nearest surface and fits the model into the image,
// and ProRasterFileWrite writes the window's model as a BMP of the asked size, refusing what it
// cannot draw.
#include <ProMdl.h>
#include <ProRaster.h>
#include <ProSimprep.h>
#include <ProSolidDisplay.h>
#include <ProWindows.h>
#include <gtest/gtest.h>
#include <host/Session.h>
#include <vex_control.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Raster.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using vexhost::RasterTriangle;

// Each corner shares depth z, so the triangle is flat and faces +z, matching the normal. Its
// corners (-size,-size), (size,-size) and (0,size) span 2*size in both x and y, so one size value
// sets the whole extent.
RasterTriangle triangle(double z, std::uint8_t grey, double size) {
  RasterTriangle t;
  t.corners = {{{-size, -size, z}, {size, -size, z}, {0, size, z}}};
  t.normal = {0, 0, 1};
  t.colour = {grey, grey, grey};
  return t;
}

// Pixels are stored row by row at 3 bytes each. For example, (20,15) in a 40-wide image starts at
// byte (15*40+20)*3 = 1860. Widening y to size_t before multiplying keeps the product in size_t.
std::array<std::uint8_t, 3> pixel(const vexhost::RasterImage& image, int x, int y) {
  const std::uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
  return {p[0], p[1], p[2]};
}

// The same two triangles are drawn in both orders: z=5 with grey 200 and z=-5 with grey 50. The
// centre pixel must come from the z=5 triangle whichever is drawn last.
TEST(Rasteriser, NearerSurfaceWinsWhateverTheOrder) {
  std::vector<RasterTriangle> far_then_near{triangle(-5, 50, 1), triangle(5, 200, 1)};
  std::vector<RasterTriangle> near_then_far{triangle(5, 200, 1), triangle(-5, 50, 1)};
  for (const auto& list : {far_then_near, near_then_far}) {
    vexhost::RasterImage image = vexhost::rasterise(list, 40, 30, {0, 0, 255});
    // The colour is shaded, so the test only checks that it is brighter than 100, not that it
    // equals 200.
    EXPECT_GT(pixel(image, 20, 15)[0], 100);  // the near grey 200 lit, not the far 50
    // The image corner lies outside both triangles, so it keeps the background passed as the last
    // argument to rasterise.
    EXPECT_EQ(pixel(image, 0, 0), (std::array<std::uint8_t, 3>{0, 0, 255}));
  }
}

// The sizes span seven orders of magnitude. rasterise scales each model to the image, so the same
// pixels should be covered at every size.
TEST(Rasteriser, FitsTheModelWhateverItsSize) {
  for (double size : {0.001, 1.0, 5000.0}) {
    vexhost::RasterImage image = vexhost::rasterise({triangle(0, 255, size)}, 100, 100, {0, 0, 0});
    // The triangle spans the image's height less the margin, centred.
    EXPECT_NE(pixel(image, 50, 50)[0], 0) << size;
    // With 100 rows, row 8 must be covered and row 2 must not. Whatever the size, the top of the
    // fitted triangle must fall between them.
    EXPECT_NE(pixel(image, 50, 8)[0], 0) << size;
    EXPECT_EQ(pixel(image, 50, 2)[0], 0) << size;
  }
}

// Before each test, SetUp resets the singleton session and clears injected failures, so no window,
// model or failure carries over. Each test also gets a directory named after it. TearDown resets
// the session again.
class RasterFile : public testing::Test {
 protected:
  void SetUp() override {
    vexhost::Session::instance().reset();
    vexctl::clearInjections();
    dir = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { vexhost::Session::instance().reset(); }
  // It uses EXPECT rather than ASSERT because gtest ASSERT macros only work in functions that
  // return void. A failed load still returns whatever handle ProMdlLoad left.
  ProMdl showPlate() {
    // The host path is prefixed with "Z:", the same form that out() produces for output files.
    std::wstring path = L"Z:" + (fs::path(VEX_EXAMPLES_DIR) / "plate.prt").wstring();
    ProMdl model = nullptr;
    EXPECT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProSolidDisplay(static_cast<ProSolid>(model)), PRO_TK_NO_ERROR);
    return model;
  }
  std::wstring out(const std::string& name) { return L"Z:" + (dir / name).wstring(); }
  fs::path dir;
};

// BMP header fields: width at 18, height at 22 (both little-endian int32), bits at 28.
int32_t headerInt(const std::string& bytes, size_t at) {
  // memcpy copies the four bytes, so reading from an unaligned offset does not need a pointer
  // cast. The value is read in the host's byte order.
  int32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

TEST_F(RasterFile, WritesTheWindowsModelAtTheAskedSize) {
  showPlate();
  int window = 0;
  ASSERT_EQ(ProWindowCurrentGet(&window), PRO_TK_NO_ERROR);
  // Sizes 8.0 and 6.0 at 100 give 800 by 600 pixels, which the header checks below expect.
  ASSERT_EQ(ProRasterFileWrite(window, PRORASTERDEPTH_24, 8.0, 6.0, 100, PRORASTERTYPE_BMP,
                               out("plate.bmp").c_str()),
            PRO_TK_NO_ERROR);
  std::string bytes = vextest::readFile(dir / "plate.bmp");
  // A BMP's file header and info header take 54 bytes together, so pixel data starts after offset
  // 54.
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(headerInt(bytes, 18), 800);
  // BMP stores a negative height for rows written top-down, so only the magnitude is compared.
  EXPECT_EQ(std::abs(headerInt(bytes, 22)), 600);
  EXPECT_EQ(bytes[28], 24);

  // An empty window gives the background alone: the plate's image differs from it.
  int empty = 0;
  // The window is created for a name that no model in the session has, so it shows nothing.
  ASSERT_EQ(ProObjectwindowCreate(L"nothing", PRO_MDL_PART, &empty), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProRasterFileWrite(empty, PRORASTERDEPTH_24, 8.0, 6.0, 100, PRORASTERTYPE_BMP,
                               out("empty.bmp").c_str()),
            PRO_TK_NO_ERROR);
  std::string background = vextest::readFile(dir / "empty.bmp");
  // Both images share the same dimensions and depth, so equal sizes are required before their
  // bytes can be compared.
  ASSERT_EQ(background.size(), bytes.size());
  EXPECT_NE(background, bytes);
  // Each 3-byte pixel from offset 54 on is compared with the first pixel. A row of 800 pixels is
  // 2400 bytes, a multiple of 4, so there is no row padding to break the 3-byte steps.
  bool uniform = true;
  for (size_t at = 54; at + 3 <= background.size(); at += 3)
    uniform = uniform && background.compare(at, 3, background, 54, 3) == 0;
  EXPECT_TRUE(uniform);
  // The plate image is copied beside the process directory's parent as last-plate.bmp, overwriting
  // any earlier copy.
  std::filesystem::copy_file(dir / "plate.bmp",
                             fs::path(vextest::processDir()).parent_path() / "last-plate.bmp",
                             fs::copy_options::overwrite_existing);
}

// An assembly's window shows its components: a representation that excludes some draws less.
TEST_F(RasterFile, AssemblyWindowShowsItsComponents) {
  // Copying the parts and assemblies into the test directory lets mount.asm load from a directory
  // that also holds every file listed here.
  for (const char* name : {"plate.prt", "shaft.prt", "flange.prt", "bracket.prt", "datums.prt",
                           "bracket_pair.asm", "mount.asm"})
    fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / name, dir / name);
  std::wstring path = L"Z:" + (dir / "mount.asm").wstring();
  ProMdl model = nullptr;
  ASSERT_EQ(ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSolidDisplay(static_cast<ProSolid>(model)), PRO_TK_NO_ERROR);
  int window = 0;
  ASSERT_EQ(ProWindowCurrentGet(&window), PRO_TK_NO_ERROR);
  // Each image is 4.0 by 3.0 at 50, which is 200 by 150 pixels. A 600-byte row needs no padding.
  // It counts the pixels that differ from the first pixel, which is taken as background.
  auto image = [&](const char* name) {
    EXPECT_EQ(ProRasterFileWrite(window, PRORASTERDEPTH_24, 4.0, 3.0, 50, PRORASTERTYPE_BMP,
                                 out(name).c_str()),
              PRO_TK_NO_ERROR);
    std::string bytes = vextest::readFile(dir / name);
    int drawn = 0;
    for (size_t at = 54; at + 3 <= bytes.size(); at += 3) drawn += bytes.compare(at, 3, bytes, 54, 3) != 0;
    return drawn;
  };
  int whole = image("whole.bmp");
  EXPECT_GT(whole, 0);
  ProSimprep rep;
  // Once the representation is activated, the same window is drawn again. A different count of
  // non-background pixels shows that the representation changed what is drawn.
  ASSERT_EQ(ProSimprepInit(L"BASE_ONLY", 0, static_cast<ProSolid>(model), &rep), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSimprepActivate(static_cast<ProSolid>(model), &rep), PRO_TK_NO_ERROR);
  int base = image("base.bmp");
  EXPECT_GT(base, 0);
  EXPECT_NE(base, whole);
}

// Each field is one argument to ProRasterFileWrite, and the height is fixed at 6.0. An empty file
// gives an empty path.
struct BadCall {
  const char* name;
  int window;  // 0: the plate's window
  int depth;
  double width;
  int dpi;
  int type;
  const char* file;
};

// Inheriting RasterFile gives each refusal case a fresh session and its own empty directory.
class RasterRefusal : public RasterFile, public testing::WithParamInterface<BadCall> {};

TEST_P(RasterRefusal, IsBadInputsAndWritesNothing) {
  showPlate();
  int window = 0;
  // The outcome is not checked. If no window is current, window stays 0.
  ProWindowCurrentGet(&window);
  const BadCall& c = GetParam();
  // An empty file name becomes an empty wide string rather than a path to the test directory.
  std::wstring path = c.file[0] ? out(c.file) : L"";
  EXPECT_EQ(ProRasterFileWrite(c.window ? c.window : window, c.depth, c.width, 6.0, c.dpi, c.type,
                               path.c_str()),
            PRO_TK_BAD_INPUTS);
  // An empty directory shows that a refused call left no file behind, not even a partial one.
  EXPECT_TRUE(fs::is_empty(dir));
}

// Each case starts from window 0, depth 2, width 8.0, dpi 100, type 0 and "a.bmp" and changes one
// field. TooManyPixels asks for 80.0 by 6.0 at 100, which is 8000 by 600 pixels, and NoSize gives
// a width of 0 pixels.
INSTANTIATE_TEST_SUITE_P(Calls, RasterRefusal,
                         testing::Values(BadCall{"WindowNotOpen", 999, 2, 8.0, 100, 0, "a.bmp"},
                                         BadCall{"OtherType", 0, 2, 8.0, 100, 1, "a.bmp"},
                                         BadCall{"OtherDepth", 0, 7, 8.0, 100, 0, "a.bmp"},
                                         BadCall{"TooManyPixels", 0, 2, 80.0, 100, 0, "a.bmp"},
                                         BadCall{"NoSize", 0, 2, 0.0, 100, 0, "a.bmp"},
                                         BadCall{"EmptyPath", 0, 2, 8.0, 100, 0, ""}),
                         [](const testing::TestParamInfo<BadCall>& info) {
                           // gtest requires parameter names to be unique and made of letters,
                           // digits and underscores, which each case's name is.
                           return std::string(info.param.name);
                         });

}  // namespace
