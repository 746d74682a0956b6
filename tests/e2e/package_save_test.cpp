// Packages saved through the Save dialog in the staged host: the converter makes the .zip and
// the self-viewing .exe; each holds the viewer file, valid and readable, and runs or unpacks to
// it; the temporary file is gone, the converter's wait and its calls to the viewer control are
// as the writer and the control expect; a protected package opens only with its password.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::linesStartingWith;

std::string windowsForm(const fs::path& path) {
  std::string text = "Z:" + path.string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

class PackageSave : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt"});
    ASSERT_TRUE(folder_->setUserOptions({{"part_config_dialog_option", 1}}));
    fs::create_directories(dir() / "tmp");
  }
  const fs::path& dir() const { return folder_->dir(); }

  // Saves the plate through the Save dialog under `name` in the test folder.
  HostRun save(const std::string& name, const std::string& password = "") {
    std::string script = "show pm_dlg_save_prof\n";
    if (!password.empty())
      script += "set chkUsePasswd on\nset newPasswd " + password + "\nset confirmPasswd " +
                password + "\n";
    script += "set inpFilename " + windowsForm(dir() / name) + "\npress btnOK\n";
    vextest::writeFile(dir() / "script.txt", script);
    return folder_->run({"--ui-script", (dir() / "script.txt").string(), "--open", "plate.prt",
                         "--command", "IDS_PM_VEXTRA_SAVE", "--messages"},
                        {{"TMPDIR", (dir() / "tmp").string()},
                         {"VEXTRA_CONTROL_LOG", (dir() / "control.log").string()},
                         {"VEXTRA_SLEEP_LOG", (dir() / "sleep.log").string()}});
  }
  // The viewer file a package holds, written into `into`: unzipped, or the package run.
  fs::path unpack(const fs::path& package, const fs::path& into) {
    fs::create_directories(into);
    bool zip = package.extension() == ".zip";
    std::vector<std::string> args =
        zip ? std::vector<std::string>{"unzip", "-q", package.string(), "-d", into.string()}
            : std::vector<std::string>{package.string(), "--extract", into.string()};
    EXPECT_EQ(vextest::runProgram(args, dir() / "unpack.txt", dir() / "unpack.err"), 0)
        << vextest::readFile(dir() / "unpack.err");
    return into / "a b.vPRT";
  }
  bool dumps(const fs::path& file, const std::string& password = "") {
    std::vector<std::string> args{(vextest::stageDir() / "vexdump").string(), file.string()};
    if (!password.empty()) args.insert(args.end(), {"--password", password});
    return vextest::runProgram(args, dir() / "dump.json", dir() / "dump.err") == 0;
  }

  std::unique_ptr<e2e::HostFolder> folder_;
};

TEST_P(PackageSave, HoldsTheViewerFileAndLeavesNothingBehind) {
  const std::string name = std::string("a b.") + GetParam();
  HostRun run = save(name);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto succeeded = linesStartingWith(run.out, "message IDS_PM_PROF_FILE_EXPORT_SUCCEEDED: ");
  EXPECT_FALSE(succeeded.empty()) << run.out;
  // A save tells of the export, not of a viewer showing the model.
  for (const std::string& text : succeeded)
    EXPECT_EQ(text.find("published to"), std::string::npos) << text;
  fs::path package = dir() / name;
  ASSERT_TRUE(fs::exists(package));
  if (package.extension() == ".zip") {
    EXPECT_EQ(vextest::runProgram({"unzip", "-t", package.string()}, dir() / "test.txt"), 0);
    EXPECT_NE(vextest::readFile(dir() / "test.txt").find("a b.vPRT"), std::string::npos);
  }
  fs::path file = unpack(package, dir() / "unpacked");
  auto report = vextest::validateGltf(file, dir() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0);
  EXPECT_TRUE(dumps(file)) << vextest::readFile(dir() / "dump.err");
  // The converter's shared folder goes with the last input in it.
  EXPECT_FALSE(fs::exists(dir() / "tmp" / "VxTemp"));

  auto sleeps = linesStartingWith(vextest::readFile(dir() / "sleep.log"), "Sleep ");
  EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), "15000"), sleeps.end());
  EXPECT_EQ(std::find(sleeps.begin(), sleeps.end(), "25000"), sleeps.end());
  std::string input = windowsForm(dir() / "tmp" / "VxTemp" / "a b.vPRT");
  std::vector<std::string> calls{"close \"\"",
                                 "open \"" + input + "\", 0, 0, 0, \"\"",
                                 "14 := 6",
                                 "13 := 0",
                                 "save as \"" + windowsForm(package) + "\", 0, \"\"",
                                 "close \"\""};
  EXPECT_EQ(linesStartingWith(vextest::readFile(dir() / "control.log"), ""), calls);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackageSave, testing::Values("zip", "EXE"));

// The self-viewing package hands its file to the viewer, from a folder it removes after.
TEST_F(PackageSave, SelfViewingPackageShowsTheFileInTheViewer) {
  ASSERT_EQ(save("a b.exe").exitCode, 0);
  fs::create_directories(dir() / "viewer-tmp");
  std::vector<std::string> env{"VEXTRA_VIEWER=" + std::string(PUBLISH_TEST_VIEWER),
                               "VEXTRA_TEST_VIEWER_COPY=" + (dir() / "seen.vPRT").string(),
                               "TMPDIR=" + (dir() / "viewer-tmp").string()};
  EXPECT_EQ(vextest::runProgram({(dir() / "a b.exe").string()}, dir() / "run.txt", {}, &env), 0);
  EXPECT_TRUE(dumps(dir() / "seen.vPRT"));
  EXPECT_TRUE(fs::is_empty(dir() / "viewer-tmp"));
}

// A package leaves the building machine: it names none of its folders, carries no debug
// information (which names the folder the stub was compiled in), and still unpacks to a
// readable file.
TEST_F(PackageSave, SelfViewingPackageCarriesNoBuildPaths) {
  ASSERT_EQ(save("a b.exe").exitCode, 0);
  const std::string bytes = vextest::readFile(dir() / "a b.exe");
  const fs::path stage = vextest::stageDir();
  for (const std::string& text : {vextest::sourceDir().string(), stage.string(),
                                  stage.parent_path().string(), std::string(".debug_info")})
    EXPECT_EQ(bytes.find(text), std::string::npos) << text;
  EXPECT_TRUE(dumps(unpack(dir() / "a b.exe", dir() / "unpacked")))
      << vextest::readFile(dir() / "dump.err");
}

TEST_F(PackageSave, ProtectedPackageOpensOnlyWithItsPassword) {
  const std::string password = "Open-Sesame42";
  ASSERT_EQ(save("a b.zip", password).exitCode, 0);
  fs::path file = unpack(dir() / "a b.zip", dir() / "unpacked");
  EXPECT_FALSE(dumps(file));
  EXPECT_TRUE(dumps(file, password)) << vextest::readFile(dir() / "dump.err");
}

}  // namespace
