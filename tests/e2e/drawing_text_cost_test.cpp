// A drawing's texts cost in proportion to what they write: the viewer file and the host's peak
// memory grow by a bounded number of bytes a character, not by an edge a stroke, whether the
// characters come as one long note or as many short ones.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "DrawingEdges.h"
#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A character of the stroke font draws about nine points; each costs its position (12 bytes)
// and two indices (4 or 8 bytes) in the file.
constexpr std::uintmax_t kFileBytesPerCharacter = 250;
// The host's DXF text, the sheet library's reading of it and the scene's points, with room
// for the allocator's rounding.
constexpr long kMemoryBytesPerCharacter = 2048;

struct TextCase {
  const char* name;
  int notes;
  int characters;  // of each note
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

// A sheet of `notes` texts of `characters` each.
std::string drawingOf(int notes, int characters) {
  const std::string pattern = "NOTE 1234 abcd ";
  std::string text;
  while (int(text.size()) < characters) text += pattern;
  text.resize(size_t(characters));
  json items = json::array();
  for (int i = 0; i < notes; ++i)
    items.push_back({{"text", {{"at", {20, 280 - i % 250}}, {"height", 3.5}, {"text", text}}}});
  json drawing = {{"type", "drawing"},
                  {"models", {"plate.prt"}},
                  {"sheets", {{{"size", {420, 297}}, {"unit", "mm"}, {"items", items}}}}};
  return drawing.dump();
}

// The peak resident memory of the largest child waited for so far, in bytes.
long childrenPeak() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss * 1024L;
}

class TextCost : public testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt"});
    fs::create_directories(dir() / "out");
  }
  const fs::path& dir() const { return folder_->dir(); }

  // Publishes a drawing of the texts; the size of the file it wrote.
  std::uintmax_t publish(const std::string& name, int notes, int characters) {
    vextest::writeFile(dir() / (name + ".drw"), drawingOf(notes, characters));
    e2e::HostRun run =
        folder_->run({"+batchvdrw", "+input=" + name + ".drw", "+output=out/" + name});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::error_code ec;
    return fs::file_size(dir() / "out" / (name + ".vDRW"), ec);
  }

  std::unique_ptr<e2e::HostFolder> folder_;
};

TEST_P(TextCost, GrowsByAFewBytesPerStrokePoint) {
  const TextCase& c = GetParam();
  const std::uintmax_t small = publish("small", 1, 10);
  [[maybe_unused]] const long smallPeak = childrenPeak();
  const std::uintmax_t large = publish("large", c.notes, c.characters);
  [[maybe_unused]] const long largePeak = childrenPeak();
  const long characters = long(c.notes) * c.characters;
  ASSERT_GT(small, 0u);
  EXPECT_LT(large - small, kFileBytesPerCharacter * std::uintmax_t(characters))
      << large << " bytes";
#ifndef __SANITIZE_ADDRESS__  // the sanitizers' shadow memory is no measure of ours
  EXPECT_LT(largePeak - smallPeak, kMemoryBytesPerCharacter * characters)
      << largePeak << " bytes at the peak, " << smallPeak << " for a note of 10";
#endif

  // The strokes of the sheet's texts come as one edge, and the file stays valid glTF.
  const fs::path file = dir() / "out/large.vDRW";
  const json scene = e2e::dumpedScene(file, dir() / "dump.json");
  ASSERT_FALSE(scene.is_null());
  EXPECT_EQ(e2e::sheetEdges(scene, scene["drawing"]["sheets"][0]).size(), 1u);
  auto report = vextest::validateGltf(file, dir() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0) << report->text;
  EXPECT_EQ(report->json["issues"]["numWarnings"], 0) << report->text;
}

INSTANTIATE_TEST_SUITE_P(Drawings, TextCost,
                         testing::Values(TextCase{"OneLongNote", 1, 10000},
                                         TextCase{"ManyShortNotes", 1000, 10}),
                         [](const testing::TestParamInfo<TextCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
