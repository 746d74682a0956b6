// A family table of many instances published headless with +Config: one configuration per
// instance, each preview in the file as the PNG its pixels make, and the host's peak memory
// growing with the file written rather than with the instances it went through.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HostRun.h"
#include "file/GlbContainer.h"
#include "file/ImageCodec.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string instanceName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "PLATE_%03d", i);
  return name;
}

// The plate example with `count` instances, each a little thicker than the one before, so that
// no two share their geometry or their picture.
fs::path writeTable(const fs::path& dir, int count) {
  json model = json::parse(vextest::readFile(dir / "plate.prt"));
  model.erase("simplified_reps");
  json instances = json::array();
  for (int i = 0; i < count; ++i) {
    const double thickness = 10 + 0.1 * i;
    instances.push_back(
        {{"name", instanceName(i)},
         {"features",
          {{"5", {{"add", {{"box", {{"corner", {0, 0, 0}}, {"size", {100, 60, thickness}}}}}}}},
           {"11", {{"hole", {{"point", {50, 8, thickness}}, {"depth", 5}}}}}}}});
  }
  model["family_table"] = {{"instances", instances}};
  const fs::path path = dir / ("table" + std::to_string(count) + ".prt");
  vextest::writeFile(path, model.dump());
  return path;
}

struct Published {
  long peakKilobytes = 0;
  std::uintmax_t fileBytes = 0;
};

// Publishes a table of `count` instances and checks the file: "Default" and every instance in
// order, nothing left out, and every image exactly the PNG encoding of its own pixels.
Published publishTable(const e2e::HostFolder& folder, int count) {
  const fs::path model = writeTable(folder.dir(), count);
  const fs::path output = folder.dir() / ("table" + std::to_string(count));
  e2e::HostRun run = folder.run(
      {"+batchvdrw", "+input=" + model.string(), "+output=" + output.string(), "+Config"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(e2e::linesStartingWith(run.err, "Vextra: ").empty()) << run.err;
  const fs::path file = output.string() + ".vPRT";
  json scene = e2e::dumpedScene(file, folder.dir() / ("dump" + std::to_string(count) + ".json"));
  std::vector<std::string> expected{"Default [ Master Rep ]"};
  for (int i = 0; i < count; ++i) expected.push_back(instanceName(i) + " [ Master Rep ]");
  std::vector<std::string> names;
  for (const json& c : scene["configurations"]) {
    names.push_back(c["name"]);
    EXPECT_FALSE(c["preview"].is_null()) << c["name"];
  }
  EXPECT_EQ(names, expected);

  std::string text, bin, error;
  EXPECT_TRUE(vexcore::file::unpackGlb(vextest::readFile(file), &text, &bin, &error)) << error;
  const json gltf = json::parse(text);
  EXPECT_EQ(gltf["images"].size(), std::size_t(count) + 1);
  for (const json& image : gltf["images"]) {
    const json& view = gltf["bufferViews"][image["bufferView"].get<std::size_t>()];
    const std::string png =
        bin.substr(view.value("byteOffset", std::size_t(0)), view["byteLength"].get<std::size_t>());
    vexcore::model::Image pixels;
    EXPECT_TRUE(vexcore::file::decodeImage(reinterpret_cast<const unsigned char*>(png.data()),
                                           png.size(), &pixels));
    EXPECT_EQ(vexcore::file::encodePng(pixels), png) << "image " << image["bufferView"];
  }
  return {run.peakKilobytes, fs::file_size(file)};
}

TEST(FamilyTableSize, PeakMemoryGrowsWithTheFileNotWithTheInstances) {
  auto folder = e2e::folderForThisTest({"plate.prt"});
  const Published small = publishTable(*folder, 4);
  const Published large = publishTable(*folder, 34);
  ASSERT_GT(large.fileBytes, small.fileBytes);
#ifdef __SANITIZE_ADDRESS__
  // Freed memory waits in the sanitizer's quarantine: the peak says little of what is held.
  GTEST_SKIP() << "the sanitizer's quarantine hides what the publish holds";
#endif
  // A raw picture (1.9 MB) or the host's model of each instance held to the end would cost
  // many times what the instance adds to the file.
  const double grownBytes = double(large.peakKilobytes - small.peakKilobytes) * 1024;
  const double fileGrowth = double(large.fileBytes - small.fileBytes);
  EXPECT_LT(grownBytes, 4 * fileGrowth + 2e6)
      << "peak " << small.peakKilobytes << " KB for 4 instances, " << large.peakKilobytes
      << " KB for 34; file " << small.fileBytes << " and " << large.fileBytes << " bytes";
}

}  // namespace
