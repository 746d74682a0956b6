// The publish pipeline: the output name beside the model, the crash list (a normal or cancelled
// run removes its own line only, a run that threw keeps it), the failure results of exceptions
// and of a scene that cannot be made, the numeric locale put back, and nothing left in session.
#include <clocale>
#include <cstring>
#include <fstream>

#include "ProEApp.h"
#include "PublishPipeline.h"
#include "publish_test_support.h"

namespace {

using publishtest::PublishTest;
using publishtest::windowsForm;
namespace fs = std::filesystem;

class Pipeline : public PublishTest {
 protected:
  std::string crashList() const { return vextest::readFile(work / "vextraCrashFile.log"); }
};

TEST_F(Pipeline, PublishNamesTheFileBesideTheModelAndPutsTheSavePathBack) {
  openExample("plate.prt");
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setLastSavePath("C:\\earlier\\");
  EXPECT_EQ(Publish_vModel(0, nullptr, nullptr), 0);
  // The working folder comes with forward slashes; the name has backslashes only.
  std::string expected = windowsForm(work) + "\\plate.vPRT";
  for (char& c : expected)
    if (c == '/') c = '\\';
  EXPECT_EQ(std::string(s->getOutputFileName().GetString()), expected);
  EXPECT_EQ(s->getLastSavePath(), ProEString("C:\\earlier\\"));
  EXPECT_EQ(s->getExportMode(), -1);
  EXPECT_TRUE(shown("IDS_PM_FILE_EXPORT_STARTED"));
  EXPECT_TRUE(shown("IDS_PM_PROF_FILE_EXPORT_SUCCEEDED"));
  EXPECT_EQ(crashList(), "");
  EXPECT_EQ(ProEObjectRegistry::getInstance().size(), 0);
}

TEST_F(Pipeline, EarlierCrashLineFlagsTheRunAndGoesWhenItEndsWell) {
  openExample("plate.prt");
  vextest::writeFile(work / "vextraCrashFile.log", "PLATE.prt\nshaft.PRT\n");
  EXPECT_EQ(Publish_vModel(0, nullptr, nullptr), 0);
  EXPECT_EQ(crashList(), "shaft.PRT\n");
  // The flag went into the export and was cleared by it.
  EXPECT_FALSE(ProEExportSettings::getInstance()->isPrevExportCrashed());
}

TEST_F(Pipeline, ThePasswordIsGoneWhenTheRunEnds) {
  openExample("plate.prt");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  for (int mode : {1, 2}) {  // published, and a save whose dialog is cancelled
    settings->setPassword("secret-word");
    settings->setUsePassword(true);
    settings->setExportMode(mode);
    v_Publish_vModel();
    EXPECT_TRUE(settings->getPassword().IsEmpty()) << mode;
    EXPECT_FALSE(settings->isUsePassword()) << mode;
  }
}

TEST_F(Pipeline, CrashFlagOfARunThatWroteNothingDoesNotReachTheNextModel) {
  openExample("plate.prt");
  vextest::writeFile(work / "vextraCrashFile.log", "plate.PRT\n");
  ProEExportSettings::getInstance()->setExportMode(2);
  EXPECT_EQ(v_Publish_vModel(), -1);  // the save dialog is cancelled: nothing is written
  EXPECT_FALSE(ProEExportSettings::getInstance()->isPrevExportCrashed());
}

TEST_F(Pipeline, CancelledSaveLeavesNoCrashLine) {
  openExample("plate.prt");
  ProEExportSettings::getInstance()->setExportMode(2);
  EXPECT_EQ(v_Publish_vModel(), -1);
  EXPECT_EQ(crashList(), "");
  EXPECT_TRUE(shown("IDS_PM_OPERATION_CANCELLED"));
  EXPECT_FALSE(shown("IDS_PM_FILE_EXPORT_FAILED"));
}

TEST_F(Pipeline, SceneThatCannotBeMadeIsMinusOneWithTheFailureShownAndNoCrashLine) {
  openExample("plate.prt");
  vexctl::injectFailure("VXScene::createScene", 0, 0);
  ProEExportSettings::getInstance()->setExportMode(1);
  EXPECT_EQ(v_Publish_vModel(), -1);
  EXPECT_EQ(messageKeys(), std::vector<std::string>{"IDS_PM_FILE_EXPORT_FAILED"});
  EXPECT_EQ(crashList(), "");
}

// The host's callback never sees an exception: one thrown by a host call of the command itself
// (the output name) or of the crash guard is reported, and the command ends idle.
struct EntryThrowCase {
  const char* name;
  const char* call;
  int nth;
  vexctl::ThrowKind kind;
  int result;
};

class PublishCommandThrow : public Pipeline, public testing::WithParamInterface<EntryThrowCase> {};

TEST_P(PublishCommandThrow, IsReportedAndLeavesTheSettingsIdle) {
  openExample("plate.prt");
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setLastSavePath("C:\\earlier\\");
  vexctl::injectThrow(GetParam().call, GetParam().nth, GetParam().kind, "injected");
  int result = 0;
  EXPECT_NO_THROW(result = Publish_vModel(0, nullptr, nullptr));
  EXPECT_EQ(result, GetParam().result);
  EXPECT_TRUE(shown("IDS_PM_FILE_EXPORT_FAILED"));
  EXPECT_EQ(s->getExportMode(), -1);
  EXPECT_EQ(s->getLastSavePath(), ProEString("C:\\earlier\\"));
  EXPECT_EQ(crashList(), "");
  EXPECT_EQ(ProEObjectRegistry::getInstance().size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Calls, PublishCommandThrow,
                         testing::Values(EntryThrowCase{"OutputName", "ProMdlDataGet", 1,
                                                        vexctl::ThrowKind::StdException, 2},
                                         EntryThrowCase{"CrashGuard", "ProMdlDataGet", 2,
                                                        vexctl::ThrowKind::CString, 1},
                                         EntryThrowCase{"CrashGuardOther", "ProMdlDataGet", 2,
                                                        vexctl::ThrowKind::StdException, 2}),
                         [](const testing::TestParamInfo<EntryThrowCase>& info) {
                           return std::string(info.param.name);
                         });

struct ThrowCase {
  const char* name;
  vexctl::ThrowKind kind;
  int result;
};

class PipelineThrow : public Pipeline, public testing::WithParamInterface<ThrowCase> {};

TEST_P(PipelineThrow, KeepsTheCrashLineAndPutsTheLocaleBack) {
  openExample("plate.prt");
  // A numeric locale other than "C", so that putting it back shows.
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
  std::string kept = std::setlocale(LC_NUMERIC, nullptr);
  vexctl::injectThrow("VXScene::createConfiguration", 0, GetParam().kind, "injected");
  ProEExportSettings::getInstance()->setExportMode(1);
  EXPECT_EQ(v_Publish_vModel(), GetParam().result);
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), kept);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(crashList(), "plate.PRT\n");
  std::vector<std::string> keys = messageKeys();
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[keys.size() - 2], "IDS_PM_FILE_EXPORT_FAILED");
  EXPECT_EQ(keys.back(), "(clear)");
  EXPECT_EQ(ProEObjectRegistry::getInstance().size(), 0);  // nothing waits for the next command
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PipelineThrow,
    testing::Values(ThrowCase{"TextPointer", vexctl::ThrowKind::CString, 1},
                    ThrowCase{"OtherException", vexctl::ThrowKind::StdException, 2}),
    [](const testing::TestParamInfo<ThrowCase>& info) { return std::string(info.param.name); });

}  // namespace
