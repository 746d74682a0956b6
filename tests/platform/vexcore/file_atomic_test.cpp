// Replacing a viewer file: a write that fails at any step (no such folder, a read-only target,
// a full disk played by failure injection) leaves an existing file as it was and no temporary
// file behind; a successful one leaves exactly the target.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "file/ViewerFile.h"
#include "file_scene_fixture.h"
#include "vex_control.h"
#include "vex_test_support.h"

namespace {

using namespace filetest;

const char kOld[] = "the previous viewer file";

std::vector<std::string> namesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A scene of a little over 3 MiB, so the data goes out in several writes.
model::Scene largeScene() {
  model::Scene scene = fullScene();
  model::Face& face = scene.bodies[0].faces[1];
  face.positions.clear();
  face.normals.clear();
  face.indices.clear();
  for (std::uint32_t i = 0; i < 140000; ++i) {
    face.positions.insert(face.positions.end(), {float(i), float(i % 7), 0.5f});
    face.normals.insert(face.normals.end(), {0.0f, 0.0f, 1.0f});
  }
  for (std::uint32_t i = 0; i + 2 < 140000; i += 3) face.indices.insert(face.indices.end(), {i, i + 1, i + 2});
  return scene;
}

class InjectedDiskFailure : public testing::TestWithParam<std::pair<const char*, int>> {
 protected:
  // Calls are counted from the last clear, so each case starts from zero.
  void SetUp() override { vexctl::clearInjections(); }
  void TearDown() override { vexctl::clearInjections(); }
};

TEST_P(InjectedDiskFailure, LeavesTheOldFileAndNoTemporaryFile) {
  const auto [call, nth] = GetParam();
  const auto dir = vextest::makeDir("disk full");
  const auto target = dir / "bracket.vASM";
  vextest::writeFile(target, kOld);
  vexctl::injectFailure(call, nth, 28 /* ENOSPC */);
  std::string error;
  EXPECT_FALSE(vexcore::file::writeViewerFile(largeScene(), target.string(), "", &error));
  EXPECT_GE(vexctl::callCount(call), nth);
  EXPECT_NE(error.find(target.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_EQ(vextest::readFile(target), kOld);
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"bracket.vASM"});
}

INSTANTIATE_TEST_SUITE_P(ViewerFile, InjectedDiskFailure,
                         testing::Values(std::pair{"vexcore.open", 1},
                                         std::pair{"vexcore.write", 1},
                                         std::pair{"vexcore.write", 3},  // part way through
                                         std::pair{"vexcore.fsync", 1},
                                         std::pair{"vexcore.close", 1},
                                         std::pair{"vexcore.rename", 1}));

struct PlaceCase {
  const char* name;
  // Makes the unwritable place in `dir`; returns the path to write.
  std::function<std::filesystem::path(const std::filesystem::path&)> make;
  const char* message;
};

std::ostream& operator<<(std::ostream& out, const PlaceCase& c) { return out << c.name; }

class UnwritablePlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(UnwritablePlace, IsReportedAndChangesNothing) {
  if (std::string(GetParam().name) == "ReadOnlyFolder" && geteuid() == 0) {
    GTEST_SKIP() << "root writes into read-only folders; UnwritableFolderPlayedByInjection "
                    "covers this case for root";
  }
  const auto dir = vextest::makeDir("unwritable");
  const auto path = GetParam().make(dir);
  const auto folder = path.parent_path();
  const auto before = namesIn(dir);
  std::string error;
  EXPECT_FALSE(vexcore::file::writeViewerFile(fullScene(), path.string(), "", &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  EXPECT_EQ(namesIn(dir), before);
  if (std::filesystem::is_regular_file(path)) {
    EXPECT_EQ(vextest::readFile(path), kOld);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{path.filename().string()});
  }
  chmod(folder.c_str(), 0755);  // so the process folder can be removed
}

TEST(ViewerFileReplace, UnwritableFolderPlayedByInjection) {
  const auto dir = vextest::makeDir("denied");
  const auto target = dir / "a.vPRT";
  vextest::writeFile(target, kOld);
  vexctl::clearInjections();
  vexctl::injectFailure("vexcore.open", 0, 13 /* EACCES */);
  std::string error;
  EXPECT_FALSE(vexcore::file::writeViewerFile(fullScene(), target.string(), "", &error));
  vexctl::clearInjections();
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  EXPECT_EQ(vextest::readFile(target), kOld);
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"a.vPRT"});
}

INSTANTIATE_TEST_SUITE_P(
    ViewerFile, UnwritablePlace,
    testing::Values(
        PlaceCase{"MissingFolder",
                  [](const std::filesystem::path& dir) { return dir / "no such folder" / "a.vPRT"; },
                  "No such file or directory"},
        PlaceCase{"FolderIsAFile",
                  [](const std::filesystem::path& dir) {
                    vextest::writeFile(dir / "plain file", kOld);
                    return dir / "plain file" / "a.vPRT";
                  },
                  "Not a directory"},
        PlaceCase{"TargetIsAFolder",
                  [](const std::filesystem::path& dir) {
                    std::filesystem::create_directory(dir / "a.vPRT");
                    return dir / "a.vPRT";
                  },
                  "Is a directory"},
        PlaceCase{"ReadOnlyTarget",
                  [](const std::filesystem::path& dir) {
                    vextest::writeFile(dir / "a.vPRT", kOld);
                    chmod((dir / "a.vPRT").c_str(), 0444);
                    return dir / "a.vPRT";
                  },
                  "read-only"},
        PlaceCase{"ReadOnlyFolder",
                  [](const std::filesystem::path& dir) {
                    std::filesystem::create_directory(dir / "locked");
                    vextest::writeFile(dir / "locked" / "a.vPRT", kOld);
                    chmod((dir / "locked").c_str(), 0555);
                    return dir / "locked" / "a.vPRT";
                  },
                  "Permission denied"},
        PlaceCase{"PathNamingNoPlace",
                  [](const std::filesystem::path&) { return std::filesystem::path("Q:\\a.vPRT"); },
                  "names no place"}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST(ViewerFileReplace, SuccessfulWriteReplacesTheOldFileAndLeavesNothingElse) {
  const auto dir = vextest::makeDir("replace");
  const auto target = dir / "bracket.vASM";
  vextest::writeFile(target, kOld);
  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(largeScene(), target.string(), "", &error)) << error;
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"bracket.vASM"});
  EXPECT_EQ(vextest::readFile(target).substr(0, 4), "glTF");
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IWUSR);
}

TEST(ViewerFileReplace, NameAtTheFileSystemLimitIsWritten) {
  const auto dir = vextest::makeDir("long name");
  const auto target = dir / (std::string(250, 'n') + ".vPRT");
  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(fullScene(), target.string(), "", &error)) << error;
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{target.filename().string()});
}

TEST(ViewerFileReplace, MissingFileIsNamedWhenRead) {
  const auto path = vextest::makeDir("missing") / "none.vPRT";
  model::Scene back;
  std::string error;
  EXPECT_FALSE(vexcore::file::readViewerFile(path.string(), "", &back, &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
