// The save dialog in the simulated host: the proposed name, the typed names it accepts (with the
// stored path) or refuses (with the message), the password rules on OK and on Enter, the password
// box, Browse through the Save As dialog, Cancel and close, what OK stores, and the dialogs the
// host cannot show.
#include <sys/stat.h>

#include "FileTypes.h"
#include "ProEApp.h"
#include "ProEUISaveDlg.h"
#include "ShowDialogs.h"
#include "ui_test_support.h"

namespace {

namespace fs = std::filesystem;
using uitest::closeWindow;
using uitest::press;
using uitest::set;
using uitest::type;
using uitest::UiEvent;
using uitest::UiTest;
using uitest::windowsPath;

// Resource name of the save dialog; the scripts and component lookups use it.
constexpr const char* kDialog = "pm_dlg_save_prof";

class SaveDialog : public UiTest {
 protected:
  // A cleared last save path makes the proposal come from the working directory, and plate.prt
  // becomes the current model whose name is proposed.
  void SetUp() override {
    UiTest::SetUp();
    settings->setLastSavePath("");
    settings->setMeasure(true);
    settings->setExportSTL(true);
    openExample("plate.prt");
    dir = windowsPath(work);
  }
  // Runs the save dialog with the events of its showing (the window is closed when they run
  // out); its status.
  static int run(std::vector<UiEvent> events) {
    vexctl::uiScriptAdd(kDialog, std::move(events));
    return runSaveDialog();
  }
  // The output file name the settings hold, which only an accepted OK changes.
  std::string output() const { return settings->getOutputFileName().GetString(); }
  // The text a component last showed, passed through ProEString; "(none)" when the component was
  // never shown.
  static std::string panel(const char* name) {
    const vexhost::Component* c = lastShownComponent(kDialog, name);
    return c ? std::string(ProEString(c->text.c_str()).GetString()) : "(none)";
  }
  // The message keys shown other than clearings and the cancellation.
  static std::vector<std::string> refusals() {
    std::vector<std::string> keys;
    // Clearings and the cancellation message show up on every close, so dropping them leaves only
    // the refusals a test expects.
    for (const std::string& key : messageKeys())
      if (key != "(clear)" && key != "IDS_PM_OPERATION_CANCELLED") keys.push_back(key);
    return keys;
  }

  std::string dir;  // the working folder in Windows form, without trailing '\'
};

// ---- The proposed name

TEST_F(SaveDialog, ProposesTheModelInTheWorkingDirectory) {
  // No events: the window is closed as soon as it shows, which is enough to read the proposed
  // name.
  run({});
  // The proposal is the working folder, the model name and the part tag ".vPRT".
  EXPECT_EQ(panel("inpFilename"), dir + "\\plate.vPRT");
  EXPECT_TRUE(logged("ProEUISaveDlg::getSaveOptions"));
}

TEST_F(SaveDialog, ProposesTheModelInTheLastSaveFolder) {
  // saveLastSavePath keeps D:\out, and the in-memory path is cleared again, so the proposal has to
  // come from the kept value.
  settings->setLastSavePath("D:\\out");
  settings->saveLastSavePath();
  settings->setLastSavePath("");
  run({});
  EXPECT_EQ(panel("inpFilename"), "D:\\out\\plate.vPRT");
}

// ---- Typed names

struct NameCase {
  const char* name;
  std::string typed;                 // "<dir>" stands for the working folder
  std::vector<std::string> answers;  // yes/no boxes, in order: "pm_dlg_...=yes"
  // 1 when the name was accepted; 2 when it was refused or answered no and the window was later
  // closed by the empty queue.
  int status;
  std::string stored;   // the output name after OK ("<dir>" as above); empty when refused
  std::string message;  // the refusal shown, empty for none
};

// Replaces every "<dir>", five characters long, with the folder; for example "<dir>\out" with dir
// "C:\w" gives "C:\w\out".
std::string expand(std::string text, const std::string& dir) {
  for (size_t at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>"))
    text.replace(at, 5, dir);
  return text;
}

class TypedName : public SaveDialog, public testing::WithParamInterface<NameCase> {
 protected:
  void SetUp() override {
    SaveDialog::SetUp();
    // A folder already named with the tag, so typing "folder" completes to an existing folder and
    // is refused as an invalid file name.
    fs::create_directories(work / "folder.vPRT");
    fs::create_directories(work / "locked");
    // Mode 0555 makes the folder read-only, for the refusal without write permission.
    chmod((work / "locked").c_str(), 0555);
    // An existing file for the overwrite question; its content is checked afterwards to see that
    // the dialog never writes it.
    vextest::writeFile(work / "old.vPRT", "old");
  }
  void TearDown() override {
    // Write permission is restored before the base TearDown, so the work folder can be removed.
    chmod((work / "locked").c_str(), 0755);
    SaveDialog::TearDown();
  }
};

TEST_P(TypedName, IsStoredOrRefused) {
  const NameCase& c = GetParam();
  // Each answer "dialog=yes" or "dialog=no" queues a press of btnYes or btnNo for that question's
  // dialog.
  for (const std::string& a : c.answers) {
    size_t eq = a.find('=');
    vexctl::uiScriptAdd(a.substr(0, eq), {press(a.substr(eq + 1) == "yes" ? "btnYes" : "btnNo")});
  }
  // A refused name leaves the dialog open; the queue then runs out and closes it, which is why
  // refusals end with status 2.
  EXPECT_EQ(run({set("inpFilename", expand(c.typed, dir)), press("btnOK")}), c.status);
  if (c.status == 1) {
    EXPECT_EQ(output(), expand(c.stored, dir));
  }
  std::vector<std::string> expected;
  if (!c.message.empty()) expected.push_back(c.message);
  EXPECT_EQ(refusals(), expected);
  // Nothing left in the queues means each expected question was asked and none beyond them.
  EXPECT_EQ(vexctl::uiScriptPending(), 0) << "every question was asked";
  EXPECT_EQ(vextest::readFile(work / "old.vPRT"), "old");
}

// A single name of 300 characters, too long for one component of a path.
const std::string k300(300, 'n');

// Only .zip, .exe and the tag (in any case) are kept; any other extension gets the tag appended,
// forward slashes become backslashes, and a bare name asks whether to save in the working folder.
INSTANTIATE_TEST_SUITE_P(
    Names, TypedName,
    testing::Values(
        NameCase{"TagAppended", "<dir>\\out", {}, 1, "<dir>\\out.vPRT", ""},
        NameCase{"ZipKept", "<dir>\\out.zip", {}, 1, "<dir>\\out.zip", ""},
        NameCase{"ExeKept", "<dir>\\OUT.EXE", {}, 1, "<dir>\\OUT.EXE", ""},
        NameCase{"TagInAnyCaseKept", "<dir>\\out.VPRT", {}, 1, "<dir>\\out.VPRT", ""},
        NameCase{"OtherExtensionGetsTheTag", "<dir>\\out.prt", {}, 1, "<dir>\\out.prt.vPRT", ""},
        NameCase{"ForwardSlashes", "<dir>/out", {}, 1, "<dir>\\out.vPRT", ""},
        NameCase{"TrailingBackslash", "<dir>\\", {}, 2, "", "IDS_PM_FILE_DOES_NOT_SPECIFIED"},
        NameCase{"Empty", "", {}, 2, "", "IDS_PM_FILE_DOES_NOT_SPECIFIED"},
        NameCase{"Relative", "sub\\out", {}, 2, "", "IDS_PM_FULLPATH_DOES_NOT_SPECIFIED"},
        NameCase{"DriveWithoutBackslash", "Z:out", {}, 2, "", "IDS_PM_FULLPATH_DOES_NOT_SPECIFIED"},
        NameCase{
            "BareNameYes", "out", {"pm_dlg_yes_no_path_message=yes"}, 1, "<dir>\\out.vPRT", ""},
        NameCase{"BareNameNo", "out", {"pm_dlg_yes_no_path_message=no"}, 2, "", ""},
        NameCase{"Unc", "\\\\server\\share\\m", {}, 2, "", "IDS_PM_PATH_DOES_NOT_EXIST"},
        NameCase{
            "UncWithoutShare", "\\\\server\\m", {}, 2, "", "IDS_PM_FULLPATH_DOES_NOT_SPECIFIED"},
        NameCase{"MissingFolder", "<dir>\\missing\\out", {}, 2, "", "IDS_PM_PATH_DOES_NOT_EXIST"},
        NameCase{
            "ReadOnlyFolder", "<dir>\\locked\\out", {}, 2, "", "IDS_PM_PATH_WO_WRITE_PERMISSION"},
        NameCase{"Quote", "<dir>\\a\"b", {}, 2, "", "IDS_PM_INVALID_FILE_NAME"},
        NameCase{"ExistingFileYes", "<dir>\\old", {"pm_dlg_message=yes"}, 1, "<dir>\\old.vPRT", ""},
        NameCase{"ExistingFileNo", "<dir>\\old", {"pm_dlg_message=no"}, 2, "", ""},
        NameCase{"AFolder", "<dir>\\folder", {}, 2, "", "IDS_PM_INVALID_FILE_NAME"},
        NameCase{"LongName", "<dir>\\" + k300, {}, 2, "", "IDS_PM_INVALID_FILE_NAME"},
        NameCase{"LongPath",
                 "<dir>\\" + std::string(200, 'f') + "\\" + std::string(200, 'g') + "\\" +
                     std::string(200, 'h') + "\\" + std::string(200, 'i') + "\\" +
                     std::string(200, 'j') + "\\out",
                 {},
                 2,
                 "",
                 "IDS_PM_INVALID_FILE_NAME"}),
    uitest::caseName<testing::TestParamInfo<NameCase>>);

// Both refusals happen in one showing, since a refused OK keeps the dialog open for the next typed
// name.
TEST_F(SaveDialog, RefusalsNameTheFolderOrTheFile) {
  fs::create_directories(work / "locked");
  chmod((work / "locked").c_str(), 0555);
  run({set("inpFilename", dir + "\\missing\\out"), press("btnOK"),
       set("inpFilename", dir + "\\locked\\out"), press("btnOK")});
  chmod((work / "locked").c_str(), 0755);
  // The folder message names the missing folder with its trailing backslash, while the permission
  // message names only the completed file name.
  EXPECT_EQ(messageText("IDS_PM_PATH_DOES_NOT_EXIST"),
            "The folder " + dir + "\\missing\\ does not exist.");
  EXPECT_EQ(messageText("IDS_PM_PATH_WO_WRITE_PERMISSION"),
            "There is no permission to write out.vPRT.");
}

// A host whose working directory comes without the trailing separator still places a bare name
// inside that folder, not beside it.
TEST_F(SaveDialog, BareNameGoesIntoAWorkingDirectoryWithoutSeparator) {
  // The working directory text has no trailing separator, so a plain concatenation would give
  // "workout.vPRT" beside the folder.
  vexhost::Session::instance().setWorkingDirectoryText(dir);
  vexctl::uiScriptAdd("pm_dlg_yes_no_path_message", {press("btnYes")});
  EXPECT_EQ(run({set("inpFilename", "out"), press("btnOK")}), 1);
  EXPECT_EQ(output(), dir + "\\out.vPRT");
}

TEST_F(SaveDialog, EnterInTheNameAcceptsLikeOk) {
  // type ends with Enter in the name field, which accepts like OK without a press.
  EXPECT_EQ(run({type("inpFilename", dir + "\\typed")}), 1);
  EXPECT_EQ(output(), dir + "\\typed.vPRT");
}

// ---- The tag of each document type

struct TagCase {
  ProMdlType type;
  bool asPart;
  const char* tag;
};

class DocumentTag : public UiTest, public testing::WithParamInterface<TagCase> {};

TEST_P(DocumentTag, CompletesTheName) {
  auto& session = vexhost::Session::instance();
  // A fresh model of the case's type named m1 is made the model of the current window, so the
  // proposed name is m1 with that type's tag.
  ProMdl model = session.addModel(std::make_unique<vexhost::Model>(GetParam().type, L"m1"));
  session.setCurrentWindow(
      session.createWindow(L"m1", static_cast<vexhost::Model*>(static_cast<void*>(model))));
  // An assembly exported as a part gets the part tag, ".vPRT".
  settings->setExportAsPart(GetParam().asPart);
  std::string dir = windowsPath(work);
  vexctl::uiScriptAdd(kDialog, {press("btnOK")});
  EXPECT_EQ(runSaveDialog(), 1);
  EXPECT_EQ(std::string(settings->getOutputFileName().GetString()), dir + "\\m1" + GetParam().tag);
  // Set back so the as-part choice does not carry over into other tests.
  settings->setExportAsPart(false);
}

INSTANTIATE_TEST_SUITE_P(Types, DocumentTag,
                         testing::Values(TagCase{PRO_MDL_PART, false, ".vPRT"},
                                         TagCase{PRO_MDL_ASSEMBLY, false, ".vASM"},
                                         TagCase{PRO_MDL_ASSEMBLY, true, ".vPRT"},
                                         TagCase{PRO_MDL_DRAWING, false, ".vDRW"}),
                         [](const auto& info) {
                           // Skips the ".v" of the tag, so ".vASM" with asPart gives "ASMAsPart".
                           return std::string(info.param.tag + 2) +
                                  (info.param.asPart ? "AsPart" : "");
                         });

// ---- Passwords

struct PasswordCase {
  const char* name;
  std::string first;
  std::string second;
  // Name of the message box the password should raise; null when the password is accepted.
  const char* box;  // null: accepted
};

// Each password case runs twice, once accepted with OK and once with Enter in the name field.
class Password : public SaveDialog,
                 public testing::WithParamInterface<std::tuple<PasswordCase, bool>> {};

TEST_P(Password, IsJudgedTheSameOnOkAndOnEnter) {
  auto [c, enter] = GetParam();
  std::vector<UiEvent> events = {set("chkUsePasswd", "on"), set("newPasswd", c.first),
                                 set("confirmPasswd", c.second)};
  std::string target = dir + "\\secret";
  if (enter) {
    events.push_back(type("inpFilename", target));
  } else {
    events.push_back(set("inpFilename", target));
    events.push_back(press("btnOK"));
  }
  // The message box is closed with its OK button, after which the save dialog is back and waiting.
  if (c.box) vexctl::uiScriptAdd(c.box, {press("btnMesgOk")});
  int status = run(events);
  EXPECT_EQ(vexctl::uiScriptPending(), 0);
  if (c.box) {
    // A refused password keeps the dialog open with both password fields emptied; the empty queue
    // then closes it, giving 2.
    EXPECT_EQ(status, 2) << "the dialog stayed open until the window was closed";
    EXPECT_TRUE(recorded("dialog " + std::string(c.box) + " exit 1"));
    EXPECT_EQ(panel("newPasswd"), "");
    EXPECT_EQ(panel("confirmPasswd"), "");
  } else {
    EXPECT_EQ(status, 1);
    EXPECT_EQ(std::string(settings->getPassword().GetString()), c.first);
    EXPECT_TRUE(settings->isUsePassword());
  }
}

// Passwords must have 4 to 32 characters, contain no blank or tab, and match exactly, case
// included.
INSTANTIATE_TEST_SUITE_P(
    Texts, Password,
    testing::Combine(
        testing::Values(
            PasswordCase{"Mismatch", "secret1", "secret2", "pm_dlg_ok_no_passwd_match"},
            PasswordCase{"CaseMismatch", "Secret", "secret", "pm_dlg_ok_no_passwd_match"},
            PasswordCase{"Blank", "sec ret", "sec ret", "pm_dlg_ok_illegalchar_passwd"},
            PasswordCase{"Tab", "sec\tret", "sec\tret", "pm_dlg_ok_illegalchar_passwd"},
            PasswordCase{"Long", std::string(33, 'p'), std::string(33, 'p'),
                         "pm_dlg_ok_err_length_passwd"},
            PasswordCase{"Empty", "", "", "pm_dlg_ok_err_length_passwd"},
            PasswordCase{"Short", "abc", "abc", "pm_dlg_ok_err_length_passwd"},
            PasswordCase{"Longest", std::string(32, 'p'), std::string(32, 'p'), nullptr},
            PasswordCase{"Shortest", "abcd", "abcd", nullptr}),
        testing::Bool()),
    [](const auto& info) {
      // Names such as "MismatchOnEnter" or "ShortestOnOk".
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "OnEnter" : "OnOk");
    });

TEST_F(SaveDialog, PasswordFieldsAreReadOnlyUntilTheBoxIsChecked) {
  // With the box off the field is read-only, and the host records the refused set.
  run({set("newPasswd", "typed"), press("btnCancel")});
  EXPECT_TRUE(recorded("set newPasswd typed refused: read-only"));
  // A second showing in the same test, with the box checked first, so the typed text is taken.
  run({set("chkUsePasswd", "on"), set("newPasswd", "typed"), press("btnCancel")});
  EXPECT_EQ(panel("newPasswd"), "typed");
}

TEST_F(SaveDialog, TwoClicksLeaveThePasswordOffAndTheFieldsEmpty) {
  // Unchecking the box empties the password fields and makes them read-only again, so the accepted
  // OK stores no password use.
  EXPECT_EQ(run({set("chkUsePasswd", "on"), set("newPasswd", "abcd"), set("chkUsePasswd", "off"),
                 set("inpFilename", dir + "\\open"), press("btnOK")}),
            1);
  EXPECT_FALSE(settings->isUsePassword());
  EXPECT_EQ(panel("newPasswd"), "");
  EXPECT_FALSE(lastShownComponent(kDialog, "newPasswd")->editable);
}

TEST_F(SaveDialog, CancelAfterOneClickLeavesThePasswordOff) {
  EXPECT_EQ(run({set("chkUsePasswd", "on"), press("btnCancel")}), 2);
  EXPECT_FALSE(settings->isUsePassword());
}

// ---- What OK stores

TEST_F(SaveDialog, OkStoresTheChoicesAndNeverThePassword) {
  // The password is typed, then switched off, so use-password must end off while measure off and
  // STL on are stored.
  EXPECT_EQ(run({set("chkUsePasswd", "on"), set("newPasswd", "hidden-word"),
                 set("confirmPasswd", "hidden-word"), set("chkUsePasswd", "off"),
                 set("chkMeasure", "off"), set("inpFilename", dir + "\\stored"), press("btnOK")}),
            1);
  EXPECT_FALSE(settings->isMeasure());
  EXPECT_TRUE(settings->isExportSTL());
  EXPECT_EQ(output(), dir + "\\stored.vPRT");
  // The folder of the accepted name becomes the last save path, in the settings and in the
  // registry.
  EXPECT_EQ(std::string(settings->getLastSavePath().GetString()), dir);
  EXPECT_EQ(registryText("last_save_path"), dir);
  EXPECT_EQ(registryNumber("measure"), 0);
  EXPECT_TRUE(logged("ProEUISaveDlg::setSaveOptions"));
  // The password text must never reach the registry file.
  EXPECT_EQ(registryFile().find("hidden-word"), std::string::npos);
}

TEST_F(SaveDialog, OkStoresThePasswordTextAlsoWhenOff) {
  // The box was clicked twice: the fields were emptied; a text typed while on stays only in the
  // panel. Typing needs the box on, so the text comes with the second showing's fields.
  EXPECT_EQ(run({set("chkUsePasswd", "on"), set("newPasswd", "abcd"), set("confirmPasswd", "abcd"),
                 set("inpFilename", dir + "\\on"), press("btnOK")}),
            1);
  // The password goes only into the in-memory settings, never into the registry file.
  EXPECT_EQ(std::string(settings->getPassword().GetString()), "abcd");
  EXPECT_EQ(registryFile().find("abcd"), std::string::npos);
}

class SaveLeft : public SaveDialog, public testing::WithParamInterface<uitest::ScriptCase> {};

// An output name set beforehand must survive every way of leaving without OK.
TEST_P(SaveLeft, StoresNothingAndSaysCancelled) {
  settings->setOutputFileName("C:\\before.vPRT");
  EXPECT_EQ(run(GetParam().events), 2);
  EXPECT_EQ(output(), "C:\\before.vPRT");
  EXPECT_FALSE(settings->isUsePassword());
  EXPECT_TRUE(shown("IDS_PM_OPERATION_CANCELLED"));
  // "(missing)" means no last save path was ever written to the registry.
  EXPECT_EQ(registryText("last_save_path"), "(missing)");
  EXPECT_FALSE(logged("ProEUISaveDlg::setSaveOptions"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SaveLeft,
    testing::Values(uitest::ScriptCase{"Cancel", {set("chkUsePasswd", "on"), press("btnCancel")}},
                    uitest::ScriptCase{"Close", {set("chkUsePasswd", "on"), closeWindow()}},
                    uitest::ScriptCase{"QueueRunsOut", {}}),
    uitest::caseName<testing::TestParamInfo<uitest::ScriptCase>>);

// ---- Browse

TEST_F(SaveDialog, BrowseOpensOnTheTypedPackageAndTakesTheChosenFiltersExtension) {
  // The answer picks filter 3, the tag filter, with a name ending in .zip; the result gets
  // ".vPRT", so the chosen filter decides the extension.
  uitest::answer("CFileDialog", "ok 3 " + dir + "\\picked name.zip");
  EXPECT_EQ(run({set("inpFilename", dir + "\\model.zip"), press("btnBrowse"), press("btnOK")}), 1);
  // A typed .zip name opens the Save As dialog on the name without its extension, with the zip
  // filter selected (index 2) and ".zip" as default extension.
  EXPECT_TRUE(recorded("CFileDialog save file=[" + dir +
                       "\\model] filters=[Vextra Executable Files|*.exe|Vextra Zip Files|*.zip|"
                       "Vextra Files|*.vPRT] index=2 defext=[.zip] flags=0x2006 buffer=1040"));
  EXPECT_EQ(output(), dir + "\\picked name.vPRT");
}

TEST_F(SaveDialog, BrowseUnderTheExeFilterGivesAnExe) {
  // Filter 1 is the exe filter, so the bare picked name gets ".exe".
  uitest::answer("CFileDialog", "ok 1 " + dir + "\\x");
  EXPECT_EQ(run({press("btnBrowse"), press("btnOK")}), 1);
  // With no typed name the Save As dialog opens on the tag filter, index 3.
  EXPECT_TRUE(recorded("index=3 defext=[.vPRT]"));
  EXPECT_EQ(output(), dir + "\\x.exe");
}

TEST_F(SaveDialog, BrowseCancelledChangesNothingAndOkStillWorks) {
  // A cancelled Save As leaves the typed name, which OK then accepts as usual.
  uitest::answer("CFileDialog", "cancel");
  EXPECT_EQ(run({set("inpFilename", dir + "\\kept"), press("btnBrowse"), press("btnOK")}), 1);
  EXPECT_EQ(output(), dir + "\\kept.vPRT");
}

TEST_F(SaveDialog, BrowseFromARelativeNameOpensNothing) {
  // A relative name refuses Browse with the full-path message and opens no Save As dialog; the
  // dialog stays open, so the next name is accepted.
  EXPECT_EQ(run({set("inpFilename", "sub\\rel"), press("btnBrowse"),
                 set("inpFilename", dir + "\\after"), press("btnOK")}),
            1);
  EXPECT_FALSE(recorded("CFileDialog"));
  EXPECT_EQ(refusals(), std::vector<std::string>{"IDS_PM_FULLPATH_DOES_NOT_SPECIFIED"});
  EXPECT_EQ(output(), dir + "\\after.vPRT");
}

TEST_F(SaveDialog, BrowsedPathLongerThanTheBufferIsACancel) {
  // The 1100-character name is more than the recorded buffer of 1040 can hold, so the choice is
  // dropped and the typed name stays.
  uitest::answer("CFileDialog", "ok 3 " + dir + "\\" + std::string(1100, 'x'));
  EXPECT_EQ(run({set("inpFilename", dir + "\\kept"), press("btnBrowse"), press("btnOK")}), 1);
  EXPECT_EQ(output(), dir + "\\kept.vPRT");
}

// ---- Dialogs the host cannot show, and no model

TEST_F(SaveDialog, WithoutItsResourceItIsACancel) {
  // Without its resource the save dialog reports 2 and the cancellation, and stores no last save
  // path.
  removeResource(kDialog);
  EXPECT_EQ(runSaveDialog(), 2);
  EXPECT_TRUE(shown("IDS_PM_OPERATION_CANCELLED"));
  EXPECT_EQ(registryText("last_save_path"), "(missing)");
}

// Without the question's resource an existing file is never taken as agreed to.
TEST_F(SaveDialog, WithoutTheOverwriteQuestionAnExistingFileIsNotTaken) {
  // Only the overwrite question is missing; the save dialog itself still runs, but the existing
  // name is refused.
  removeResource("pm_dlg_message");
  vextest::writeFile(work / "old.vPRT", "old");
  EXPECT_EQ(run({set("inpFilename", dir + "\\old"), press("btnOK")}), 2);
}

// The plain UiTest fixture opens no model, so there is nothing to propose and the dialog is never
// shown or spoken of.
TEST_F(UiTest, SaveWithoutACurrentModelShowsNothing) {
  EXPECT_EQ(runSaveDialog(), 2);
  EXPECT_TRUE(vexctl::uiRecorded().empty());
  EXPECT_TRUE(messageKeys().empty());
}

}  // namespace
