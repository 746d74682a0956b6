// The small commands: Check for Update hands the texts of the user's language to the update
// check (English when that library is missing, empty without any), and Help falls back to the
// scene library's help; a command that fails is logged. Options and About are tested with their
// dialogs (tests/plugin/ui).
#include <gtest/gtest.h>
#include <host/Session.h>
#include <vex_control.h>
#include <vexcore/Logger.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SmallCommands.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// Walks every record the Logger holds since the last clearRecords and returns true at the first
// whose text contains part anywhere; with no records, or none matching, it returns false.
bool logged(const std::string& part) {
  for (const Logger::Record& record : Logger::records()) {
    if (record.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// Every test starts from a reset host session that points at the staged plug-in folder and from an
// empty log, so plug-in paths and log records never carry over from one test to the next.
class SmallCommands : public testing::Test {
 protected:
  void SetUp() override {
    vexhost::Session::instance().reset();
    // The staged folder is the default; tests that need other language libraries, or no help file,
    // call usePluginFolder again with a copy.
    usePluginFolder(vextest::stageDir());
    Logger::clearRecords();
  }
  static void usePluginFolder(const fs::path& folder) {
    // The session gets the plug-in file path and a "text" folder beside it, both built from the
    // same folder, so the text folder need not exist in a copy.
    vexhost::Session::instance().setPlugin((folder / "vexcad.dll").string(),
                                           (folder / "text").string());
  }
  // A copy of the stage's plug-in file and of the named language libraries.
  static fs::path pluginCopy(const std::string& name, std::initializer_list<const char*> libs) {
    // The "lang" folder is created even for an empty list, so a copy without languages still has
    // an empty lang folder, not a missing one.
    fs::path folder = vextest::makeDir(name);
    fs::create_directories(folder / "lang");
    // Only the plug-in file and the named libraries are copied; nothing else from the stage comes
    // along.
    fs::copy_file(vextest::stageDir() / "vexcad.dll", folder / "vexcad.dll");
    for (const char* lib : libs) {
      fs::copy_file(vextest::stageDir() / "lang" / lib, folder / "lang" / lib);
    }
    return folder;
  }
};

// Each update test appends the three bracketed texts to this fixed start and looks for the whole
// line in the log.
constexpr const char* kUpdateCall = "VXEngine::checkForUpdates: proe_vexpub 10.3.0.102 ";

// Texts 22, 21 and 23, in the order the update check takes them.
TEST_F(SmallCommands, CheckForUpdateUsesTheGermanTexts) {
  // LANG asks for German, and the staged folder holds the German library, so the German texts are
  // expected.
  vextest::ScopedEnv lang("LANG", "german");
  // Every command here takes null for all three host arguments and is expected to return 0.
  EXPECT_EQ(Check_Update(nullptr, nullptr, nullptr), 0);
  // Besides the call, the command's own name is logged.
  EXPECT_TRUE(logged("Check_Update"));
  EXPECT_TRUE(logged(std::string(kUpdateCall) +
                     "[Vextra-Aktualisierung] [Ihre Version von Vextra ist aktuell.] "
                     "[Die Suche nach Aktualisierungen ist fehlgeschlagen. Versuchen Sie es "
                     "später erneut.]"));
}

TEST_F(SmallCommands, CheckForUpdateFallsBackToEnglish) {
  // The copy holds English and French but no German, so the German request falls back to the
  // English texts.
  usePluginFolder(pluginCopy("no-german", {"vexcadResEng.dll", "vexcadResFre.dll"}));
  vextest::ScopedEnv lang("LANG", "german");
  EXPECT_EQ(Check_Update(nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(logged(std::string(kUpdateCall) +
                     "[Vextra Update] [Your version of Vextra is up to date.] "
                     "[The update check could not be completed. Try again later.]"));
}

TEST_F(SmallCommands, CheckForUpdateWithoutLanguagesHasEmptyTexts) {
  // With an empty lang folder the update check still runs and gets three empty texts instead of
  // failing.
  usePluginFolder(pluginCopy("no-languages", {}));
  vextest::ScopedEnv lang("LANG", "german");
  EXPECT_EQ(Check_Update(nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(logged(std::string(kUpdateCall) + "[] [] []"));
}

// Same search as logged, but over the UI lines vexctl recorded since the last uiRecordClear.
bool shown(const std::string& part) {
  for (const std::string& line : vexctl::uiRecorded()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(SmallCommands, HelpShowsTheHelpFileBesideThePlugin) {
  fs::path folder = pluginCopy("with-help", {});
  // The help file goes under "Lang" beside the plug-in file.
  fs::create_directories(folder / "Lang");
  vextest::writeFile(folder / "Lang" / "VextraHelp.chm", "help");
  usePluginFolder(folder);
  // Clearing first means only this command's UI output is checked.
  vexctl::uiRecordClear();
  EXPECT_EQ(Help_vModels(nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(shown("help file:"));
  EXPECT_TRUE(shown("VextraHelp.chm"));
  // When the help file is found, the viewer help is not shown as well.
  EXPECT_FALSE(shown("viewer help"));
}

TEST_F(SmallCommands, HelpWithoutTheFileFallsBackToTheViewerHelp) {
  usePluginFolder(pluginCopy("no-help", {}));
  vexctl::uiRecordClear();
  EXPECT_EQ(Help_vModels(nullptr, nullptr, nullptr), 0);
  // Exactly one recorded line: the viewer help and nothing more.
  EXPECT_EQ(vexctl::uiRecorded(), (std::vector<std::string>{"viewer help"}));
}

TEST_F(SmallCommands, HelpWithoutThePluginFileShowsNothing) {
  // This folder holds the help file but no plug-in file; Help then shows nothing, neither the file
  // nor the viewer help.
  fs::path folder = vextest::makeDir("no-plugin");
  fs::create_directories(folder / "Lang");
  vextest::writeFile(folder / "Lang" / "VextraHelp.chm", "help");
  usePluginFolder(folder);
  vexctl::uiRecordClear();
  EXPECT_EQ(Help_vModels(nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(vexctl::uiRecorded().empty());
}

TEST_F(SmallCommands, HelpSurvivesAFailingHelpCall) {
  usePluginFolder(pluginCopy("throwing-help", {}));
  vexctl::injectThrow("VXHelp::displayFile", 1, vexctl::ThrowKind::StdException, "no viewer");
  // Only the return value is checked: the exception thrown from displaying the file does not leave
  // the command.
  EXPECT_EQ(Help_vModels(nullptr, nullptr, nullptr), 0);
  // The injection is removed so later tests run without it.
  vexctl::clearInjections();
}

// A command that fails ends quietly for the host, and the log says which and why.
struct FailingCommand {
  // Serves both as the test-name suffix and as the prefix expected in the log line.
  const char* name;
  // Same signature as the commands under test, so each can be stored and called with null
  // arguments.
  int (*command)(uiCmdCmdId, uiCmdValue*, void*);
  const char* call;  // the call that throws
};

// Prints only the name, so gtest messages show the command and not raw bytes.
std::ostream& operator<<(std::ostream& out, const FailingCommand& c) {
  return out << c.name;
}

// Inherits SmallCommands, so each parameter gets the same reset session and empty log.
class SmallCommandFailure : public SmallCommands,
                            public testing::WithParamInterface<FailingCommand> {};

TEST_P(SmallCommandFailure, IsLoggedWithItsReason) {
  // The English library is copied so commands that read texts have one.
  usePluginFolder(pluginCopy("failing", {"vexcadResEng.dll"}));
  vexctl::injectThrow(GetParam().call, 0, vexctl::ThrowKind::StdException, "broken on purpose");
  int result = GetParam().command(nullptr, nullptr, nullptr);
  // Cleared before the checks so the injection is gone whatever they find.
  vexctl::clearInjections();
  EXPECT_EQ(result, 0);
  // Expected form is "<name>: <message> (not passed on)", the same form CaughtFailure_test expects
  // from logCaughtFailure.
  EXPECT_TRUE(logged(std::string(GetParam().name) + ": broken on purpose (not passed on)"));
}

// The name lambda makes each command's name its test name, so names must be unique identifiers;
// About and Export_Options both fail through ProUIDialogCreate.
INSTANTIATE_TEST_SUITE_P(
    Commands, SmallCommandFailure,
    testing::Values(FailingCommand{"Help_vModels", Help_vModels, "VXHelp::displayFile"},
                    FailingCommand{"Help_VXviewer", Help_VXviewer, "VXEngine::displayHelp"},
                    FailingCommand{"About_vModels", About_vModels, "ProUIDialogCreate"},
                    FailingCommand{"Check_Update", Check_Update, "VXEngine::checkForUpdates"},
                    FailingCommand{"Export_Options", Export_Options, "ProUIDialogCreate"}),
    [](const testing::TestParamInfo<FailingCommand>& info) { return info.param.name; });

// Needs nothing beyond the fixture: exactly one recorded line, the viewer help.
TEST_F(SmallCommands, ViewerHelpShowsTheScenesLibraryHelp) {
  vexctl::uiRecordClear();
  EXPECT_EQ(Help_VXviewer(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(vexctl::uiRecorded(), (std::vector<std::string>{"viewer help"}));
}

}  // namespace
