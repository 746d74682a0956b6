// The headless save inside the simulated host: the loaded model is published and erased, a model
// the user has open is published and left open, the user's options come back, and every failure
// writes nothing, keeps an existing target and marks no model as crashed.
#include <ProMdl.h>
#include <gtest/gtest.h>
#include <host/Session.h>
#include <unistd.h>
#include <vex_control.h>
#include <vexwin/paths.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "BatchArguments.h"
#include "HostMessages.h"
#include "JlinkEntry.h"
#include "ProEApp.h"
#include "ProEExportSettings.h"
#include "SaveVextra.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

// SAVE_VEXTRA and the settings take Windows-form paths, so every path the tests hand to the plugin
// goes through this conversion.
std::string windows(const fs::path& p) {
  return vexwin::toWindowsPath(p.string());
}

// What vexdump (of the stage) prints of a viewer file; empty when it fails.
std::string dump(const fs::path& file) {
  // The dump goes to a file beside the viewer file and is removed afterwards. A nonzero exit
  // returns "", so a dump that fails and one that prints nothing cannot be told apart.
  fs::path printed = file.parent_path() / "dump.json";
  int code =
      vextest::runProgram({(vextest::stageDir() / "vexdump").string(), file.string()}, printed);
  std::string text = vextest::readFile(printed);
  fs::remove(printed);
  return code == 0 ? text : "";
}

// The record of a headless start with the given option arguments.
PublishOptions commandLine(std::vector<std::string> arguments = {}) {
  // Sets version and reserved as a headless caller would, then parses only the given arguments.
  // argv points into kept, which is static so the strings outlive the return. The next call
  // replaces them, though, so only the latest record's strings stay valid.
  PublishOptions options;
  options.version = 300;
  options.reserved1 = options.reserved2 = 1;
  static std::vector<std::string> kept;
  kept = std::move(arguments);
  std::vector<char*> argv;
  for (auto& a : kept) argv.push_back(a.data());
  parseBatchArguments(static_cast<int>(argv.size()), argv.data(), &options);
  return options;
}

class HeadlessSave : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own directory named after it and runs inside it. expectNothingLeftBehind
    // later compares the current path against this directory.
    dir_ = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    auto& session = vexhost::Session::instance();
    session.reset();
    session.setPlugin((vextest::stageDir() / "vexcad.dll").string(),
                      (vextest::stageDir() / "text").string());
    // Injections from an earlier test would otherwise fire in this one. TearDown clears them
    // again.
    vexctl::clearInjections();
    fs::create_directories(dir_ / "models");
    fs::create_directories(dir_ / "out");
    for (const char* name : {"plate.prt", "shaft.prt"})
      fs::copy_file(vextest::sourceDir() / "examples" / name, dir_ / "models" / name);
    // No current model is remembered at the start, so the check after a publish sees only what the
    // run left there.
    ProEApp::getInstance().setCurrent(nullptr);
    // The user's options, none of them what a headless run asks for.
    settings_ = ProEExportSettings::getInstance();
    settings_->setMeasure(true);
    settings_->setExportSTL(true);
    // Each value below differs from what a headless run sets, so expectUserOptionsBack can tell a
    // restored option from one the run left.
    settings_->setQuality(77);
    settings_->setConfigDialogOption(1, 2);
    settings_->setConfigDialogOption(3, 1);
    settings_->setSheetDialogOption(1);
    settings_->setFamilyTableOption(1, 2);
    settings_->setExportDatums(true, 2);
    settings_->setExportMassProperty(false, 2);
    settings_->setExportAsPart(false);
    settings_->setPrevExportCrashed(false);
    settings_->setExportMode(-1);
  }
  void TearDown() override { vexctl::clearInjections(); }

  // Loads `name` of the models folder into a window of its own and makes that window current,
  // as a model the user has open; null (a failure) when the host cannot load it.
  vexhost::Model* openOnScreen(const char* name, int* window = nullptr) {
    auto& session = vexhost::Session::instance();
    std::string error;
    vexhost::Model* loaded = session.loadModel(model(name).string(), &error);
    EXPECT_NE(loaded, nullptr) << error;
    if (!loaded) return nullptr;
    // The window is named after the model. Making it current mimics a model the user is working
    // on, which the save must leave open and current.
    int id = session.createWindow(loaded->name, loaded);
    session.setCurrentWindow(id);
    if (window) *window = id;
    return loaded;
  }

  void expectUserOptionsBack() {
    EXPECT_TRUE(settings_->isMeasure());
    EXPECT_TRUE(settings_->isExportSTL());
    EXPECT_EQ(settings_->getQuality(), 77);
    // The setters take the value first and the key second. setConfigDialogOption(1, 2) reads back
    // as getConfigDialogOption(2) == 1, and (3, 1) as getConfigDialogOption(1) == 3.
    EXPECT_EQ(settings_->getConfigDialogOption(2), 1);
    EXPECT_EQ(settings_->getConfigDialogOption(1), 3);
    EXPECT_EQ(settings_->getSheetDialogOption(), 1);
    EXPECT_EQ(settings_->getFamilyTableOption(2), 1);
    EXPECT_TRUE(settings_->isExportDatums(2));
    EXPECT_FALSE(settings_->isExportMassProperty(2));
    EXPECT_FALSE(settings_->isExportAsPart());
    EXPECT_FALSE(settings_->isPrevExportCrashed());
    EXPECT_EQ(settings_->getExportMode(), -1);
    // The file password ends with the run that used it.
    EXPECT_TRUE(settings_->getPassword().IsEmpty());
    EXPECT_FALSE(settings_->isUsePassword());
  }

  // A run that failed left nothing behind: no crash line, the user's options, no model, both
  // directories as they were.
  void expectNothingLeftBehind(const std::string& workingDirectory) {
    EXPECT_TRUE(settings_->readCrashFile().empty());
    expectUserOptionsBack();
    EXPECT_TRUE(vexhost::Session::instance().models().empty());
    EXPECT_EQ(vexhost::Session::instance().workingDirectory(), workingDirectory);
    // The process must still be in the test directory that SetUp entered, so the run must restore
    // any chdir it made.
    EXPECT_EQ(fs::current_path(), dir_);
  }

  fs::path model(const char* name) const { return dir_ / "models" / name; }
  fs::path out(const char* name) const { return dir_ / "out" / name; }

  fs::path dir_;
  ProEExportSettings* settings_ = nullptr;
};

// Standard error holds one line "Error saving <file>: <reason>" (the file starting with the
// output path; "Error saving: <reason>" without one).
void expectOneReason(const std::string& said, const std::string& output, const char* reason) {
  // Only lines starting with "Error saving" are counted, so other diagnostics on standard error do
  // not fail the check.
  std::vector<std::string> lines;
  std::istringstream in(said);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Error saving", 0) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 1u) << said;
  // With a file the head has no colon, because the file name follows directly. Without one it is
  // "Error saving: ". The reason may appear anywhere on the line.
  std::string head = output.empty() ? "Error saving: " : "Error saving " + output;
  EXPECT_EQ(lines[0].rfind(head, 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(reason), std::string::npos) << lines[0];
}

TEST_F(HeadlessSave, PublishesTheModelAndPutsTheUsersOptionsBack) {
  std::string before = vexhost::Session::instance().workingDirectory();
  // These switches differ from the user's options, so finding the user's values afterwards shows
  // the run restored them.
  PublishOptions options = commandLine({"+Mass", "+Datums", "+AllParts", "+ExpPart"});
  EXPECT_EQ(
      SAVE_VEXTRA(windows(model("plate.prt")).c_str(), windows(out("plate")).c_str(), &options), 0);
  // The plugin appends ".vPRT" to the output "plate".
  EXPECT_TRUE(fs::is_regular_file(out("plate.vPRT")));
  expectUserOptionsBack();
  // What the options do not keep holds the job's values.
  EXPECT_EQ(std::string(settings_->getLastSavePath()), windows(dir_ / "out"));
  EXPECT_EQ(settings_->getBOMTableOption(), 0);
  EXPECT_FALSE(settings_->isUsePassword());
  // The loaded model is gone, both directories are back, the crash list has no line left.
  EXPECT_TRUE(vexhost::Session::instance().models().empty());
  EXPECT_EQ(vexhost::Session::instance().workingDirectory(), before);
  EXPECT_EQ(fs::current_path(), dir_);
  EXPECT_TRUE(settings_->readCrashFile().empty());
  ProMdl remembered = nullptr;
  ProEApp::getInstance().getCurrent(remembered);
  // The run leaves no remembered current model behind.
  EXPECT_EQ(remembered, nullptr);
}

TEST_F(HeadlessSave, AVersionedFileWithForwardSlashesIsLoadedFromItsFolder) {
  fs::rename(model("plate.prt"), model("plate.prt.3"));
  std::string input = windows(model("plate.prt.3"));
  // Only the separators change, so the same file is reached through forward slashes and a ".3"
  // version suffix.
  for (char& c : input)
    if (c == '\\') c = '/';
  PublishOptions options = commandLine();
  EXPECT_EQ(SAVE_VEXTRA(input.c_str(), windows(out("v")).c_str(), &options), 0);
  EXPECT_TRUE(fs::is_regular_file(out("v.vPRT")));
  EXPECT_TRUE(vexhost::Session::instance().models().empty());
}

// The file names of a model the user has open: the host names a model up to the last dot of
// its file name (after a version suffix), STEP files too.
class HeadlessSaveOpenModel : public HeadlessSave,
                              public testing::WithParamInterface<const char*> {};

TEST_P(HeadlessSaveOpenModel, IsPublishedAndLeftOpen) {
  std::string file = GetParam();
  // The STEP sample is copied in and the test is skipped where it is absent. Other names come from
  // renaming plate.prt.
  if (file.find(".stp") != std::string::npos) {
    fs::path step = vextest::sharedStepFile("face_recognition_sample_part.stp");
    if (!fs::is_regular_file(step))
      GTEST_SKIP() << "the shared STEP sample " << step << " is not on this machine";
    fs::copy_file(step, model(file.c_str()));
  } else {
    fs::rename(model("plate.prt"), model(file.c_str()));
  }
  auto& session = vexhost::Session::instance();
  int window = 0;
  vexhost::Model* open = openOnScreen(file.c_str(), &window);
  ASSERT_NE(open, nullptr);
  PublishOptions options = commandLine();
  EXPECT_EQ(SAVE_VEXTRA(windows(model(file.c_str())).c_str(), windows(out("p")).c_str(), &options),
            0);
  EXPECT_TRUE(fs::is_regular_file(out("p.vPRT")));
  // One model, the very one opened, and the same current window: the save used the open model
  // instead of loading a second copy and erasing it.
  ASSERT_EQ(session.models().size(), 1u);
  EXPECT_EQ(session.models()[0], open);
  EXPECT_EQ(session.currentWindow(), window);
}

INSTANTIATE_TEST_SUITE_P(FileNames, HeadlessSaveOpenModel,
                         testing::Values("plate.prt", "my.plate.prt", "my.plate.prt.2",
                                         "face.sample.stp"));

// A relative path with a folder names a file in the host's working directory.
TEST_F(HeadlessSave, ARelativePathIsTakenInTheHostsWorkingDirectory) {
  auto& session = vexhost::Session::instance();
  // The trailing backslash marks a folder. Both separator kinds are then tried relative to it.
  ASSERT_TRUE(session.changeWorkingDirectory(windows(dir_) + "\\"));
  std::string before = session.workingDirectory();
  for (const char* input : {"models\\plate.prt", "models/shaft.prt"}) {
    PublishOptions options = commandLine();
    EXPECT_EQ(SAVE_VEXTRA(input, windows(out("relative")).c_str(), &options), 0) << input;
    EXPECT_TRUE(fs::is_regular_file(out("relative.vPRT"))) << input;
    // Removing the file lets the second input prove its own output, instead of reusing the first
    // one's.
    fs::remove(out("relative.vPRT"));
    EXPECT_EQ(session.workingDirectory(), before);
    EXPECT_TRUE(session.models().empty());
  }
}

TEST_F(HeadlessSave, TheLoadedModelIsPublishedNotTheOneOnScreen) {
  auto& session = vexhost::Session::instance();
  int window = 0;
  vexhost::Model* plate = openOnScreen("plate.prt", &window);
  ASSERT_NE(plate, nullptr);
  PublishOptions options = commandLine();
  EXPECT_EQ(SAVE_VEXTRA(windows(model("shaft.prt")).c_str(), windows(out("s")).c_str(), &options),
            0);
  std::string printed = dump(out("s.vPRT"));
  // The printed file names the shaft and not the plate, so the model loaded from the input was
  // published, not the current one.
  EXPECT_NE(printed.find("\"name\": \"shaft\""), std::string::npos) << printed;
  EXPECT_EQ(printed.find("\"name\": \"plate\""), std::string::npos);
  // Afterwards the user's window is current again, with the plate in it, and the shaft is gone.
  EXPECT_EQ(session.currentWindow(), window);
  // One window remains, so the window the run opened for the shaft is closed again.
  EXPECT_EQ(session.windowIds().size(), 1u);
  ASSERT_EQ(session.models().size(), 1u);
  EXPECT_EQ(session.models()[0], plate);
}

TEST_F(HeadlessSave, APasswordProtectsTheFileAndIsGoneAfterTheRun) {
  PublishOptions options = commandLine();
  options.password = "secret-word";
  EXPECT_EQ(
      SAVE_VEXTRA(windows(model("plate.prt")).c_str(), windows(out("locked")).c_str(), &options),
      0);
  EXPECT_TRUE(fs::is_regular_file(out("locked.vPRT")));
  // vexdump cannot read a file written with a password, so its empty result shows the password was
  // applied.
  EXPECT_EQ(dump(out("locked.vPRT")), "") << "a file with a password opens only with it";
  expectUserOptionsBack();
}

TEST_F(HeadlessSave, ABlankInputPublishesTheCurrentModelAndLeavesItOpen) {
  auto& session = vexhost::Session::instance();
  ASSERT_NE(openOnScreen("shaft.prt"), nullptr);
  PublishOptions options = commandLine();
  // An input of blanks only selects the current model, which then stays loaded.
  EXPECT_EQ(SAVE_VEXTRA(" \t", windows(out("current")).c_str(), &options), 0);
  EXPECT_TRUE(fs::is_regular_file(out("current.vPRT")));
  EXPECT_EQ(session.models().size(), 1u);
}

TEST_F(HeadlessSave, AnOldRecordPublishesWithoutPasswordAndConfigurations) {
  PublishOptions options = commandLine({"+Config"});
  // A version below the record's current 300 is expected to skip the password and configurations,
  // while the file is still written.
  options.version = 199;
  options.password = "secret-word";
  EXPECT_EQ(SAVE_VEXTRA(windows(model("plate.prt")).c_str(), windows(out("old")).c_str(), &options),
            0);
  EXPECT_TRUE(fs::is_regular_file(out("old.vPRT")));
  EXPECT_FALSE(settings_->isUsePassword());
}

TEST_F(HeadlessSave, AnExceptionIsReportedAndLeavesTheCrashLine) {
  // The first call to createScene throws a C string.
  vexctl::injectThrow("VXScene::createScene", 1, vexctl::ThrowKind::CString, "no scene");
  PublishOptions options = commandLine();
  EXPECT_EQ(SAVE_VEXTRA(windows(model("plate.prt")).c_str(), windows(out("x")).c_str(), &options),
            1);
  EXPECT_FALSE(fs::exists(out("x.vPRT")));
  expectUserOptionsBack();
  auto crashList = settings_->readCrashFile();
  ASSERT_EQ(crashList.size(), 1u);
  // Unlike failures before the publish, a throw inside it leaves one crash line. It names the
  // model with the host's capitalised extension.
  EXPECT_STREQ(crashList[0], "plate.PRT");
  auto messages = vexhost::Session::instance().messages().printable();
  ASSERT_GE(messages.size(), 2u);
  // The failure message comes second to last and a clear comes last, so the message area is
  // cleared after reporting.
  EXPECT_NE(messages[messages.size() - 2].find("IDS_PM_FILE_EXPORT_FAILED"), std::string::npos);
  EXPECT_EQ(messages.back(), "(clear)");
}

// The headless save itself (as batch publishing calls it) takes a folder for a bad output.
TEST_F(HeadlessSave, TheSaveRefusesAFolderAsABadOutput) {
  vexhost::Model* plate = openOnScreen("plate.prt");
  ASSERT_NE(plate, nullptr);
  ProMdl handle = plate->handle();
  PublishOptions options = commandLine();
  std::string folder = windows(dir_ / "out") + "\\";
  // Both entries return 3 for an output ending in a separator and write nothing into the folder.
  EXPECT_EQ(KTS_SAVE_MODEL_VEXTRA(&handle, folder.c_str(), &options), 3);
  EXPECT_EQ(KTS_SAVE_VEXTRA(folder.c_str(), &options), 3);
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
  EXPECT_TRUE(settings_->readCrashFile().empty());
  expectUserOptionsBack();
}

// ---- Exceptions outside the publish itself (loading, the version stamp, the crash guard, the
// message area): the entry reports the failure and returns 1, the model it loaded is gone, the
// settings are idle with the user's options, and no crash line is left.

struct EntryThrowCase {
  // call names the host or library function to make throw, and nth selects which call to it
  // throws.
  const char* name;
  const char* call;
  int nth;
  vexctl::ThrowKind kind;
};

void PrintTo(const EntryThrowCase& c, std::ostream* os) {
  *os << c.name;
}

class HeadlessEntryThrow : public HeadlessSave,
                           public testing::WithParamInterface<EntryThrowCase> {};

TEST_P(HeadlessEntryThrow, IsReportedAndCleanedUp) {
  std::string workingDirectory = vexhost::Session::instance().workingDirectory();
  PublishOptions options = commandLine();
  vexctl::injectThrow(GetParam().call, GetParam().nth, GetParam().kind, "injected");
  int result = 0;
  testing::internal::CaptureStderr();
  // EXPECT_NO_THROW shows the entry catches both exception kinds itself instead of letting them
  // reach the host.
  EXPECT_NO_THROW(result = SAVE_VEXTRA(windows(model("plate.prt")).c_str(),
                                       windows(out("thrown")).c_str(), &options));
  expectOneReason(testing::internal::GetCapturedStderr(), windows(out("thrown")),
                  "an exception stopped the publish");
  EXPECT_EQ(result, 1);
  auto messages = vexhost::Session::instance().messages().printable();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("IDS_PM_FILE_EXPORT_FAILED"), std::string::npos)
      << messages.back();
  EXPECT_FALSE(fs::exists(out("thrown.vPRT")));
  expectNothingLeftBehind(workingDirectory);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, HeadlessEntryThrow,
    testing::Values(
        EntryThrowCase{"ModelLookup", "ProMdlInit", 1, vexctl::ThrowKind::StdException},
        EntryThrowCase{"Load", "ProMdlLoad", 1, vexctl::ThrowKind::CString},
        EntryThrowCase{"VersionStamp", "ProMdlVerstampGet", 1, vexctl::ThrowKind::CString},
        EntryThrowCase{"CrashGuard", "ProMdlDataGet", 1, vexctl::ThrowKind::StdException},
        EntryThrowCase{"MessageArea", "ProMessageClear", 1, vexctl::ThrowKind::CString}),
    [](const testing::TestParamInfo<EntryThrowCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(HeadlessSave, JlinkEntryReportsAnExceptionOfTheHost) {
  // The first array-size query throws, and with a null argument array the entry must still catch
  // it and return 1.
  vexctl::injectThrow("ProArraySizeGet", 1, vexctl::ThrowKind::StdException, "injected");
  int result = 0;
  EXPECT_NO_THROW(result = saveVextrafromJlink(nullptr));
  EXPECT_EQ(result, 1);
  auto messages = vexhost::Session::instance().messages().printable();
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().find("IDS_PM_FILE_EXPORT_FAILED"), std::string::npos);
}

// ---- Failures: the result, nothing written, an existing target kept, no crash line.

struct FailureCase {
  const char* name;
  int result;
  // Prepares the run; gives the input and output paths (POSIX; empty means null).
  std::function<void(const fs::path& dir, std::string* input, std::string* output,
                     PublishOptions* options, bool* nullRecord)>
      prepare;
  const char* reason;  // what the one line on standard error says after the file
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}
class HeadlessSaveFailure : public HeadlessSave, public testing::WithParamInterface<FailureCase> {};

// Each case starts from a valid input, output and record and changes one of them in prepare.
TEST_P(HeadlessSaveFailure, WritesNothingAndMarksNoCrash) {
  const FailureCase& c = GetParam();
  std::string input = windows(model("plate.prt"));
  std::string output = windows(out("plate"));
  PublishOptions options = commandLine();
  bool nullRecord = false;
  c.prepare(dir_, &input, &output, &options, &nullRecord);
  // The earlier file is written after prepare, so every case checks that an existing target
  // survives the failure.
  vextest::writeFile(out("plate.vPRT"), "the user's earlier file");
  std::string workingDirectory = vexhost::Session::instance().workingDirectory();
  testing::internal::CaptureStderr();
  // The text "null" in a path, or nullRecord, passes a real null pointer, so the entry's null
  // checks are exercised.
  int result =
      SAVE_VEXTRA(input == "null" ? nullptr : input.c_str(),
                  output == "null" ? nullptr : output.c_str(), nullRecord ? nullptr : &options);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, c.result);
  // With a null output the line must begin "Error saving: ", since no file can be named.
  expectOneReason(said, output == "null" ? "" : output, c.reason);
  EXPECT_EQ(vextest::readFile(out("plate.vPRT")), "the user's earlier file");
  // The first entry of the output folder is the earlier file.
  EXPECT_EQ(fs::directory_iterator(dir_ / "out")->path().filename(), "plate.vPRT");
  // A bare ".vPRT" would come from an output whose base name came out empty, so both folders are
  // checked for one.
  EXPECT_FALSE(fs::exists(dir_ / ".vPRT"));
  EXPECT_FALSE(fs::exists(out(".vPRT")));
  expectNothingLeftBehind(workingDirectory);
}

// Expected results differ by failure: 3 for a null record, 2 for an unreadable version stamp, 7
// for a password outside 4 to 32 characters, 1 otherwise. A bare file name with no folder is not
// found, while a relative path with a folder is taken in the host's working directory.
INSTANTIATE_TEST_SUITE_P(
    Headless, HeadlessSaveFailure,
    testing::Values(
        FailureCase{"NullInput", 1,
                    [](auto&, std::string* in, auto*, auto*, auto*) { *in = "null"; },
                    "no input model is named"},
        FailureCase{"NullOutput", 1,
                    [](auto&, auto*, std::string* out, auto*, auto*) { *out = "null"; },
                    "no output file is named"},
        FailureCase{"BlankOutput", 1,
                    [](auto&, auto*, std::string* out, auto*, auto*) { *out = "  "; },
                    "no output file is named"},
        FailureCase{"OutputNamesAFolder", 1,
                    [](const fs::path& dir, auto*, std::string* out, auto*, auto*) {
                      *out = windows(dir / "out") + "\\";
                    },
                    "the output names a folder"},
        FailureCase{"OutputNamesTheFolderItself", 1,
                    [](const fs::path& dir, auto*, std::string* out, auto*, auto*) {
                      *out = windows(dir / "out") + "/. ";
                    },
                    "the output names a folder"},
        FailureCase{"NullRecord", 3,
                    [](auto&, auto*, auto*, auto*, bool* nullRecord) { *nullRecord = true; },
                    "no publish options are given"},
        FailureCase{"BareFileName", 1,
                    [](auto&, std::string* in, auto*, auto*, auto*) { *in = "plate.prt"; },
                    "the host cannot load the model plate.prt"},
        FailureCase{"PathTooLong", 1,
                    [](const fs::path& dir, std::string* in, auto*, auto*, auto*) {
                      *in = windows(dir / "models" / (std::string(250, 'a') + ".prt"));
                    },
                    "the host cannot load the model"},
        FailureCase{"MissingInput", 1,
                    [](const fs::path& dir, std::string* in, auto*, auto*, auto*) {
                      *in = windows(dir / "models" / "missing.prt");
                    },
                    "the host cannot load the model"},
        FailureCase{"UnreadableModel", 1,
                    [](const fs::path& dir, std::string* in, auto*, auto*, auto*) {
                      // Cut-off JSON that the host cannot parse as a model.
                      vextest::writeFile(dir / "models" / "broken.prt", "{\"type\": \"part\",");
                      *in = windows(dir / "models" / "broken.prt");
                    },
                    "the host cannot load the model"},
        FailureCase{"VersionStampMissing", 2,
                    [](auto&, auto*, auto*, auto*, auto*) {
                      // The first version stamp call reports a general error instead of throwing,
                      // which gives 2 rather than the 1 of a thrown exception.
                      vexctl::injectFailure("ProMdlVerstampGet", 1, PRO_TK_GENERAL_ERROR);
                    },
                    "version stamp cannot be read"},
        FailureCase{"VersionStampTextMissing", 2,
                    [](auto&, auto*, auto*, auto*, auto*) {
                      // Here the stamp is read, and the text conversion that follows it fails,
                      // with the same result.
                      vexctl::injectFailure("ProVerstampStringGet", 1, PRO_TK_GENERAL_ERROR);
                    },
                    "version stamp cannot be read"},
        FailureCase{
            "PasswordRefused", 7,
            [](auto&, auto*, auto*, PublishOptions* options, auto*) { options->password = "ab"; },
            "4 to 32 characters"},
        FailureCase{"TessellationRefusedWithAPassword", 1,
                    [](auto&, auto*, auto*, PublishOptions* options, auto*) {
                      // A valid password, so the failure comes from tessellation and not from the
                      // password check.
                      options->password = "secret-word";
                      // The first tessellation call fails, and the run must still write nothing
                      // and restore the password.
                      vexctl::injectFailure("ProPartTessellate", 1, PRO_TK_GENERAL_ERROR);
                    },
                    "the model cannot be translated"},
        FailureCase{"SceneNotCreated", 1,
                    [](auto&, auto*, auto*, auto*,
                       auto*) { vexctl::injectFailure("VXScene::createScene", 1, 0); },
                    "the scene library cannot make a scene"},
        FailureCase{"UnwritableFolder", 1,
                    [](const fs::path& dir, auto*, std::string* out, auto*, auto*) {
                      // A regular file used as a folder makes the write fail, and the reason
                      // quotes the system's "Not a directory" text.
                      vextest::writeFile(dir / "models" / "a-file", "");
                      *out = windows(dir / "models" / "a-file" / "plate");
                    },
                    "Not a directory"}));

}  // namespace
