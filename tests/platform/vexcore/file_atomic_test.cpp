// Replacing a viewer file: a write that fails at any step (no such folder, a read-only target,
// a full disk played by failure injection, an exception) leaves an existing file as it was and
// no temporary file behind; a successful one leaves exactly the target, and sweeps what a killed
// write left.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

// The exception is the caller's to handle; the write only cleans up behind itself.
TEST_P(InjectedDiskFailure, ExceptionLeavesTheOldFileAndNoTemporaryFile) {
  const auto [call, nth] = GetParam();
  const auto dir = vextest::makeDir("throwing write");
  const auto target = dir / "bracket.vASM";
  vextest::writeFile(target, kOld);
  vexctl::injectThrow(call, nth, vexctl::ThrowKind::StdException, "thrown inside the write");
  std::string error;
  EXPECT_THROW(vexcore::file::writeViewerFile(largeScene(), target.string(), "", &error),
               std::runtime_error);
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

// Root passes every permission check. For its scope this thread gives up the capabilities that
// let it (it keeps them in its permitted set and takes them back after), so that a read-only
// folder refuses root as it refuses any other user. Nothing to do for other users.
class PermissionChecksApply {
 public:
  PermissionChecksApply() {
    if (geteuid() != 0) return;
    if (syscall(SYS_capget, &header_, kept_) != 0) return;
    __user_cap_data_struct without[2] = {kept_[0], kept_[1]};
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
      without[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    dropped_ = syscall(SYS_capset, &header_, without) == 0;
  }
  ~PermissionChecksApply() {
    if (dropped_) syscall(SYS_capset, &header_, kept_);
  }
  PermissionChecksApply(const PermissionChecksApply&) = delete;
  PermissionChecksApply& operator=(const PermissionChecksApply&) = delete;

  bool hold() const { return geteuid() != 0 || dropped_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct kept_[2] = {};
  bool dropped_ = false;
};

TEST_P(UnwritablePlace, IsReportedAndChangesNothing) {
  const auto dir = vextest::makeDir("unwritable");
  const auto path = GetParam().make(dir);
  const auto folder = path.parent_path();
  const auto before = namesIn(dir);
  std::string error;
  {
    PermissionChecksApply asAUser;
    ASSERT_TRUE(asAUser.hold()) << "root could not give up its file capabilities";
    EXPECT_FALSE(vexcore::file::writeViewerFile(fullScene(), path.string(), "", &error));
  }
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

// A write killed half way (here by the file size limit, as by any signal) leaves its hidden
// temporary file; the next write of the same target removes it.
TEST(ViewerFileReplace, TemporaryOfAKilledWriteIsSweptByTheNextWrite) {
  const auto dir = vextest::makeDir("killed write");
  const auto target = dir / "bracket.vASM";
  vextest::writeFile(target, kOld);
  const model::Scene scene = largeScene();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit size{1 << 20, 1 << 20}, core{0, 0};
    setrlimit(RLIMIT_FSIZE, &size);
    setrlimit(RLIMIT_CORE, &core);
    signal(SIGXFSZ, SIG_DFL);
    std::string error;
    vexcore::file::writeViewerFile(scene, target.string(), "", &error);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(vextest::readFile(target), kOld);
  ASSERT_EQ(namesIn(dir).size(), 2u) << "the killed write left its temporary file";

  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(fullScene(), target.string(), "", &error)) << error;
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"bracket.vASM"});
}

// A temporary that a parallel write holds stays, and so does every name the writer would not
// have made for this target.
TEST(ViewerFileReplace, SweepLeavesLiveTemporariesAndOtherNamesAlone) {
  const auto dir = vextest::makeDir("parallel write");
  const auto target = dir / "bracket.vASM";
  const std::vector<std::string> kept = {
      ".bracket.vASM.0123456789ab.tmp",  // held by a running write (below)
      ".bracket.vASM.tmp",
      ".bracket.vASM.0123456789AB.tmp",
      ".bracket.vASM.0123456789ab.tmp.keep",
      ".other.vASM.0123456789ab.tmp",
      "bracket.vASM.0123456789ab.tmp",
  };
  for (const auto& name : kept) vextest::writeFile(dir / name, "partial");
  vextest::writeFile(dir / ".bracket.vASM.fedcba987654.tmp", "left by a killed write");
  int live = open((dir / kept[0]).c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX), 0);

  std::string error;
  ASSERT_TRUE(vexcore::file::writeViewerFile(fullScene(), target.string(), "", &error)) << error;
  close(live);
  std::vector<std::string> expected = kept;
  expected.push_back("bracket.vASM");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(dir), expected);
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
