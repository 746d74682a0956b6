// The written file as others see it: tinygltf loads it strictly, the Khronos glTF validator finds
// no error and no warning, and vexdump prints everything it holds as JSON.
#include <gtest/gtest.h>

#include <set>

#include "file/TinyGltf.h"
#include "file/ViewerFile.h"
#include "file_scene_fixture.h"
#include "vex_gltf_strict.h"
#include "vex_test_support.h"

namespace {

using namespace filetest;
using Json = nlohmann::ordered_json;

// Writes the fixture's full scene under a directory made from the given name and returns its path;
// the password defaults to empty, and the path is returned even when the write fails, so later
// steps then see that failure too.
std::filesystem::path writeFull(const std::string& name, const std::string& password = "") {
  const auto path = vextest::makeDir(name) / "bracket.vASM";
  std::string error;
  EXPECT_TRUE(vexcore::file::writeViewerFile(fullScene(), path.string(), password, &error))
      << error;
  return path;
}

TEST(ViewerFileValidity, TinygltfLoadsEveryObjectKindStrictly) {
  const std::string bytes = vextest::readFile(writeFull("strict"));
  tinygltf::Model model;
  std::string err, warn;
  // Both message strings must stay empty, so even warnings from the strict load fail the test.
  ASSERT_TRUE(vextest::loadStrictly(bytes, &model, &err, &warn)) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(warn, "");
  // Every glTF form the mapping uses is there.
  EXPECT_FALSE(model.scenes.empty());
  EXPECT_FALSE(model.animations.empty());
  EXPECT_FALSE(model.textures.empty());
  EXPECT_FALSE(model.images.empty());
  // Gathers the mode of every primitive in every mesh, so that each of the five modes listed below
  // must show up in at least one primitive of the full scene.
  std::set<int> modes;
  for (const auto& mesh : model.meshes) {
    for (const auto& p : mesh.primitives) modes.insert(p.mode);
  }
  for (int mode : {TINYGLTF_MODE_POINTS, TINYGLTF_MODE_LINE, TINYGLTF_MODE_LINE_LOOP,
                   TINYGLTF_MODE_LINE_STRIP, TINYGLTF_MODE_TRIANGLES}) {
    EXPECT_TRUE(modes.count(mode)) << "no primitive of mode " << mode;
  }
}

TEST(ViewerFileValidity, KhronosValidatorFindsNoErrorOrWarning) {
  expectValidGltf(writeFull("validator"));
}

std::filesystem::path vexdump() { return vextest::stageDir() / "vexdump"; }

TEST(ViewerFileValidity, VexdumpPrintsEverythingTheFileHolds) {
  const auto path = writeFull("vexdump");
  // Stops here when the program is not staged, rather than reading a dump that was never written.
  ASSERT_TRUE(std::filesystem::exists(vexdump())) << "vexdump is not staged";
  const auto out = path.parent_path() / "dump.json", err = path.parent_path() / "dump.err";
  // The program's output goes to dump.json and its errors to dump.err; exit code 0 is required,
  // and the error text is shown when it is not.
  ASSERT_EQ(runProgram({vexdump().string(), path.string()}, out, err), 0)
      << vextest::readFile(err);
  const Json dump = Json::parse(vextest::readFile(out));
  EXPECT_EQ(dump["file"], path.string());
  // The printed scene must equal dumpScene of the scene that was written.
  EXPECT_EQ(dump["scene"], vexcore::file::dumpScene(fullScene()));
}

TEST(ViewerFileValidity, VexdumpOpensAProtectedFileWithItsPassword) {
  const auto path = writeFull("vexdump password", "s3cret pass");
  const auto out = path.parent_path() / "dump.json", err = path.parent_path() / "dump.err";
  ASSERT_EQ(runProgram({vexdump().string(), path.string(), "--password", "s3cret pass"}, out, err),
            0)
      << vextest::readFile(err);
  EXPECT_EQ(Json::parse(vextest::readFile(out))["scene"], vexcore::file::dumpScene(fullScene()));

  // Both failing runs reuse the same output files; each expects exit code 1 and checks that the
  // error text names the password problem.
  EXPECT_EQ(runProgram({vexdump().string(), path.string()}, out, err), 1);
  EXPECT_NE(vextest::readFile(err).find("password"), std::string::npos);
  EXPECT_EQ(runProgram({vexdump().string(), path.string(), "--password", "wrong"}, out, err), 1);
  EXPECT_NE(vextest::readFile(err).find("wrong password"), std::string::npos);
}

TEST(ViewerFileValidity, VexdumpNamesAMissingFile) {
  const auto dir = vextest::makeDir("vexdump missing");
  const auto missing = dir / "none.vPRT";
  // A missing file also gives exit code 1, with its path in the error text.
  EXPECT_EQ(runProgram({vexdump().string(), missing.string()}, dir / "out", dir / "err"), 1);
  EXPECT_NE(vextest::readFile(dir / "err").find(missing.string()), std::string::npos);
  // Running with no file argument gives exit code 2, not the 1 of a file that cannot be opened.
  EXPECT_EQ(runProgram({vexdump().string()}, dir / "out", dir / "err"), 2);
}

}  // namespace
