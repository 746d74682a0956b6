// A textured part published headless through the staged host from another folder than the
// model's: with the host's texture option the images enter the file once each and textured faces
// carry one (u, v) per corner; without it the whole part is tessellated at once and the faces
// only name their textures.
// tinygltf without its file system or image coders; it needs <fstream> all the same.
// clang-format off
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <fstream>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>
// clang-format on
#include <gtest/gtest.h>
#include <sodium.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_gltf_strict.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The crate's label lies flat on the lid's top (z = 430 mm): origin (-10, -10), 620 by 420 mm.
constexpr double kLabelOrigin[2] = {-10, -10};
constexpr double kLabelSize[2] = {620, 420};
constexpr double kMillimetresPerMetre = 1000;

// BLAKE2b of an image's RGBA pixels, as vexdump prints it.
std::string pixelDigest(const std::vector<unsigned char>& rgba) {
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, rgba.data(), rgba.size(), nullptr, 0);
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

struct SourceImage {
  int width = 0, height = 0;
  std::string digest;
};

SourceImage readSource(const fs::path& file) {
  SourceImage image;
  int channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &image.width, &image.height, &channels, 4);
  if (!pixels) {
    ADD_FAILURE() << "cannot read " << file;
    return image;
  }
  image.digest = pixelDigest(
      std::vector<unsigned char>(pixels, pixels + size_t(image.width) * size_t(image.height) * 4));
  stbi_image_free(pixels);
  return image;
}

// How often the log says a function was entered (its lines end with the function's name).
int entries(const std::string& log, const std::string& function) {
  int count = 0;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line))
    if (line.size() > function.size() &&
        line.compare(line.size() - function.size() - 1, std::string::npos, " " + function) == 0)
      ++count;
  return count;
}

class TexturedCrate : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(sodium_init(), 0);
    folder_ = e2e::folderForThisTest({});
    models_ = dir() / "models";
    fs::create_directories(models_);
    for (const char* name : {"crate.prt", "planks.png", "label.png"})
      fs::copy_file(vextest::sourceDir() / "examples" / name, models_ / name);
    temporary_ = dir() / "temporary";
    fs::create_directories(temporary_);
    fs::create_directories(dir() / "out");
  }
  const fs::path& dir() const { return folder_->dir(); }

  // Publishes the crate headless (with `options` before the headless arguments) into out/<name>;
  // the file written.
  fs::path publish(std::vector<std::string> options, const std::string& name) {
    options.insert(options.end(), {"+batchvdrw", "+input=models/crate.prt", "+output=out/" + name});
    run_ = folder_->run(options, {{"TMPDIR", temporary_.string()}});
    EXPECT_EQ(run_.exitCode, 0) << run_.err;
    return dir() / "out" / (name + ".vPRT");
  }

  json scene(const fs::path& file) const {
    return e2e::dumpedScene(file, dir() / (file.stem().string() + ".json"));
  }

  std::unique_ptr<e2e::HostFolder> folder_;
  fs::path models_, temporary_;
  e2e::HostRun run_;
};

TEST_F(TexturedCrate, ImagesEnterOnceAndTexturedFacesCarryACoordinatePerCorner) {
  fs::path file = publish({"--option", "texture=yes"}, "crate");
  ASSERT_TRUE(fs::exists(file));

  // Strict glTF, and no error or warning from the Khronos validator.
  const std::string bytes = vextest::readFile(file);
  tinygltf::Model model;
  std::string err, warn;
  ASSERT_TRUE(vextest::loadStrictly(bytes, &model, &err, &warn)) << err;
  EXPECT_EQ(warn, "");
  EXPECT_EQ(model.images.size(), 2u);
  auto report = vextest::validateGltf(file, dir() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0) << report->text;
  EXPECT_EQ(report->code, 0) << report->text;

  // Each image once, as its source holds it; converted once; nothing left in the temporary folder.
  json s = scene(file);
  std::map<std::string, json> textures;
  for (const json& t : s["textures"]) textures[t["name"]] = t;
  ASSERT_EQ(textures.size(), 2u);
  for (const char* name : {"planks", "label"}) {
    SourceImage source = readSource(models_ / (std::string(name) + ".png"));
    const json& image = textures[name]["image"];
    ASSERT_TRUE(image.is_object()) << name;
    EXPECT_EQ(image["width"], source.width) << name;
    EXPECT_EQ(image["height"], source.height) << name;
    EXPECT_EQ(image["rgbaBlake2b"], source.digest) << name;
  }
  EXPECT_EQ(entries(run_.log, "convertImageToBMP"), 2) << run_.log;
  EXPECT_TRUE(fs::is_empty(temporary_));

  // Textured faces: three vertices of their own per triangle, one (u, v) each; the label's is
  // where its flat placement puts it.
  int labelled = 0;
  for (const json& face : s["bodies"][0]["faces"]) {
    const std::string name = face["textureName"];
    if (name.empty()) continue;
    const auto& positions = face["positions"];
    const auto& uv = face["uv"];
    const auto& indices = face["indices"];
    size_t vertices = positions.size() / 3;
    EXPECT_EQ(indices.size(), vertices) << name;
    EXPECT_EQ(uv.size(), 2 * vertices) << name;
    std::vector<int> used(vertices, 0);
    for (const json& i : indices) ++used.at(i.get<size_t>());
    for (int u : used) EXPECT_EQ(u, 1) << name << ": a vertex shared between triangles";
    if (name != "label") continue;
    ++labelled;
    for (size_t v = 0; v < vertices; ++v) {
      for (int axis = 0; axis < 2; ++axis) {
        double millimetres = positions[3 * v + axis].get<double>() * kMillimetresPerMetre;
        EXPECT_NEAR(uv[2 * v + axis].get<double>(),
                    (millimetres - kLabelOrigin[axis]) / kLabelSize[axis], 1e-6);
      }
    }
  }
  EXPECT_EQ(labelled, 1);

  // Faces without a texture are the whole-part route's, bit for bit.
  json whole = scene(publish({}, "whole"));
  std::vector<json> bare, wholeBare;
  for (const json& face : s["bodies"][0]["faces"])
    if (face["textureName"] == "") bare.push_back(face);
  for (const json& face : whole["bodies"][0]["faces"])
    if (face["textureName"] == "") wholeBare.push_back(face);
  EXPECT_FALSE(bare.empty());
  EXPECT_EQ(bare, wholeBare);
}

TEST_F(TexturedCrate, WithoutTheTextureOptionFacesNameTexturesAndNoImageIsTaken) {
  fs::path file = publish({}, "crate");
  json s = scene(file);
  std::map<std::string, int> named;
  for (const json& face : s["bodies"][0]["faces"]) {
    const std::string name = face["textureName"];
    if (name.empty()) continue;
    ++named[name];
    // Shared vertices: the whole part at once.
    EXPECT_LT(face["positions"].size() / 3, face["indices"].size()) << name;
  }
  EXPECT_EQ(named, (std::map<std::string, int>{{"label", 1}, {"planks", 1}}));
  for (const json& t : s["textures"]) EXPECT_TRUE(t["image"].is_null()) << t.dump();
  EXPECT_EQ(entries(run_.log, "convertImageToBMP"), 0);
  EXPECT_TRUE(fs::is_empty(temporary_));
}

TEST_F(TexturedCrate, AnImageTooLargeToTakeIsNamedWithItsReasonAndTheFileStillWritten) {
  // The planks claim 50000 x 50000 pixels in their header.
  std::string png = vextest::readFile(models_ / "planks.png");
  const char size[8] = {0, 0, char(0xC3), 0x50, 0, 0, char(0xC3), 0x50};
  png.replace(16, 8, size, 8);
  vextest::writeFile(models_ / "planks.png", png);
  run_ = folder_->run(
      {"--option", "texture=yes", "+batchvdrw", "+input=models/crate.prt", "+output=out/crate"},
      {{"TMPDIR", temporary_.string()}});
  EXPECT_EQ(run_.exitCode, 0) << run_.err;
  EXPECT_NE(run_.err.find("the image is too large (50000 x 50000)"), std::string::npos) << run_.err;
  EXPECT_NE(run_.err.find("Vextra: The texture planks.png was left out"), std::string::npos)
      << run_.err;
  json s = scene(dir() / "out" / "crate.vPRT");
  std::map<std::string, bool> imaged;
  for (const json& t : s["textures"]) imaged[t["name"]] = t["image"].is_object();
  EXPECT_EQ(imaged, (std::map<std::string, bool>{{"label", true}}));
  EXPECT_TRUE(fs::is_empty(temporary_));
}

}  // namespace
