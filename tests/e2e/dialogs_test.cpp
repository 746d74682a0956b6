// The Save, Options and About commands with their dialogs in the staged host: a saved file that
// the validator accepts and the registry's last folder, a password file that opens only with its
// password, Browse, cancelling, missing dialog resources, a .zip target replacing an old one, and
// options chosen in the Options dialog reaching the next Save.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"
#include "vex_user_options.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::linesStartingWith;
using nlohmann::json;

// Gives the drive-letter form the dialogs show. /tmp/t/out becomes Z:\tmp\t\out.
std::string windowsForm(const fs::path& path) {
  std::string text = "Z:" + path.string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

// An empty prefix makes linesStartingWith return every line whole. Equality then avoids matching a
// line that only starts with `line`.
bool hasLine(const std::string& text, const std::string& line) {
  for (const std::string& l : linesStartingWith(text, ""))
    if (l == line) return true;
  return false;
}

class DialogsInHost : public testing::Test {
 protected:
  // Setting part_config_dialog_option to 1 in SetUp keeps a configuration dialog out of every
  // script that does not expect one.
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt", "flange.prt"});
    // Kept for building the file names the scripts type into the dialogs.
    win_ = windowsForm(dir());
    // The current configuration only: no configuration dialog comes between Save and the file.
    ASSERT_TRUE(folder_->setUserOptions({{"part_config_dialog_option", 1}}));
  }
  const fs::path& dir() const { return folder_->dir(); }

  // Runs the host on `model` with the UI script, the commands, and the message log and the
  // record of what the user was shown on standard output.
  HostRun run(const std::string& script, const std::vector<std::string>& commands,
              const std::string& model = "plate.prt", const std::string& registration = "") {
    vextest::writeFile(dir() / "script.txt", script);
    std::vector<std::string> args{"--ui-script", (dir() / "script.txt").string(), "--open", model};
    if (!registration.empty()) args.insert(args.begin(), {"--registration", registration});
    for (const std::string& command : commands) args.insert(args.end(), {"--command", command});
    args.insert(args.end(), {"--messages", "--ui-record"});
    return folder_->run(args);
  }
  HostRun optionsThenSave(const std::string& script) {
    return run(script, {"IDS_PM_VEXTRA_OPTIONS", "IDS_PM_VEXTRA_SAVE"});
  }
  HostRun save(const std::string& script, const std::string& model = "plate.prt",
               const std::string& registration = "") {
    return run(script, {"IDS_PM_VEXTRA_SAVE"}, model, registration);
  }

  // A number or text of the user's options in this folder's registry.
  long userNumber(const char* name) const {
    // Points the option reader at this folder's store only for the duration of the call.
    vextest::ScopedEnv registry("VEXTRA_REGISTRY", folder_->registryFile().c_str());
    return vextest::userOptionNumber(name);
  }
  std::string userText(const char* name) const {
    vextest::ScopedEnv registry("VEXTRA_REGISTRY", folder_->registryFile().c_str());
    return vextest::userOptionText(name);
  }

  // What vexdump reads from a viewer file (with a password when given); null when it cannot.
  json dump(const fs::path& file, const std::string& password = "") const {
    fs::path out = dir() / "dump.json";
    // vexdump is taken from the stage folder, not from the test folder.
    std::vector<std::string> args{(vextest::stageDir() / "vexdump").string(), file.string()};
    if (!password.empty()) args.insert(args.end(), {"--password", password});
    // A null result is how the password test tells a file that does not open apart from one that
    // does.
    if (vextest::runProgram(args, out, dir() / "dump.err") != 0) return nullptr;
    return json::parse(vextest::readFile(out))["scene"];
  }
  // A crash list that was never created reads as "", the same as an empty one.
  std::string crashList() const {
    fs::path list = dir() / "vextraCrashFile.log";
    return fs::exists(list) ? vextest::readFile(list) : "";
  }

  std::unique_ptr<e2e::HostFolder> folder_;
  // Used wherever a script types a path into a dialog.
  std::string win_;  // the folder in Windows form
};

TEST_F(DialogsInHost, SaveWritesTheNamedFileAndProposesItsFolderNext) {
  // A name without an extension gets .vPRT: <folder>\out is written as out.vPRT.
  HostRun first = save("show pm_dlg_save_prof\nset chkExportSTL off\nset inpFilename " + win_ +
                       "\\out\npress btnOK\n");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_TRUE(fs::exists(dir() / "out.vPRT")) << first.out;
  EXPECT_FALSE(linesStartingWith(first.out, "message IDS_PM_FILE_EXPORT_STARTED: ").empty());
  EXPECT_FALSE(linesStartingWith(first.out, "message IDS_PM_PROF_FILE_EXPORT_SUCCEEDED: ").empty());
  // The stored path is the folder of the saved file (win_), not the file itself.
  EXPECT_EQ(userText("last_save_path"), win_);
  // Unchecking STL in the dialog is saved to the user's options.
  EXPECT_EQ(userNumber("export_stl"), 0);
  EXPECT_EQ(userNumber("measure"), 1);
  auto report = vextest::validateGltf(dir() / "out.vPRT", dir() / "report.json");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->json["issues"]["numErrors"], 0);
  // A save that ends normally leaves no crash-list line.
  EXPECT_EQ(crashList(), "");

  // The next Save proposes the model's name in that folder: OK takes it as it stands.
  HostRun second = save("show pm_dlg_save_prof\npress btnOK\n");
  EXPECT_EQ(second.exitCode, 0) << second.err;
  EXPECT_TRUE(fs::exists(dir() / "plate.vPRT")) << second.out;
}

TEST_F(DialogsInHost, PasswordFileOpensOnlyWithItsPassword) {
  const std::string password = "Open-Sesame42";
  // The password and its confirmation match, so the save goes ahead.
  HostRun run = save("show pm_dlg_save_prof\nset chkUsePasswd on\nset newPasswd " + password +
                     "\nset confirmPasswd " + password + "\nset inpFilename " + win_ +
                     "\\locked\npress btnOK\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_TRUE(fs::exists(dir() / "locked.vPRT")) << run.out;
  // Without the password vexdump fails, so dump returns null.
  EXPECT_TRUE(dump(dir() / "locked.vPRT").is_null()) << "opens without its password";
  EXPECT_FALSE(dump(dir() / "locked.vPRT", password).is_null());
  // The password must appear nowhere in plain text: not on standard output or error, not in the
  // log, and not in the registry store.
  for (const std::string& text :
       {run.out, run.err, run.log, vextest::readFile(folder_->registryFile())})
    EXPECT_EQ(text.find(password), std::string::npos);
}

TEST_F(DialogsInHost, RefusedPasswordEmptiesTheFieldsAndKeepsTheDialogOpen) {
  // "abc" is refused for its length. The length error box is answered with btnMesgOk, and the save
  // dialog is then closed.
  HostRun run = save(
      "show pm_dlg_save_prof\nset chkUsePasswd on\nset newPasswd abc\nset confirmPasswd abc\n"
      "press btnOK\nclose\nshow pm_dlg_ok_err_length_passwd\npress btnMesgOk\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Exit 1 is recorded for the error box answered with btnMesgOk, and exit 2 below for the save
  // dialog that was closed.
  EXPECT_TRUE(hasLine(run.out, "shown dialog pm_dlg_ok_err_length_passwd exit 1")) << run.out;
  EXPECT_TRUE(hasLine(run.out, "shown dialog pm_dlg_save_prof exit 2")) << run.out;
  // A refused password writes nothing.
  EXPECT_FALSE(fs::exists(dir() / "plate.vPRT"));
}

TEST_F(DialogsInHost, BrowseShowsTheFiltersAndTakesTheChosenFile) {
  // The file dialog is answered with filter 3 (*.vPRT) even though the chosen name ends in .zip.
  HostRun run = save("show pm_dlg_save_prof\nset inpFilename " + win_ +
                     "\\model.zip\npress btnBrowse\npress btnOK\nshow CFileDialog\nanswer ok 3 " +
                     win_ + "\\chosen file.zip\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The file dialog opens on the typed name without its extension, with the .zip filter
  // preselected as index 2 and .zip as the default extension.
  EXPECT_TRUE(hasLine(run.out, "shown CFileDialog save file=[" + win_ +
                                   "\\model] filters=[Vextra Executable Files|*.exe|Vextra Zip "
                                   "Files|*.zip|Vextra Files|*.vPRT] index=2 defext=[.zip] "
                                   "flags=0x2006 buffer=1040"))
      << run.out;
  // Because filter 3 is the viewer-file filter, "chosen file.zip" is written as "chosen
  // file.vPRT".
  EXPECT_TRUE(fs::exists(dir() / "chosen file.vPRT")) << run.out;
}

TEST_F(DialogsInHost, CancelWritesNothingAndKeepsTheRegistry) {
  // measure starts at 0 so that the checked box in the dialog would show up as a change if Cancel
  // stored it.
  ASSERT_TRUE(folder_->setUserOptions({{"measure", 0}}));
  fs::create_directories(dir() / "sub");
  HostRun run = save("show pm_dlg_save_prof\nset chkMeasure on\nset inpFilename " + win_ +
                     "\\sub\\x\npress btnCancel\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The cancel message is the only trace of the command.
  EXPECT_TRUE(hasLine(run.out, "message IDS_PM_OPERATION_CANCELLED: The operation was cancelled."))
      << run.out;
  EXPECT_FALSE(fs::exists(dir() / "sub" / "x.vPRT"));
  EXPECT_FALSE(fs::exists(dir() / "plate.vPRT"));
  // Cancel stores neither the measure box nor the sub folder as the last save path.
  EXPECT_EQ(userNumber("measure"), 0);
  EXPECT_NE(userText("last_save_path"), win_ + "\\sub");
  EXPECT_EQ(crashList(), "");
}

// A dialog the host cannot show is never an answer: without the save dialog nothing is saved,
// without the overwrite question an existing file is not taken.
struct MissingResource {
  // Names the case in test output.
  const char* name;
  // The resource file removed from the plug-in copy.
  const char* resource;
  // An empty script never answers the save dialog.
  const char* script;
};

class WithoutResource : public DialogsInHost,
                        public testing::WithParamInterface<MissingResource> {};

TEST_P(WithoutResource, NothingIsWrittenAndTheOldFileStays) {
  fs::path registration = folder_->pluginCopy({});
  // The resource is deleted from the copy only, so other tests keep their dialogs.
  fs::remove(registration.parent_path() / "text" / "resource" / GetParam().resource);
  // An old target that an unanswerable overwrite question must not replace.
  vextest::writeFile(dir() / "plate.vPRT", "old");
  HostRun run = save(GetParam().script, "plate.prt", registration.string());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(vextest::readFile(dir() / "plate.vPRT"), "old");
  EXPECT_TRUE(hasLine(run.out, "message IDS_PM_OPERATION_CANCELLED: The operation was cancelled."));
}

INSTANTIATE_TEST_SUITE_P(Resources, WithoutResource,
                         testing::Values(MissingResource{"SaveDialog", "pm_dlg_save_prof.res", ""},
                                         MissingResource{"OverwriteQuestion", "pm_dlg_message.res",
                                                         "show pm_dlg_save_prof\npress btnOK\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A .zip target that exists: after the overwrite question the converter replaces the old package.
TEST_F(DialogsInHost, ZipTargetReplacesTheOldPackageAfterTheQuestion) {
  vextest::writeFile(dir() / "pack.zip", "old package");
  HostRun run = save("show pm_dlg_save_prof\nset inpFilename " + win_ +
                     "\\pack.zip\npress btnOK\nshow pm_dlg_message\npress btnYes\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_FALSE(linesStartingWith(run.out, "message IDS_PM_PROF_FILE_EXPORT_SUCCEEDED: ").empty())
      << run.out;
  // The old text file would fail unzip -t, so exit 0 shows that it was replaced by a real archive.
  EXPECT_EQ(vextest::runProgram({"unzip", "-t", (dir() / "pack.zip").string()},
                                dir() / "unzip.txt"),
            0);
}

// Part mass properties switched off in Options: OK stores it (the next Save has none), Cancel
// stores nothing.
class OptionsThenSave : public DialogsInHost, public testing::WithParamInterface<bool> {};

TEST_P(OptionsThenSave, ReachTheFileOnlyWithOk) {
  bool ok = GetParam();
  // The same script answers Options with OK or Cancel, then saves to out.vPRT.
  HostRun run =
      optionsThenSave("show pm_dlg_options_prof\nset chkPartExportMassProperty off\npress " +
                      std::string(ok ? "btnOK" : "btnCancel") +
                      "\nshow pm_dlg_save_prof\nset inpFilename " + win_ + "\\out\npress btnOK\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The change message appears only when OK is pressed.
  EXPECT_EQ(hasLine(run.out, "message IDS_PM_OPTION_CHANGED: The export options were changed."),
            ok);
  json scene = dump(dir() / "out.vPRT");
  ASSERT_FALSE(scene.is_null()) << run.out;
  // With OK the saved file has no mass properties; with Cancel it keeps them.
  EXPECT_EQ(scene["configurations"][0]["massProperties"].empty(), ok);
  // The stored option follows the button pressed: 0 after OK, 1 after Cancel.
  EXPECT_EQ(userNumber("export_part_mass_property"), ok ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OptionsThenSave, testing::Bool(),
                         [](const auto& info) { return info.param ? "Ok" : "Cancel"; });

TEST_F(DialogsInHost, CurrentConfigurationOnlyGivesDefault) {
  // Starts from option 3 so that choosing Current in Options makes a difference.
  ASSERT_TRUE(folder_->setUserOptions({{"part_config_dialog_option", 3}}));
  // Options and Save are run on flange.prt, which is saved as flange.vPRT.
  HostRun result =
      run("show pm_dlg_options_prof\nset radioGroupPartConfigOptions Current\npress btnOK\n"
          "show pm_dlg_save_prof\nset inpFilename " +
              win_ + "\\flange\npress btnOK\n",
          {"IDS_PM_VEXTRA_OPTIONS", "IDS_PM_VEXTRA_SAVE"}, "flange.prt");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  json scene = dump(dir() / "flange.vPRT");
  ASSERT_FALSE(scene.is_null()) << result.out;
  ASSERT_EQ(scene["configurations"].size(), 1u);
  // Only the current configuration is published, and it is named Default.
  EXPECT_EQ(scene["configurations"][0]["name"], "Default");
}

TEST_F(DialogsInHost, StampChosenInOptionsIsInTheSavedFile) {
  // Uses a PNG from the stage's resources as the stamp image.
  fs::copy_file(vextest::stageDir() / "text" / "resource" / "vxsave.png", dir() / "stamp.png");
  std::string image = win_ + "\\stamp.png";
  HostRun run = optionsThenSave(
      "show pm_dlg_options_prof\nset chkStamp on\npress btnStamp\npress btnOK\n"
      "show ShowStampSettingDlg\nanswer ok align 2 image " +
      image + "\nshow pm_dlg_save_prof\nset inpFilename " + win_ + "\\stamped\npress btnOK\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  json scene = dump(dir() / "stamped.vPRT");
  ASSERT_FALSE(scene.is_null()) << run.out;
  ASSERT_EQ(scene["stamps"].size(), 1u);
  // The scene keeps the image's file name only, not the full path that was given.
  EXPECT_EQ(scene["stamps"][0]["imagePath"], "stamp.png");
  EXPECT_EQ(scene["stamps"][0]["alignment"], 2);
}

struct AboutCase {
  const char* name;
  const char* script;
  const char* exit;
};

class AboutInHost : public DialogsInHost, public testing::WithParamInterface<AboutCase> {};

TEST_P(AboutInHost, EndsTheCommandEitherWay) {
  // The qualification is needed because the variable being declared is also named run and is
  // already in scope in its own initializer.
  HostRun run = DialogsInHost::run(GetParam().script, {"IDS_PM_VEXTRA_ABOUT"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(
      hasLine(run.out, std::string("shown dialog pm_dlg_about_free exit ") + GetParam().exit))
      << run.out;
}

// OK closes the About dialog with exit 1 and closing its window gives exit 2; the command ends
// normally in both cases.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutInHost,
    testing::Values(AboutCase{"Ok", "show pm_dlg_about_free\npress btnOK\n", "1"},
                    AboutCase{"Close", "show pm_dlg_about_free\nclose\n", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
