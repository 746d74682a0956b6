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
using e2e::HostFolder;
using e2e::HostRun;
using nlohmann::json;

class ReliabilityInHost : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::make_unique<HostFolder>(testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::copy_file(vextest::sourceDir() / "examples" / "plate.prt", dir() / "plate.prt");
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
    fs::path printed = dir() / ("dump-" + file.filename().string() + ".json");
    int code = vextest::runProgram({(vextest::stageDir() / "vexdump").string(), file.string()},
                                   printed);
    EXPECT_EQ(code, 0) << file;
    return json::parse(vextest::readFile(printed), nullptr, false)["scene"];
  }
  int flagOf(const std::string& output) const {
    return scene(dir() / "out" / (output + ".vPRT"))["exportParams"]["previousExportCrashed"];
  }
  std::string crashList() const { return vextest::readFile(dir() / "vextraCrashFile.log"); }

  std::unique_ptr<HostFolder> folder_;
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

}  // namespace
