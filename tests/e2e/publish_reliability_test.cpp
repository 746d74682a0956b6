// Publishing when things go wrong, through the staged host: many publishes at once from one
// folder, a host killed in the middle of a publish, and host failures injected one at a time,
// each of which either fails the publish with the old file kept or names what was left out.
#include <gtest/gtest.h>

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
using nlohmann::json;

const std::vector<std::string> kAll = {
    "Default [ Master Rep ]",     "Default [ NO_CORNER_HOLES ]",
    "PLATE_THIN [ Master Rep ]",  "PLATE_THIN [ NO_CORNER_HOLES ]",
    "PLATE_PLAIN [ Master Rep ]", "PLATE_PLAIN [ NO_CORNER_HOLES ]"};

std::vector<std::string> allBut(const std::string& missing) {
  std::vector<std::string> names;
  for (const std::string& name : kAll)
    if (name != missing) names.push_back(name);
  return names;
}

class ReliabilityInHost : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt"});
    fs::create_directories(dir() / "out");
  }
  const fs::path& dir() const { return folder_->dir(); }

  static std::vector<std::string> headless(const std::string& output,
                                           std::vector<std::string> options = {}) {
    std::vector<std::string> args{"+batchvdrw", "+input=plate.prt", "+output=out/" + output};
    args.insert(args.end(), options.begin(), options.end());
    return args;
  }

  // The scene of a viewer file as vexdump reads it; null when it cannot be read.
  json scene(const fs::path& file) const {
    return e2e::dumpedScene(file, dir() / ("dump-" + file.filename().string() + ".json"));
  }
  int flagOf(const std::string& output) const {
    return scene(dir() / "out" / (output + ".vPRT"))["exportParams"]["previousExportCrashed"];
  }
  std::string crashList() const { return vextest::readFile(dir() / "vextraCrashFile.log"); }

  std::unique_ptr<e2e::HostFolder> folder_;
};

TEST_F(ReliabilityInHost, TwentyPublishesAtOnceFromOneFolderFlagNoneAndLeaveNoLine) {
  std::vector<std::vector<std::string>> runs;
  for (int i = 0; i < 20; ++i) runs.push_back(headless("plate-" + std::to_string(i)));
  std::vector<HostRun> results = folder_->runTogether(runs);
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(results[i].exitCode, 0) << i << ": " << results[i].err;
    EXPECT_EQ(flagOf("plate-" + std::to_string(i)), 0) << i;
  }
  EXPECT_EQ(crashList(), "");
}

TEST_F(ReliabilityInHost, AKilledPublishFlagsOnlyTheNextOneThatEndsWell) {
  HostRun killed =
      folder_->run(headless("killed"), {{"VEXTRA_INJECT", "ProPartTessellate:1:kill"}});
  EXPECT_EQ(killed.exitCode, 128 + 9);
  EXPECT_FALSE(fs::exists(dir() / "out" / "killed.vPRT"));
  EXPECT_EQ(crashList(), "plate.PRT\n");

  HostRun next = folder_->run(headless("next"));
  ASSERT_EQ(next.exitCode, 0) << next.err;
  EXPECT_EQ(flagOf("next"), 1);
  EXPECT_EQ(crashList(), "");

  HostRun later = folder_->run(headless("later"));
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_EQ(flagOf("later"), 0);
}

// Ctrl-C at one stage of a publish: the host ends at once as an interrupted program, the older
// file stays, and nothing the run made is left in the temporary folder or beside the target.
struct InterruptCase {
  const char* name;
  const char* model;
  const char* target;  // in out/
  const char* stage;   // the call at which the user presses Ctrl-C
};

void PrintTo(const InterruptCase& c, std::ostream* os) {
  *os << c.name;
}

class InterruptedPublish : public ReliabilityInHost,
                           public testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptedPublish, EndsAtOnceKeepingTheOldFileAndLeavingNothing) {
  const InterruptCase& c = GetParam();
  folder_ = e2e::folderForThisTest({"plate.prt", "plate.drw", "mount.asm", "bracket_pair.asm",
                                    "bracket.prt", "datums.prt", "flange.prt", "shaft.prt"});
  fs::create_directories(dir() / "out");
  fs::create_directories(dir() / "tmp");
  vextest::writeFile(dir() / "out" / c.target, "older file");
  HostRun run = folder_->run(
      {"+batchvdrw", std::string("+input=") + c.model, "+output=out/model", "+Config"},
      {{"VEXTRA_INJECT", c.stage}, {"TMPDIR", (dir() / "tmp").string()}});
  EXPECT_EQ(run.exitCode, 128 + 2) << run.err;
  EXPECT_EQ(vextest::readFile(dir() / "out" / c.target), "older file");
  std::vector<std::string> left;
  for (const fs::path& folder : {dir() / "out", dir() / "tmp"})
    for (const auto& e : fs::recursive_directory_iterator(folder))
      left.push_back(fs::relative(e.path(), dir()).string());
  EXPECT_EQ(left, std::vector<std::string>{std::string("out/") + c.target});
}

INSTANTIATE_TEST_SUITE_P(
    Stages, InterruptedPublish,
    testing::Values(
        InterruptCase{"Loading", "plate.prt", "model.vPRT", "ProMdlLoad:1:interrupt"},
        InterruptCase{"Meshing", "plate.prt", "model.vPRT", "ProPartTessellate:2:interrupt"},
        InterruptCase{"Previews", "plate.prt", "model.vPRT", "ProRasterFileWrite:2:interrupt"},
        InterruptCase{"WritingTheFile", "plate.prt", "model.vPRT", "vexcore.write:1:interrupt"},
        InterruptCase{"SheetExports", "plate.drw", "model.vDRW",
                      "ProOutputFileWrite:1:interrupt"}),
    [](const testing::TestParamInfo<InterruptCase>& info) {
      return std::string(info.param.name);
    });

// One host failure injected into a publish of the plate's six configurations, on each road.
// The interactive roads: every configuration, or (family-table option 1) the instances alone.
enum class Road { Headless, Interactive, InteractiveFamilyTable };

struct InjectedCase {
  const char* name;
  Road road;
  const char* injection;
  int exitCode;                             // headless: the publish's result
  std::vector<std::string> configurations;  // of the file written; empty: none, the old one kept
  const char* told;                         // what the user is told (message area, standard error)
};

void PrintTo(const InjectedCase& c, std::ostream* os) {
  *os << c.name;
}

class InjectedFailure : public ReliabilityInHost, public testing::WithParamInterface<InjectedCase> {
 protected:
  // The plate published with all its configurations on the case's road; the target holds an
  // older file. Returns the run; `written` is the file the run left at the target (or handed to
  // the viewer), `messages` what the user was told.
  HostRun publish(const InjectedCase& c, fs::path* written, std::vector<std::string>* told) {
    std::map<std::string, std::string> env{{"VEXTRA_INJECT", c.injection}};
    if (c.road == Road::Headless) {
      *written = dir() / "out" / "plate.vPRT";
      vextest::writeFile(*written, "older file");
      HostRun run = folder_->run(headless("plate", {"+Config"}), env);
      *told = linesStartingWith(run.err, "Vextra: ");
      return run;
    }
    // All configurations without a dialog, as the user chose in the options.
    EXPECT_TRUE(folder_->setUserOptions(
        {{"part_config_dialog_option", 2},
         {"part_family_table_option", c.road == Road::InteractiveFamilyTable ? 1 : 3}}));
    *written = dir() / "seen.vprt";
    env["VEXTRA_VIEWER"] = PUBLISH_TEST_VIEWER;
    env["VEXTRA_TEST_VIEWER_COPY"] = written->string();
    HostRun run = folder_->run(
        {"--open", "plate.prt", "--command", "IDS_PM_VEXTRA_PUBLISH", "--messages"}, env);
    *told = linesStartingWith(run.out, "message IDS_PM_");
    return run;
  }
};

TEST_P(InjectedFailure, FailsThePublishOrNamesWhatWasLeftOut) {
  const InjectedCase& c = GetParam();
  fs::path written;
  std::vector<std::string> told;
  HostRun run = publish(c, &written, &told);
  if (c.road == Road::Headless) {
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  }
  std::string all;
  for (const std::string& line : told) all += line + "\n";
  EXPECT_NE(all.find(c.told), std::string::npos) << all;
  if (c.configurations.empty()) {
    if (c.road == Road::Headless) {
      EXPECT_EQ(vextest::readFile(written), "older file");
    }
    if (c.road != Road::Headless) {
      EXPECT_FALSE(fs::exists(written));
    }
    return;
  }
  std::vector<std::string> names;
  json writtenScene = scene(written);
  for (const json& configuration : writtenScene["configurations"])
    names.push_back(configuration["name"]);
  EXPECT_EQ(names, c.configurations);
  // A file without all it should hold says so last.
  ASSERT_FALSE(told.empty());
  EXPECT_NE(told.back().find("was written without"), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Roads, InjectedFailure,
    testing::Values(
        InjectedCase{"HeadlessTessellationRefused",
                     Road::Headless,
                     "ProPartTessellate:3:-1",
                     1,
                     {},
                     "PLATE_THIN [ Master Rep ] could not be translated"},
        InjectedCase{"HeadlessConfigurationNotMade",
                     Road::Headless,
                     "VXScene::createConfiguration:2:-1",
                     1,
                     {},
                     "Default [ NO_CORNER_HOLES ] could not be translated"},
        InjectedCase{"HeadlessInstanceNotRetrieved", Road::Headless, "ProFaminstanceRetrieve:1:-1",
                     0, allBut("PLATE_THIN [ Master Rep ]"),
                     "PLATE_THIN [ Master Rep ] was left out"},
        InjectedCase{"HeadlessRepresentationNotActivated", Road::Headless,
                     "ProPartSimprepRetrieve:1:-1", 0, allBut("Default [ NO_CORNER_HOLES ]"),
                     "Default [ NO_CORNER_HOLES ] was left out"},
        InjectedCase{"HeadlessPreviewNotDrawn", Road::Headless, "ProRasterFileWrite:1:-1", 0, kAll,
                     "Default [ Master Rep ] has no preview image"},
        InjectedCase{"InteractiveTessellationRefused",
                     Road::Interactive,
                     "ProPartTessellate:1:-1",
                     0,
                     {},
                     "CONFIGURATION_FAILED: The configuration Default [ Master Rep ]"},
        InjectedCase{"InteractiveInstanceNotRetrieved", Road::Interactive,
                     "ProFaminstanceRetrieve:2:-1", 0, allBut("PLATE_THIN [ NO_CORNER_HOLES ]"),
                     "CONFIGURATION_LEFT_OUT: The configuration PLATE_THIN [ NO_CORNER_HOLES ]"},
        InjectedCase{"InteractiveRepresentationNotActivated", Road::Interactive,
                     "ProPartSimprepRetrieve:2:-1", 0, allBut("Default [ NO_CORNER_HOLES ]"),
                     "CONFIGURATION_LEFT_OUT: The configuration Default [ NO_CORNER_HOLES ]"},
        InjectedCase{"FamilyTableInstanceNotRetrieved",
                     Road::InteractiveFamilyTable,
                     "ProFaminstanceRetrieve:1:-1",
                     0,
                     {"Default", "PLATE_PLAIN"},
                     "CONFIGURATION_LEFT_OUT: The configuration PLATE_THIN"},
        InjectedCase{"FamilyTableTessellationRefused",
                     Road::InteractiveFamilyTable,
                     "ProPartTessellate:2:-1",
                     0,
                     {},
                     "CONFIGURATION_FAILED: The configuration PLATE_THIN"}),
    [](const testing::TestParamInfo<InjectedCase>& info) { return std::string(info.param.name); });

}  // namespace
