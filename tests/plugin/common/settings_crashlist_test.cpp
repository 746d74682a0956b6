// The crash list: names written one per line and read back in order, the reading rules (the
// last character of every piece is the line end), a rewrite that never loses the old list, and
// the runs that share it: a line left by a run that died flags the model until a run succeeds,
// while runs working at the same time never flag each other.
#include <gtest/gtest.h>
#include <host/Session.h>
#include <vex_control.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CrashGuard.h"
#include "ProEExportSettings.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

class CrashList : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    dir_ = vextest::makeDir("crashlist");
    fs::current_path(dir_);
  }
  void TearDown() override {
    vexctl::clearInjections();
    fs::current_path(previous_);
  }
  std::string fileText() const { return vextest::readFile(dir_ / "vextraCrashFile.log"); }
  void setFileText(const std::string& text) const {
    vextest::writeFile(dir_ / "vextraCrashFile.log", text);
  }
  static std::vector<std::string> texts(const std::vector<ProEString>& names) {
    return std::vector<std::string>(names.begin(), names.end());
  }

  ProEExportSettings settings_;
  fs::path previous_;
  fs::path dir_;
};

TEST_F(CrashList, MissingFileReadsAsEmpty) {
  EXPECT_TRUE(settings_.readCrashFile().empty());
}

TEST_F(CrashList, WrittenNamesReadBackInOrder) {
  std::vector<ProEString> names = {"box.PRT", "Gear 2.ASM", "sheet%s%n.DRW", "ünïcode.PRT"};
  settings_.writeCrashFile(names);
  EXPECT_EQ(fileText(), "box.PRT\nGear 2.ASM\nsheet%s%n.DRW\nünïcode.PRT\n");
  EXPECT_EQ(texts(settings_.readCrashFile()), texts(names));

  names.pop_back();
  settings_.updateCrashFile(names);
  EXPECT_EQ(fileText(), "box.PRT\nGear 2.ASM\nsheet%s%n.DRW\n");
  settings_.updateCrashFile({});
  EXPECT_EQ(fileText(), "");
  EXPECT_TRUE(settings_.readCrashFile().empty());
}

TEST_F(CrashList, EmptyLinesAreSkippedAndAnUnendedLastLineLosesItsLastCharacter) {
  setFileText("a.PRT\n\nb.ASM\nc.DRW");
  EXPECT_EQ(texts(settings_.readCrashFile()), (std::vector<std::string>{"a.PRT", "b.ASM", "c.DR"}));
}

TEST_F(CrashList, FailedRewriteKeepsTheOldList) {
  settings_.writeCrashFile({"kept.PRT"});
  // The new list cannot be moved into place: the old one must still be there, and no
  // temporary file is left behind.
  vexctl::injectFailure("MoveFileExA", 0, 0);
  settings_.writeCrashFile({"new.PRT", "other.PRT"});
  EXPECT_EQ(fileText(), "kept.PRT\n");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(CrashList, NoCurrentModelGivesNoName) {
  vexhost::Session::instance().reset();
  EXPECT_TRUE(settings_.getCurrentModelName().IsEmpty());
}

TEST_F(CrashList, CurrentModelIsNamedByNameAndType) {
  vexhost::Session& session = vexhost::Session::instance();
  session.reset();
  auto model = std::make_unique<vexhost::Model>(PRO_MDL_PART, L"Zahnrad_ü");
  vexhost::Model* raw = model.get();
  session.addModel(std::move(model));
  session.setCurrentWindow(session.createWindow(raw->name, raw));
  EXPECT_STREQ(settings_.getCurrentModelName(), "Zahnrad_ü.PRT");
  session.reset();
}

enum class Ending { Succeeded, Failed, NeverCameBack };

struct RunCase {
  const char* name;
  const char* before;  // the list when the run starts
  Ending ending;
  bool flagged;
  const char* after;
};

class CrashListRun : public CrashList, public testing::WithParamInterface<RunCase> {};

TEST_P(CrashListRun, FlagsOnlyLinesOfRunsThatDiedAndClearsThemOnSuccess) {
  const RunCase& c = GetParam();
  setFileText(c.before);
  {
    CrashGuard guard(settings_, "plate.PRT");
    EXPECT_EQ(settings_.isPrevExportCrashed(), c.flagged);
    EXPECT_EQ(fileText(), std::string(c.before) + "plate.PRT\n");
    if (c.ending != Ending::NeverCameBack) guard.endNormally(c.ending == Ending::Succeeded);
  }
  EXPECT_EQ(fileText(), c.after);
  EXPECT_FALSE(settings_.isPrevExportCrashed());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, CrashListRun,
    testing::Values(
        RunCase{"CleanListSuccess", "shaft.PRT\n", Ending::Succeeded, false, "shaft.PRT\n"},
        RunCase{"DeadLinesFlagAndSuccessClearsThemAll", "plate.PRT\nshaft.PRT\nplate.PRT\n",
                Ending::Succeeded, true, "shaft.PRT\n"},
        RunCase{"NamesCompareWithoutCase", "PLATE.prt\n", Ending::Succeeded, true, ""},
        RunCase{"FailureTakesOnlyItsOwnLine", "plate.PRT\nshaft.PRT\n", Ending::Failed, true,
                "plate.PRT\nshaft.PRT\n"},
        RunCase{"RunThatNeverCameBackKeepsItsLine", "", Ending::NeverCameBack, false,
                "plate.PRT\n"}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST_F(CrashList, RunsWorkingAtTheSameTimeDoNotFlagEachOther) {
  std::vector<std::unique_ptr<CrashGuard>> runs;
  for (int i = 0; i < 20; ++i) {
    runs.push_back(std::make_unique<CrashGuard>(settings_, "plate.PRT"));
    EXPECT_FALSE(settings_.isPrevExportCrashed()) << "run " << i;
  }
  // They end in another order than they began.
  for (int i = 19; i >= 0; i -= 2) runs[i]->endNormally(true);
  for (int i = 0; i < 20; i += 2) runs[i]->endNormally(i % 4 == 0);
  runs.clear();
  EXPECT_EQ(fileText(), "");
}

TEST_F(CrashList, ADeadRunIsToldFromALiveOneAndALiveRunKeepsItsLine) {
  setFileText("plate.PRT\n");  // a run that died
  auto first = std::make_unique<CrashGuard>(settings_, "plate.PRT");
  EXPECT_TRUE(settings_.isPrevExportCrashed());
  auto second = std::make_unique<CrashGuard>(settings_, "Plate.prt");
  EXPECT_TRUE(settings_.isPrevExportCrashed());
  // The first succeeds: the dead line goes, the second's stays while it works.
  first->endNormally(true);
  first.reset();
  EXPECT_EQ(fileText(), "plate.PRT\n");
  auto third = std::make_unique<CrashGuard>(settings_, "plate.PRT");
  EXPECT_FALSE(settings_.isPrevExportCrashed());
  second->endNormally(true);
  third->endNormally(true);
  EXPECT_EQ(fileText(), "");
}

}  // namespace
