// The export options dialog: what it opens with (stamp test, enabling rules), OK storing every
// component (export_configs always on), Reset, Cancel and close storing nothing, the choices that
// take effect at once, the stamp dialog, and a dialog the host cannot show.
#include "ProEUIExportOptionsDlg.h"
#include "ShowDialogs.h"
#include "SmallCommands.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;
using uitest::closeWindow;
using uitest::press;
using uitest::set;
using uitest::UiTest;

// Resource name of the export options dialog, used both to queue scripted events for it and to
// look up the components it last showed.
constexpr const char* kDialog = "pm_dlg_options_prof";

// Fixture that fills every stored option with a known value before each test, so a test can tell
// what the dialog opened with from what OK, Reset or a click wrote.
class OptionsDialog : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Known settings, different from what Reset and the test scripts choose.
    ProEExportSettings& s = *settings;
    s.setQuality(60);
    s.setStamp(false);
    s.setLastBmpPath("");
    s.setLastAlignment(2);
    s.setMaintainAspectRatio(false);
    s.setDoNotResize(false);
    // Kind 2 is the part and kind 1 the assembly, as the order of storedOptions and the expected
    // OK vector show.
    s.setExportMassProperty(false, 2);
    s.setExportDatums(true, 2);
    s.setConfigDialogOption(1, 2);
    s.setFamilyTableOption(1, 2);
    s.setExportMassProperty(false, 1);
    s.setExportHidden(true);
    s.setExportDatums(true, 1);
    s.setExportWithNode(false);
    s.setExportBOMTable(true);
    s.setBOMTableOption(2);
    s.setConfigDialogOption(2, 1);
    s.setFamilyTableOption(2, 1);
    s.setExportShaded(false);
    s.setSheetDialogOption(1);
    // Off here, so a test can see that OK always turns export_configs on and that leaving the
    // dialog never does.
    s.setExportConfigs(false);
    // With document type 1 the with-node box opens by the kind-1 datums, which are on, so it opens
    // enabled; WithNodeStartsByTheDatumsOfTheKeptKind switches to type 2.
    s.setDocumentType(1);
  }
  // Queues the events for the dialog's showing and returns the status of runExportOptionsDialog,
  // kDialogConfirmed after OK and kDialogRefused otherwise.
  static int run(std::vector<uitest::UiEvent> events) {
    vexctl::uiScriptAdd(kDialog, std::move(events));
    return runExportOptionsDialog();
  }
  // Looks up a component as the dialog last showed it; when it is missing the EXPECT names it and
  // a static empty component is returned, so the reference stays valid and the test goes on.
  static const vexhost::Component& widget(const std::string& name) {
    const vexhost::Component* c = lastShownComponent(kDialog, name);
    EXPECT_NE(c, nullptr) << name;
    static vexhost::Component none;
    return c ? *c : none;
  }
  // The first selected entry of a radio group, or an empty string when nothing is selected.
  static std::string selection(const std::string& group) {
    const auto& c = widget(group);
    return c.selected.empty() ? "" : c.selected.front();
  }
  // The options the dialog stores, in the order of kStoredOrder.
  std::vector<int> storedOptions() const {
    ProEExportSettings& s = *settings;
    return {s.getQuality(),
            s.isExportMassProperty(2),
            s.isExportDatums(2),
            s.getConfigDialogOption(2),
            s.getFamilyTableOption(2),
            s.isExportMassProperty(1),
            s.isExportHidden(),
            s.isExportWithNode(),
            s.isExportDatums(1),
            s.getBOMTableOption(),
            s.isExportBOMTable(),
            s.getConfigDialogOption(1),
            s.getFamilyTableOption(1),
            s.isExportShaded(),
            s.getSheetDialogOption(),
            s.isStamp(),
            s.isExportConfigs()};
  }
  // An image file for the stamp.
  std::string stampImage() const {
    // Any file will do, as long as it exists; the opening stamp test only checks whether the stamp
    // image is there.
    vextest::writeFile(work / "stamp.bmp", "BM");
    return uitest::windowsPath(work / "stamp.bmp");
  }
};

TEST_F(OptionsDialog, OpensWithTheSettings) {
  // Cancel ends the showing without storing; the components are then read from the record of what
  // was shown.
  EXPECT_EQ(run({press("btnCancel")}), kDialogRefused);
  EXPECT_EQ(widget("sldQuality").value, 60);
  EXPECT_FALSE(widget("chkPartExportMassProperty").checked);
  EXPECT_TRUE(widget("chkPartExportDatums").checked);
  // Kind-2 option 1 shows as "Current" and family table option 1 as "FamilyTableInstances"; for
  // kind 1, option 2 shows as "All" and "SimpReps", BOM option 2 as "AllParts" and sheet option 1
  // as "CurrentSheet".
  EXPECT_EQ(selection("radioGroupPartConfigOptions"), "Current");
  EXPECT_EQ(selection("radioGroupPartFamilyTableOptions"), "FamilyTableInstances");
  EXPECT_FALSE(widget("chkExportMassProperty").checked);
  EXPECT_TRUE(widget("chkExportHidden").checked);
  EXPECT_EQ(selection("radioGroupBOMTableOptions"), "AllParts");
  EXPECT_EQ(selection("radioGroupConfigOptions"), "All");
  EXPECT_EQ(selection("radioGroupFamilyTableOptions"), "SimpReps");
  EXPECT_FALSE(widget("chkExportShaded").checked);
  EXPECT_EQ(selection("radioGroupSheetOptions"), "CurrentSheet");
  EXPECT_FALSE(widget("chkStamp").checked);
  // The stamp button is enabled only while the stamp box is checked, and stamp is off in SetUp.
  EXPECT_FALSE(widget("btnStamp").enabled);
  EXPECT_TRUE(widget("chkExportWithNode").enabled);
  EXPECT_TRUE(logged("ProEUIExportOptionsDlg::getConfigOptions"));
}

TEST_F(OptionsDialog, OkStoresEveryComponentAndTheRegistry) {
  // Each choice maps back to a number: part "All" is 2, "Both" is 3, "TopLevel" is 1, "showDialog"
  // is 3 and "AllSheets" is 2, as the expected vector below shows.
  ASSERT_EQ(
      run({set("sldQuality", "80"), set("chkPartExportMassProperty", "on"),
           set("chkPartExportDatums", "off"), set("radioGroupPartConfigOptions", "All"),
           set("radioGroupPartFamilyTableOptions", "Both"), set("chkExportMassProperty", "on"),
           set("chkExportHidden", "off"), set("chkExportWithNode", "on"),
           set("chkExportDatums", "off"), set("radioGroupBOMTableOptions", "TopLevel"),
           set("chkExportBOMTable", "off"), set("radioGroupConfigOptions", "showDialog"),
           set("radioGroupFamilyTableOptions", "FamilyTableInstances"),
           set("chkExportShaded", "on"), set("radioGroupSheetOptions", "AllSheets"),
           press("btnOK")}),
      kDialogConfirmed);
  // quality; part mass, datums, configurations, family table; assembly mass, hidden, with node,
  // datums; BOM option, BOM; configurations, family table; shaded, sheets, stamp; and
  // export_configs, which OK always stores on.
  EXPECT_EQ(storedOptions(),
            (std::vector<int>{80, 1, 0, 2, 3, 1, 0, 1, 0, 1, 0, 3, 1, 1, 2, 0, 1}));
  // OK writes the options to the registry as well as to the settings.
  EXPECT_EQ(registryNumber("quality"), 80);
  EXPECT_EQ(registryNumber("export_configs"), 1);
  EXPECT_EQ(registryNumber("part_family_table_option"), 3);
  EXPECT_EQ(registryNumber("export_hidden"), 0);
  EXPECT_TRUE(logged("ProEUIExportOptionsDlg::setConfigOptions"));
}

TEST_F(OptionsDialog, ResetThenOkStoresTheResetValues) {
  // Stamp is on with an existing image, so the dialog opens with the stamp checked, and Reset has
  // to switch it off.
  settings->setLastBmpPath(stampImage().c_str());
  settings->setStamp(true);
  ASSERT_EQ(run({press("btnReset"), press("btnOK")}), kDialogConfirmed);
  // Reset gives quality 25, kind-1 datums 0 and BOM on, which is why with-node ends disabled and
  // the BOM group enabled below.
  EXPECT_EQ(storedOptions(),
            (std::vector<int>{25, 1, 0, 3, 3, 1, 0, 0, 0, 1, 1, 3, 3, 1, 3, 0, 1}));
  EXPECT_EQ(registryText("last_bmp_path"), "");
  EXPECT_FALSE(widget("btnStamp").enabled);
  EXPECT_FALSE(widget("chkExportWithNode").enabled);
  EXPECT_TRUE(widget("radioGroupBOMTableOptions").enabled);
}

// Reset changes only the components until OK, but its stamp part acts at once: image path emptied,
// alignment 0, aspect ratio and do-not-resize on, all of which outlast Cancel.
TEST_F(OptionsDialog, ResetThenCancelKeepsTheOptionsButClearsTheStampImage) {
  settings->setLastBmpPath(stampImage().c_str());
  EXPECT_EQ(run({press("btnReset"), press("btnCancel")}), kDialogRefused);
  ProEExportSettings& s = *settings;
  EXPECT_EQ(s.getQuality(), 60);
  EXPECT_TRUE(s.isExportDatums(1));
  EXPECT_EQ(s.getSheetDialogOption(), 1);
  EXPECT_FALSE(s.isExportConfigs());
  EXPECT_TRUE(s.isMaintainAspectRatio());
  EXPECT_TRUE(s.isDoNotResize());
  EXPECT_EQ(std::string(s.getLastBmpPath().GetString()), "");
  EXPECT_EQ(s.getLastAlignment(), 0);
  // Cancel never reaches setConfigOptions, so the options keep their SetUp values.
  EXPECT_FALSE(logged("ProEUIExportOptionsDlg::setConfigOptions"));
}

// The image is missing, so the opening stamp test turns the stamp off in the settings themselves,
// not only in the checkbox, and Cancel does not bring it back.
TEST_F(OptionsDialog, StampWithoutItsImageOpensOffAndStaysOffAfterCancel) {
  settings->setStamp(true);
  settings->setLastBmpPath(uitest::windowsPath(work / "gone.bmp").c_str());
  EXPECT_EQ(run({press("btnCancel")}), kDialogRefused);
  EXPECT_FALSE(widget("chkStamp").checked);
  EXPECT_FALSE(widget("btnStamp").enabled);
  EXPECT_FALSE(settings->isStamp());
}

TEST_F(OptionsDialog, StampWithItsImageOpensOn) {
  settings->setStamp(true);
  settings->setLastBmpPath(stampImage().c_str());
  EXPECT_EQ(run({press("btnCancel")}), kDialogRefused);
  EXPECT_TRUE(widget("chkStamp").checked);
  EXPECT_TRUE(widget("btnStamp").enabled);
  EXPECT_TRUE(settings->isStamp());
}

TEST_F(OptionsDialog, StampDialogChoiceTakesEffectAtOnce) {
  std::string image = stampImage();
  // Scripted answer for the stamp setting dialog: OK with alignment 3, aspect ratio kept, no
  // resize and the image just written.
  uitest::answer("ShowStampSettingDlg", "ok align 3 keep 1 noresize 1 image " + image);
  // The stamp box has to be on first, or the stamp button would be disabled and the press would do
  // nothing.
  EXPECT_EQ(run({set("chkStamp", "on"), press("btnStamp"), press("btnCancel")}), kDialogRefused);
  EXPECT_TRUE(settings->isStamp()) << "the stamp box acts at once";
  EXPECT_EQ(std::string(settings->getLastBmpPath().GetString()), image);
  EXPECT_EQ(settings->getLastAlignment(), 3);
  EXPECT_TRUE(settings->isMaintainAspectRatio());
  EXPECT_TRUE(settings->isDoNotResize());
}

// A stamp image path longer than a Windows path is held whole, not cut to a 260-character
// buffer (or written past it).
TEST_F(OptionsDialog, LongStampPathIsKeptWhole) {
  // A 150-character folder and a 150-character file name make a path of more than 300 characters
  // once the work folder is added, which the ASSERT_GT checks.
  fs::path folder = work / std::string(150, 'a');
  fs::create_directories(folder);
  vextest::writeFile(folder / (std::string(150, 'b') + ".bmp"), "BM");
  std::string path = uitest::windowsPath(folder / (std::string(150, 'b') + ".bmp"));
  ASSERT_GT(path.size(), 300u);
  settings->setLastBmpPath(path.c_str());
  settings->setStamp(true);
  // The stamp dialog is cancelled, so the stored path must come out exactly as it went in, with
  // none of it lost on the way into and out of that dialog.
  uitest::answer("ShowStampSettingDlg", "cancel");
  // The status is of no interest; only the stamp dialog being opened and the path being kept are
  // checked.
  run({press("btnStamp"), press("btnCancel")});
  EXPECT_TRUE(recorded("ShowStampSettingDlg"));
  EXPECT_EQ(std::string(settings->getLastBmpPath().GetString()), path);
}

// The with-node box writes its setting as soon as it is clicked, so Cancel leaves it on.
TEST_F(OptionsDialog, WithNodeClickStaysAfterCancel) {
  EXPECT_EQ(run({set("chkExportWithNode", "on"), press("btnCancel")}), kDialogRefused);
  EXPECT_TRUE(settings->isExportWithNode());
  EXPECT_TRUE(widget("chkExportWithNode").checked);
}

// Two showings: in the first both boxes go off and their dependents are disabled; in the second
// they go off and on again, which enables the dependents once more.
TEST_F(OptionsDialog, DatumsAndBomBoxesEnableTheirDependents) {
  run({set("chkExportDatums", "off"), set("chkExportBOMTable", "off"), press("btnCancel")});
  EXPECT_FALSE(widget("chkExportWithNode").enabled);
  EXPECT_FALSE(widget("radioGroupBOMTableOptions").enabled);
  run({set("chkExportDatums", "off"), set("chkExportDatums", "on"), set("chkExportBOMTable", "off"),
       set("chkExportBOMTable", "on"), press("btnCancel")});
  EXPECT_TRUE(widget("chkExportWithNode").enabled);
  EXPECT_TRUE(widget("radioGroupBOMTableOptions").enabled);
}

// The opening enable state of with-node follows the datums of the document type kept in the
// settings, here kind 2 with datums off, even though the kind-1 datums box shows checked.
TEST_F(OptionsDialog, WithNodeStartsByTheDatumsOfTheKeptKind) {
  settings->setDocumentType(2);  // the last export was a part
  settings->setExportDatums(false, 2);
  settings->setExportDatums(true, 1);
  run({press("btnCancel")});
  EXPECT_FALSE(widget("chkExportWithNode").enabled);
  EXPECT_TRUE(widget("chkExportDatums").checked);
}

TEST_F(OptionsDialog, BomOffStartsWithTheGroupDisabled) {
  settings->setExportBOMTable(false);
  run({press("btnCancel")});
  EXPECT_FALSE(widget("radioGroupBOMTableOptions").enabled);
}

// The three ways of leaving without OK: Cancel, closing the window, and running out of queued
// events.
class OptionsLeft : public OptionsDialog, public testing::WithParamInterface<uitest::ScriptCase> {};

TEST_P(OptionsLeft, StoresNothingAndShowsNoMessage) {
  // Queues a quality and shaded change first; Cancel and Close replace it with their own events,
  // while QueueRunsOut, with no events, keeps it, so the dialog still sees changes before its
  // queue runs out.
  vexctl::uiScriptAdd(kDialog, {set("sldQuality", "99"), set("chkExportShaded", "on")});
  if (!GetParam().events.empty()) vexctl::uiScriptClear();
  vexctl::uiScriptAdd(kDialog, GetParam().events);
  // Export_Options returns 0 however the dialog ends, so the result is judged from the settings,
  // the messages and the registry.
  EXPECT_EQ(Export_Options(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(settings->getQuality(), 60);
  // Unlike with-node or stamp, the shaded box only takes effect through OK.
  EXPECT_FALSE(settings->isExportShaded());
  EXPECT_FALSE(settings->isExportConfigs());
  EXPECT_FALSE(shown("IDS_PM_OPTION_CHANGED"));
  EXPECT_EQ(registryNumber("quality"), -1000);
  EXPECT_FALSE(logged("ProEUIExportOptionsDlg::setConfigOptions"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, OptionsLeft,
    testing::Values(uitest::ScriptCase{"Cancel", {set("sldQuality", "99"), press("btnCancel")}},
                    uitest::ScriptCase{"Close", {set("sldQuality", "99"), closeWindow()}},
                    uitest::ScriptCase{"QueueRunsOut", {}}),
    uitest::caseName<testing::TestParamInfo<uitest::ScriptCase>>);

TEST_F(OptionsDialog, OkShowsTheOptionsChangedMessage) {
  // Only OK, with no change, is enough for Export_Options to show the options-changed message.
  vexctl::uiScriptAdd(kDialog, {press("btnOK")});
  EXPECT_EQ(Export_Options(nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(shown("IDS_PM_OPTION_CHANGED"));
}

// A dialog the host cannot create or show is no OK: nothing stored, nothing said, and the stamp
// is not switched off by a test the user never saw.
TEST_F(OptionsDialog, WithoutItsResourceNothingIsStored) {
  // Without its resource the dialog cannot be created; Export_Options must then behave as if
  // nothing was chosen.
  removeResource(kDialog);
  settings->setStamp(true);
  settings->setLastBmpPath(uitest::windowsPath(work / "gone.bmp").c_str());
  EXPECT_EQ(Export_Options(nullptr, nullptr, nullptr), 0);
  EXPECT_FALSE(shown("IDS_PM_OPTION_CHANGED"));
  EXPECT_FALSE(settings->isExportConfigs());
  // The image is missing, yet the stamp stays on, because the opening stamp test only runs once
  // the dialog is actually shown.
  EXPECT_TRUE(settings->isStamp());
  EXPECT_EQ(registryNumber("quality"), -1000);
}

TEST_F(OptionsDialog, DialogTheHostCannotShowStoresNothing) {
  // Only the first activation call fails, so the dialog is created but never shown; the status is
  // kDialogRefused and nothing is stored.
  vexctl::injectFailure("ProUIDialogActivate", 1, PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(runExportOptionsDialog(), kDialogRefused);
  // Cleared before the checks, so the failure cannot reach any later call or test.
  vexctl::clearInjections();
  EXPECT_FALSE(settings->isExportConfigs());
  EXPECT_EQ(registryNumber("quality"), -1000);
}

}  // namespace
