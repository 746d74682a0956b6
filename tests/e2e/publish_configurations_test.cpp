// Publish in the staged host: the viewer is handed a valid file with one configuration per
// family-table instance and simplified representation (each with a preview of its own model),
// the configuration dialog chooses them or cancels, the crash list remembers a publish that
// killed the host, and the session and temporary folder are left as they were.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostFolder;
using e2e::HostRun;
using e2e::linesStartingWith;
using nlohmann::json;
using vextest::runProgram;

class PublishInHost : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt"});
    fs::create_directories(dir() / "tmp");
  }
  const fs::path& dir() const { return folder_->dir(); }

  // The part options of the configurations, as the user left them in the registry.
  void setPartOptions(DWORD configDialogOption, DWORD familyTableOption, DWORD exportStl = 1) {
    ASSERT_TRUE(folder_->setUserOptions({{"part_config_dialog_option", configDialogOption},
                                         {"part_family_table_option", familyTableOption},
                                         {"export_stl", exportStl}}));
  }

  HostRun publish(const std::string& uiScript = "", bool killHost = false) {
    std::vector<std::string> args{"--open",    "plate.prt", "--command", "IDS_PM_VEXTRA_PUBLISH",
                                  "--summary", "--messages"};
    if (!uiScript.empty()) {
      vextest::writeFile(dir() / "script.txt", uiScript);
      args.insert(args.begin(), {"--ui-script", (dir() / "script.txt").string()});
    }
    fs::remove(seen());
    return folder_->run(args, {{"VEXTRA_VIEWER", PUBLISH_TEST_VIEWER},
                               {"VEXTRA_TEST_VIEWER_COPY", seen().string()},
                               {"VEXTRA_TEST_VIEWER_KILL_HOST", killHost ? "1" : ""},
                               {"TMPDIR", (dir() / "tmp").string()}});
  }
  fs::path seen() const { return dir() / "seen.vprt"; }

  // What the viewer was handed, as vexdump reads it.
  json seenScene() {
    fs::path out = dir() / "dump.json";
    EXPECT_EQ(runProgram({(vextest::stageDir() / "vexdump").string(), seen().string()}, out), 0);
    return json::parse(vextest::readFile(out))["scene"];
  }
  static std::vector<std::string> names(const json& scene) {
    std::vector<std::string> list;
    for (const json& c : scene["configurations"]) list.push_back(c["name"]);
    return list;
  }
  static std::string previewOf(const json& scene, const std::string& name) {
    for (const json& c : scene["configurations"])
      if (c["name"] == name)
        return c["preview"].is_null() ? "" : c["preview"]["rgbaBlake2b"].get<std::string>();
    return "missing";
  }
  std::vector<std::string> tempFiles() const {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir() / "tmp"))
      if (!e.is_directory()) files.push_back(e.path().string());
    return files;
  }
  std::string crashList() const { return vextest::readFile(dir() / "vextraCrashFile.log"); }

  std::unique_ptr<HostFolder> folder_;
};

const std::vector<std::string> kAll = {
    "Default [ Master Rep ]",     "Default [ NO_CORNER_HOLES ]",
    "PLATE_THIN [ Master Rep ]",  "PLATE_THIN [ NO_CORNER_HOLES ]",
    "PLATE_PLAIN [ Master Rep ]", "PLATE_PLAIN [ NO_CORNER_HOLES ]"};

TEST_F(PublishInHost, AllConfigurationsReachTheViewerInAValidFile) {
  setPartOptions(2, 3, 0);
  HostRun run = publish();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(seen())) << run.out << run.err;
  json scene = seenScene();
  EXPECT_EQ(names(scene), kAll);
  for (const std::string& name : kAll) EXPECT_NE(previewOf(scene, name), "") << name;
  // Publishing to the viewer allows measuring and STL whatever the settings say.
  const json& params = scene["exportParams"];
  EXPECT_EQ(params["stl"], 1);
  EXPECT_EQ(params["measure"], 1);
  EXPECT_EQ(params["unitCode"], 0);  // mm
  EXPECT_EQ(params["sceneKind"], 0);
  EXPECT_EQ(params["backgroundColor"], 0x009B5D00);
  EXPECT_EQ(params["previousExportCrashed"], 0);
  EXPECT_EQ(scene["header"]["version"], "Vexpub Version : 8.0");
  EXPECT_EQ(scene["header"]["build"], "BuildCode: 10.3.0.102");
  EXPECT_EQ(scene["header"]["title"], "ProEngineer - 28 - 2021340");
  // Each preview shows its own model: the instances differ from the generic, and leaving out
  // the corner holes of the generic gives the plain instance's picture.
  EXPECT_NE(previewOf(scene, kAll[0]), previewOf(scene, kAll[2]));
  EXPECT_NE(previewOf(scene, kAll[0]), previewOf(scene, kAll[4]));
  EXPECT_NE(previewOf(scene, kAll[0]), previewOf(scene, kAll[1]));
  EXPECT_EQ(previewOf(scene, kAll[1]), previewOf(scene, kAll[4]));
  EXPECT_EQ(previewOf(scene, kAll[4]), previewOf(scene, kAll[5]));
  EXPECT_NE(previewOf(scene, kAll[2]), previewOf(scene, kAll[3]));  // an instance's own rep

  // The host holds what it held before, and nothing is left in the temporary folder.
  EXPECT_EQ(linesStartingWith(run.out, "model ").size(), 1u) << run.out;
  EXPECT_EQ(linesStartingWith(run.out, "window ").size(), 1u) << run.out;
  EXPECT_TRUE(tempFiles().empty()) << testing::PrintToString(tempFiles());
  EXPECT_EQ(crashList(), "");

  // The Khronos validator accepts the file.
  auto report = vextest::validateGltf(seen(), dir() / "report.json");
  ASSERT_TRUE(report);
  json issues = report->json["issues"];
  EXPECT_EQ(issues["numErrors"], 0) << issues.dump();
  EXPECT_EQ(report->code, 0);
}

// The flange example: three instances and two representations besides the generic and master.
TEST_F(PublishInHost, EveryInstanceInEveryRepresentation) {
  fs::copy_file(vextest::sourceDir() / "examples" / "flange.prt", dir() / "flange.prt");
  setPartOptions(2, 3);
  HostRun run =
      folder_->run({"--open", "flange.prt", "--command", "IDS_PM_VEXTRA_PUBLISH", "--summary"},
                   {{"VEXTRA_VIEWER", PUBLISH_TEST_VIEWER},
                    {"VEXTRA_TEST_VIEWER_COPY", seen().string()},
                    {"TMPDIR", (dir() / "tmp").string()}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(seen())) << run.out << run.err;
  json scene = seenScene();
  std::vector<std::string> expected;
  for (const char* family : {"Default", "FLANGE_THIN", "FLANGE_FLAT", "FLANGE_WIDE_BORE"})
    for (const char* rep : {"Master Rep", "NO_BOLT_HOLES", "DISC_ONLY"})
      expected.push_back(std::string(family) + " [ " + rep + " ]");
  EXPECT_EQ(names(scene), expected);
  std::set<std::string> generic;
  for (int r = 0; r < 3; ++r) generic.insert(previewOf(scene, expected[r]));
  EXPECT_EQ(generic.size(), 3u);  // each representation of the generic looks different
  for (const std::string& name : expected) EXPECT_NE(previewOf(scene, name), "") << name;
  EXPECT_NE(previewOf(scene, expected[3]), previewOf(scene, expected[0]));
  EXPECT_NE(previewOf(scene, expected[6]), previewOf(scene, expected[0]));
  EXPECT_NE(previewOf(scene, expected[9]), previewOf(scene, expected[0]));
  // The instances in their representations: the thin flange without its bolt holes, the flat one
  // as a disc alone.
  EXPECT_NE(previewOf(scene, expected[3]), previewOf(scene, expected[4]));
  EXPECT_NE(previewOf(scene, expected[6]), previewOf(scene, expected[7]));
  EXPECT_EQ(linesStartingWith(run.out, "model ").size(), 1u) << run.out;
  EXPECT_TRUE(tempFiles().empty());
}

TEST_F(PublishInHost, DialogChoosingTwoPublishesExactlyThoseTwo) {
  setPartOptions(3, 3);
  HostRun run = publish("show ShowConfigDlg\nanswer ok selected 1,4\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(seen())) << run.out << run.err;
  json scene = seenScene();
  EXPECT_EQ(names(scene), (std::vector<std::string>{kAll[0], kAll[3]}));
  EXPECT_NE(previewOf(scene, kAll[0]), previewOf(scene, kAll[3]));
  EXPECT_EQ(linesStartingWith(run.out, "model ").size(), 1u) << run.out;
  EXPECT_TRUE(tempFiles().empty());
}

TEST_F(PublishInHost, CancelledDialogHandsNothingOnAndLeavesNoCrashLine) {
  setPartOptions(3, 3);
  HostRun run = publish("show ShowConfigDlg\nanswer cancel\n");
  EXPECT_FALSE(fs::exists(seen()));
  // The start of the export, cleared again at its end: no success and no failure.
  EXPECT_EQ(linesStartingWith(run.out, "message "),
            (std::vector<std::string>{
                "(clear)", "(clear)",
                "IDS_PM_FILE_EXPORT_STARTED: Publishing the model. Please wait...", "(clear)"}));
  EXPECT_EQ(crashList(), "");
  EXPECT_EQ(linesStartingWith(run.out, "model ").size(), 1u) << run.out;
  EXPECT_TRUE(tempFiles().empty());
}

TEST_F(PublishInHost, HostKilledInThePublishIsFlaggedInTheNextExportOnly) {
  setPartOptions(1, 3);
  HostRun killed = publish("", true);
  EXPECT_NE(killed.exitCode, 0);
  EXPECT_EQ(crashList(), "plate.PRT\n");

  HostRun next = publish();
  ASSERT_EQ(next.exitCode, 0) << next.err;
  json scene = seenScene();
  EXPECT_EQ(scene["exportParams"]["previousExportCrashed"], 1);
  EXPECT_EQ(names(scene), std::vector<std::string>{"Default"});
  // The run that ended well cleared the model's crash state.
  EXPECT_EQ(crashList(), "");
  HostRun later = publish();
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(seenScene()["exportParams"]["previousExportCrashed"], 0);
}

}  // namespace
