// The configuration roads against the plate example (two family-table instances, one simplified
// representation): which configurations each option makes and in what order, the family-table
// road, the non-interactive road, and the host put back afterwards: the part's representation,
// the models in session, no preview file left.
#include <ProModelitem.h>
#include <ProSimprep.h>
#include <ProView.h>
#include <ProWindows.h>
#include <vexcore/VXScene.h>

#include <cwchar>
#include <set>

#include "ConfigurationDialog.h"
#include "Configurations.h"
#include "ProEApp.h"
#include "PublishOptions.h"
#include "PublishPipeline.h"
#include "publish_test_support.h"

namespace {

using publishtest::PublishTest;
using publishtest::windowsForm;
namespace fs = std::filesystem;

class ConfigurationRoads : public PublishTest {
 protected:
  // Each test starts with the plate open, output going to out.vPRT in the test folder and a fresh
  // scene. Export mode 2 saves the file, so written() can read it back. The session's models are
  // recorded last, so expectHostAsBefore compares against the state with the plate already open.
  void SetUp() override {
    PublishTest::SetUp();
    plate = openExample("plate.prt");
    ProEExportSettings* s = ProEExportSettings::getInstance();
    s->setExportMode(2);  // saved, so the file can be read back
    s->setOutputFileName(windowsForm(work / "out.vPRT").c_str());
    // The second argument selects which stored dialog option is set, the one
    // getConfigDialogOption(2) reads back; tests that need the dialog set the value 3 instead.
    s->setConfigDialogOption(2, 2);
    s->setDocumentType(PRO_MDL_PART);
    VXScene::createScene(SceneParam("t", "v", "b"), &scene);
    ProEApp::getInstance().getCurrent();
    models = sessionModels();
  }
  // The scene is destroyed before the base teardown; it can be null if createScene failed in
  // SetUp.
  void TearDown() override {
    if (scene) VXScene::destroyScene(scene);
    PublishTest::TearDown();
  }
  // Configuration names of out.vPRT in file order, which the tests compare exactly; an absent file
  // gives an empty list rather than a failure.
  std::vector<std::string> written() {
    std::vector<std::string> names;
    if (!fs::exists(work / "out.vPRT")) return names;
    for (const auto& c : readScene(work / "out.vPRT").configurations) names.push_back(c.name);
    return names;
  }
  // Reads the model's active simplified representation, wraps its id in a model item of that model
  // and reads the item's name. A failed lookup is recorded as a test failure, but a name is still
  // read from the zeroed representation.
  static std::string repNameOf(ProMdl model) {
    ProSimprep rep{};
    EXPECT_EQ(ProSimprepActiveGet(static_cast<ProSolid>(model), &rep), PRO_TK_NO_ERROR);
    ProModelitem item{PRO_SIMP_REP, rep.id, model};
    ProName name = {};
    ProModelitemNameGet(&item, name);
    return std::string(ProEString(name).GetString());
  }
  std::string activeRepName() { return repNameOf(plate); }
  // Activates the named representation on the plate; the ASSERTs stop the test if the host knows
  // no such representation.
  void activate(const wchar_t* rep) {
    ProSimprep r{};
    ASSERT_EQ(ProSimprepInit(rep, 0, static_cast<ProSolid>(plate), &r), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProSimprepActivate(static_cast<ProSolid>(plate), &r), PRO_TK_NO_ERROR);
  }
  // The session must hold exactly the recorded models, and any temporary file left behind must
  // have no extension, which is how a left-over preview file would show.
  void expectHostAsBefore() {
    EXPECT_EQ(sessionModels(), models);
    for (const std::string& f : tempFiles()) EXPECT_EQ(fs::path(f).extension(), "") << f;
  }

  // The part opened in SetUp; representation checks without a model argument read this one.
  ProMdl plate = nullptr;
  VXScene* scene = nullptr;
  // Snapshot of the session taken in SetUp; tests that retrieve an instance themselves take it
  // again, so that instance must still be there afterwards.
  std::vector<std::string> models;
};

// familyTableOption is passed to setFamilyTableOption; configurations lists the expected names in
// the order they are written.
struct OptionCase {
  const char* name;
  int familyTableOption;
  std::vector<std::string> configurations;
};

class ConfigurationOptions : public ConfigurationRoads,
                             public testing::WithParamInterface<OptionCase> {};

// Whatever the option, the plate must be back in its master representation and the host unchanged
// after the publish.
TEST_P(ConfigurationOptions, MakeTheirConfigurationsInOrder) {
  ProEExportSettings::getInstance()->setFamilyTableOption(GetParam().familyTableOption, 2);
  EXPECT_EQ(publishConfigurations(scene), PublishResult::kWritten);
  EXPECT_EQ(written(), GetParam().configurations);
  EXPECT_EQ(activeRepName(), "Master Rep");
  expectHostAsBefore();
  // Bodies of different configurations of one scene never share a number.
  std::set<std::string> bodies;
  vexcore::model::Scene file = readScene(work / "out.vPRT");
  // insert(...).second is false for a name already seen, so a body number reused by two
  // configurations fails here.
  for (const auto& body : file.bodies) EXPECT_TRUE(bodies.insert(body.name).second) << body.name;
  // Each configuration contributes at least one distinct body, so there are at least as many names
  // as configurations.
  EXPECT_GE(bodies.size(), GetParam().configurations.size());
}

// Option 3 crosses the instances (Default, PLATE_THIN, PLATE_PLAIN) with the representations
// (master first), 3 x 2 = 6 names in the form "instance [ representation ]"; option 2 gives the
// bare representation names, option 1 the bare instance names.
INSTANTIATE_TEST_SUITE_P(
    Options, ConfigurationOptions,
    testing::Values(OptionCase{"Both",
                               3,
                               {"Default [ Master Rep ]", "Default [ NO_CORNER_HOLES ]",
                                "PLATE_THIN [ Master Rep ]", "PLATE_THIN [ NO_CORNER_HOLES ]",
                                "PLATE_PLAIN [ Master Rep ]", "PLATE_PLAIN [ NO_CORNER_HOLES ]"}},
                    OptionCase{"Representations", 2, {"Master Rep", "NO_CORNER_HOLES"}},
                    OptionCase{
                        "FamilyTableInstances", 1, {"Default", "PLATE_THIN", "PLATE_PLAIN"}}),
    [](const testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The publish runs with the user's representation active; afterwards that representation, not the
// master, must be active again.
TEST_F(ConfigurationRoads, UserRepresentationIsActiveAgainAfterwards) {
  activate(L"NO_CORNER_HOLES");
  EXPECT_EQ(publishConfigurations(scene), PublishResult::kWritten);
  EXPECT_EQ(written().size(), 6u);
  EXPECT_EQ(activeRepName(), "NO_CORNER_HOLES");
  expectHostAsBefore();
}

// PLATE_THIN is retrieved by the user before the publish and the snapshot taken again, so the
// publish may not erase an instance it did not bring into session itself.
TEST_F(ConfigurationRoads, InstanceTheUserHadOpenStaysInSession) {
  ProFamtable table{};
  ASSERT_EQ(ProFamtableInit(plate, &table), PRO_TK_NO_ERROR);
  ProFaminstance thin{};
  std::wcscpy(thin.name, L"PLATE_THIN");
  thin.parent = plate;
  ProMdl open = nullptr;
  ASSERT_EQ(ProFaminstanceRetrieve(&thin, &open), PRO_TK_NO_ERROR);
  models = sessionModels();
  EXPECT_EQ(publishConfigurations(scene), PublishResult::kWritten);
  EXPECT_EQ(written().size(), 6u);
  expectHostAsBefore();
}

// Family-table road: an instance the user has open in a window keeps its window and its own view.
TEST_F(ConfigurationRoads, FamilyTableRoadLeavesAnOpenInstanceAsItWas) {
  ProEExportSettings::getInstance()->setFamilyTableOption(1, 2);
  ProFaminstance thin{};
  std::wcscpy(thin.name, L"PLATE_THIN");
  thin.parent = plate;
  ProMdl open = nullptr;
  ASSERT_EQ(ProFaminstanceRetrieve(&thin, &open), PRO_TK_NO_ERROR);
  int userWindow = 0, window = 0;
  ASSERT_EQ(ProWindowCurrentGet(&userWindow), PRO_TK_NO_ERROR);
  // A window of its own for the instance: it is made current, the instance is displayed in it, and
  // the user's window is made current again.
  ASSERT_EQ(ProObjectwindowCreate(L"PLATE_THIN", PRO_MDL_PART, &window), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProWindowCurrentSet(window), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlDisplay(open), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProWindowCurrentSet(userWindow), PRO_TK_NO_ERROR);
  // A quarter turn about the z axis plus a translation of (5, 6, 7), unlike any default view, so a
  // view the publish reset or left changed shows up element by element below.
  ProMatrix own = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 1}};
  ASSERT_EQ(ProViewMatrixSet(open, nullptr, own), PRO_TK_NO_ERROR);
  models = sessionModels();

  EXPECT_EQ(publishConfigurations(scene), PublishResult::kWritten);
  EXPECT_EQ(written(), (std::vector<std::string>{"Default", "PLATE_THIN", "PLATE_PLAIN"}));
  expectHostAsBefore();
  ProMatrix after;
  ASSERT_EQ(ProViewMatrixGet(open, nullptr, after), PRO_TK_NO_ERROR);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(after[r][c], own[r][c]);
  int shownIn = 0;
  // The instance must still be shown in the window created for it above.
  EXPECT_EQ(ProMdlWindowGet(open, &shownIn), PRO_TK_NO_ERROR);
  EXPECT_EQ(shownIn, window);
}

TEST_F(ConfigurationRoads, NoConfigurationFilledWritesNoFile) {
  // With configuration creation made to fail by the injection, no configuration is filled, so no
  // file may appear and the failure message is shown.
  vexctl::injectFailure("VXScene::createConfiguration", 0, 0);
  EXPECT_EQ(publishConfigurations(scene), PublishResult::kNotWritten);
  EXPECT_FALSE(fs::exists(work / "out.vPRT"));
  EXPECT_TRUE(shown("IDS_PM_FILE_EXPORT_FAILED"));
  expectHostAsBefore();
}

TEST_F(ConfigurationRoads, DefaultConfigurationSaysItWroteTheFile) {
  // The single-configuration road reports kWritten and writes just "Default".
  EXPECT_EQ(publishDefaultConfiguration(scene), PublishResult::kWritten);
  EXPECT_EQ(written(), std::vector<std::string>{"Default"});
}

TEST_F(ConfigurationRoads, DefaultConfigurationNotTranslatedSaysNothingWasWritten) {
  vexctl::injectFailure("VXScene::createConfiguration", 0, 0);
  EXPECT_EQ(publishDefaultConfiguration(scene), PublishResult::kNotWritten);
  EXPECT_FALSE(fs::exists(work / "out.vPRT"));
  EXPECT_TRUE(shown("IDS_PM_FILE_EXPORT_FAILED"));
}

// A cancelled dialog reports kNotRun, distinct from the kNotWritten of a failed write, and must
// still put the user's representation back.
TEST_F(ConfigurationRoads, CancelledDialogWritesNothingAndPutsThePartBack) {
  activate(L"NO_CORNER_HOLES");
  ProEExportSettings::getInstance()->setConfigDialogOption(3, 2);
  vexctl::uiScriptAdd("ShowConfigDlg", {{vexctl::UiEventKind::Answer, "", "cancel"}});
  EXPECT_EQ(publishConfigurations(scene), PublishResult::kNotRun);
  EXPECT_FALSE(fs::exists(work / "out.vPRT"));
  EXPECT_EQ(activeRepName(), "NO_CORNER_HOLES");
  expectHostAsBefore();
}

// Option 3 brings up the dialog; answering "current" with "remember" stores 1 in option 2, so
// later publishes skip the dialog.
TEST_F(ConfigurationRoads, DialogCurrentOnlyWithRememberStoresTheChoice) {
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setConfigDialogOption(3, 2);
  vexctl::uiScriptAdd("ShowConfigDlg", {{vexctl::UiEventKind::Answer, "", "ok current remember"}});
  EXPECT_EQ(publishConfigurations(scene), PublishResult::kWritten);
  EXPECT_EQ(written(), std::vector<std::string>{"Default"});
  EXPECT_EQ(s->getConfigDialogOption(2), 1);
}

// The batch road shows no dialog and, from the fixture's settings, publishes all six
// configurations.
TEST_F(ConfigurationRoads, BatchRoadPublishesEveryConfiguration) {
  PublishOptions options;
  options.version = kRecordVersion;
  EXPECT_EQ(batchPublishConfigurations(scene, &options), PublishResult::kWritten);
  EXPECT_EQ(written().size(), 6u);
  EXPECT_EQ(activeRepName(), "Master Rep");
  expectHostAsBefore();
}

// With family-table instances only, the batch road publishes each family entry as it is.
TEST_F(ConfigurationRoads, BatchRoadWithInstancesOnlyNamesThemAfterTheirModels) {
  ProEExportSettings::getInstance()->setFamilyTableOption(1, 2);
  PublishOptions options;
  options.version = kRecordVersion;
  // The family-table option 1 gives bare instance names, in family-table order.
  EXPECT_EQ(batchPublishConfigurations(scene, &options), PublishResult::kWritten);
  EXPECT_EQ(written(), (std::vector<std::string>{"Default", "PLATE_THIN", "PLATE_PLAIN"}));
  expectHostAsBefore();
}

// The family-table dialog with one instance chosen: that configuration alone, without preview.
TEST_F(ConfigurationRoads, FamilyTableDialogWithOneInstanceChosen) {
  ProEExportSettings* s = ProEExportSettings::getInstance();
  s->setFamilyTableOption(1, 2);
  s->setConfigDialogOption(3, 2);
  // "selected 2" ticks the second listed entry, which in family-table order is PLATE_THIN.
  vexctl::uiScriptAdd("ShowConfigDlg", {{vexctl::UiEventKind::Answer, "", "ok selected 2"}});
  EXPECT_EQ(publishConfigurations(scene), PublishResult::kWritten);
  ASSERT_EQ(written(), std::vector<std::string>{"PLATE_THIN"});
  EXPECT_TRUE(readScene(work / "out.vPRT").configurations[0].preview.empty());
  // A choice of single entries is not remembered, so option 2 keeps the 3 set above.
  EXPECT_EQ(s->getConfigDialogOption(2), 3);  // a choice of single entries stores nothing
  expectHostAsBefore();
}

// With a user representation active, the batch road publishes only "Default".
TEST_F(ConfigurationRoads, BatchRoadWithAUserRepresentationPublishesDefaultOnly) {
  activate(L"NO_CORNER_HOLES");
  PublishOptions options;
  options.version = kRecordVersion;
  EXPECT_EQ(batchPublishConfigurations(scene, &options), PublishResult::kWritten);
  EXPECT_EQ(written(), std::vector<std::string>{"Default"});
}

// An instance the user has open in some representation: every road publishes each configuration
// in the representation its name gives (the master where none is named), and puts the instance
// back in the representation it was in.
struct OpenInstanceCase {
  const char* name;
  const char* road;           // "dialogless", "batch" or "family"
  const wchar_t* openIn;      // the instance's representation; null for the master
  const char* masterConfig;   // the configuration of the instance in the master
  const char* reducedConfig;  // ... in NO_CORNER_HOLES, or null when the road makes none
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const OpenInstanceCase& c, std::ostream* os) {
  *os << c.name;
}

class OpenInstanceRepresentation : public ConfigurationRoads,
                                   public testing::WithParamInterface<OpenInstanceCase> {
 protected:
  // Counts the holes of the named configuration in out.vPRT; an unknown name adds a failure and
  // returns 0, so the caller's count check fails as well.
  size_t holesOf(const std::string& configuration) {
    for (const auto& c : readScene(work / "out.vPRT").configurations)
      if (c.name == configuration) return c.holes.size();
    ADD_FAILURE() << "no configuration " << configuration;
    return 0;
  }
};

// PLATE_THIN is opened by the user, optionally in NO_CORNER_HOLES, before any road runs; its
// representation is recorded so the publish can be shown to put it back.
TEST_P(OpenInstanceRepresentation, PublishesTheNamedRepresentationAndPutsTheInstanceBack) {
  const OpenInstanceCase& c = GetParam();
  ProFaminstance thin{};
  std::wcscpy(thin.name, L"PLATE_THIN");
  thin.parent = plate;
  ProMdl open = nullptr;
  ASSERT_EQ(ProFaminstanceRetrieve(&thin, &open), PRO_TK_NO_ERROR);
  if (c.openIn) {
    ProSimprep r{};
    ASSERT_EQ(ProSimprepInit(c.openIn, 0, static_cast<ProSolid>(open), &r), PRO_TK_NO_ERROR);
    ASSERT_EQ(ProSimprepActivate(static_cast<ProSolid>(open), &r), PRO_TK_NO_ERROR);
  }
  // Read after the optional activation, so it is the representation the instance must be in
  // afterwards (checked at the end).
  std::string before = repNameOf(open);
  models = sessionModels();

  std::string road = c.road;
  PublishOptions options;
  options.version = kRecordVersion;
  // Only the family road changes the option; "dialogless" runs on the fixture's settings, "batch"
  // through batchPublishConfigurations.
  if (road == "family") ProEExportSettings::getInstance()->setFamilyTableOption(1, 2);
  EXPECT_EQ(
      road == "batch" ? batchPublishConfigurations(scene, &options) : publishConfigurations(scene),
      PublishResult::kWritten);
  // Through the bore, the four corner holes and the blind hole; the reduced representation has
  // no corner holes.
  EXPECT_EQ(holesOf(c.masterConfig), 6u);
  // The family road makes no representation configurations, so its case has no reduced name to
  // check.
  if (c.reducedConfig) {
    EXPECT_EQ(holesOf(c.reducedConfig), 2u);
  }
  EXPECT_EQ(repNameOf(open), before);
  // The plate itself must also be back in its master representation.
  EXPECT_EQ(activeRepName(), "Master Rep");
  expectHostAsBefore();
}

// For each road the instance's configurations are named by the representation they are in,
// whichever one the user had open; on the family road the configuration carries the bare instance
// name.
INSTANTIATE_TEST_SUITE_P(
    Roads, OpenInstanceRepresentation,
    testing::Values(OpenInstanceCase{"ReducedDialogless", "dialogless", L"NO_CORNER_HOLES",
                                     "PLATE_THIN [ Master Rep ]", "PLATE_THIN [ NO_CORNER_HOLES ]"},
                    OpenInstanceCase{"MasterDialogless", "dialogless", nullptr,
                                     "PLATE_THIN [ Master Rep ]", "PLATE_THIN [ NO_CORNER_HOLES ]"},
                    OpenInstanceCase{"ReducedBatch", "batch", L"NO_CORNER_HOLES",
                                     "PLATE_THIN [ Master Rep ]", "PLATE_THIN [ NO_CORNER_HOLES ]"},
                    OpenInstanceCase{"MasterBatch", "batch", nullptr, "PLATE_THIN [ Master Rep ]",
                                     "PLATE_THIN [ NO_CORNER_HOLES ]"},
                    OpenInstanceCase{"ReducedFamilyTable", "family", L"NO_CORNER_HOLES",
                                     "PLATE_THIN", nullptr}),
    [](const testing::TestParamInfo<OpenInstanceCase>& info) {
      return std::string(info.param.name);
    });

// The option and the first four dialog texts it should produce, already quoted as the recorder
// writes them.
struct CaptionCase {
  int familyTableOption;
  const char* firstFour;
};

// Based on PublishTest directly: no plate is opened, the dialog is driven with its own item list.
class DialogCaptions : public PublishTest, public testing::WithParamInterface<CaptionCase> {};

// The four texts of the family-table option, then the shared ones, the seventh none; the
// entries with their ticks; the user's ticks come back into the list.
TEST_P(DialogCaptions, FollowTheFamilyTableOption) {
  // The staged plug-in and its text folder, with LANG set to english, supply the captions compared
  // below.
  vexhost::Session::instance().setPlugin((vextest::stageDir() / "vexcad.dll").string(),
                                         (vextest::stageDir() / "text").string());
  vextest::ScopedEnv lang("LANG", "english");
  ProEExportSettings::getInstance()->setFamilyTableOption(GetParam().familyTableOption, 2);
  ProEExportSettings::getInstance()->setDocumentType(PRO_MDL_PART);
  // The first entry starts unticked and the second ticked (the one-argument ItemData leaves it
  // unticked), as the recorded "=0" and "=1" show.
  std::vector<ItemData> items{ItemData("A [ B ]"), ItemData(true, "C")};
  vexctl::uiScriptAdd("ShowConfigDlg",
                      {{vexctl::UiEventKind::Answer, "", "ok selected 1 remember"}});
  // Starting values opposite to the scripted answer, so each flag can be seen to be set by the
  // dialog.
  bool current = true, selected = false, remember = false;
  EXPECT_EQ(showConfigurationDlg(current, selected, remember, items), 0);
  EXPECT_FALSE(current);
  EXPECT_TRUE(selected);
  EXPECT_TRUE(remember);
  // The answer ticked only entry 1, so the ticks read back from the dialog are the reverse of the
  // starting ones.
  EXPECT_TRUE(items[0].getStatus());
  EXPECT_FALSE(items[1].getStatus());
  std::vector<std::string> shown = vexctl::uiRecorded();
  ASSERT_EQ(shown.size(), 1u);
  // Captions in order: four depending on the option, "Select All", "Clear All", a seventh that is
  // null, "Remember my choice", "Publish", "Cancel", then each entry with its starting tick.
  EXPECT_EQ(shown[0], std::string("ShowConfigDlg captions ") + GetParam().firstFour +
                          " \"Select All\" \"Clear All\" null \"Remember my choice\" \"Publish\" "
                          "\"Cancel\" entries \"A [ B ]\"=0 \"C\"=1");
}

INSTANTIATE_TEST_SUITE_P(
    Options, DialogCaptions,
    testing::Values(
        CaptionCase{1,
                    "\"Family Table Instances\" \"Choose the family-table instances to publish.\" "
                    "\"Publish the current instance only\" \"Publish the selected instances\""},
        CaptionCase{2,
                    "\"Simplified Representations\" \"Choose the simplified representations to "
                    "publish.\" \"Publish the current representation only\" \"Publish the selected "
                    "representations\""},
        CaptionCase{3,
                    "\"Configurations\" \"Choose the family-table instances and simplified "
                    "representations to publish.\" \"Publish the current configuration only\" "
                    "\"Publish the selected configurations\""}));

}  // namespace
