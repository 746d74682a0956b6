// Batch publishing inside the simulated host: each job's target, result and clean-up, the
// user's models left alone, the overwrite question, and the command around the batch dialog.
#include <ProMdl.h>
#include <ProSolid.h>
#include <gtest/gtest.h>
#include <host/Session.h>
#include <part/TessellationLog.h>
#include <unistd.h>
#include <vex_control.h>
#include <vexwin/paths.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "BatchPublish.h"
#include "ProEApp.h"
#include "ProEExportSettings.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using vexctl::UiEvent;
using vexctl::UiEventKind;

// Turns a host path into the Windows form that the plug-in's batch entry points and dialog
// messages expect; every path handed to `run` or `showConfirmDlg` goes through here.
std::string windows(const fs::path& p) {
  return vexwin::toWindowsPath(p.string());
}

// What vexdump (of the stage) prints of a viewer file; null when it fails.
nlohmann::json dump(const fs::path& file) {
  // vexdump's output is written to dump.json beside the viewer file and deleted again, so any file
  // of that name already in the folder is replaced and lost.
  fs::path printed = file.parent_path() / "dump.json";
  int code =
      vextest::runProgram({(vextest::stageDir() / "vexdump").string(), file.string()}, printed);
  std::string text = vextest::readFile(printed);
  fs::remove(printed);
  // Parsing with exceptions off means bad output does not throw; a nonzero exit code gives a null
  // json, so a field lookup on the result fails its expectation instead of crashing the test.
  return code == 0 ? nlohmann::json::parse(text, nullptr, false)["scene"] : nlohmann::json();
}

void answerMessageBox(const std::string& answer) {
  // Queues one Answer event for the next MessageBox the plug-in opens; the string, such as "yes"
  // or "no", is the button the simulated box reports.
  vexctl::uiScriptAdd("MessageBox", {{UiEventKind::Answer, {}, answer}});
}

// `rfind(start, 0) == 0` is a prefix test: true when any recorded UI line begins with `start`.
bool recorded(const std::string& start) {
  for (const std::string& line : vexctl::uiRecorded())
    if (line.rfind(start, 0) == 0) return true;
  return false;
}

class BatchTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder named after itself, and the chdir makes relative paths the plug-in
    // writes land there.
    dir_ = vextest::makeDir(testing::UnitTest::GetInstance()->current_test_info()->name());
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // The session is reset before the plug-in is set, and injections, UI scripts, the UI record
    // and tessellation requests are cleared, so nothing a previous test queued or recorded reaches
    // this one.
    session().reset();
    session().setPlugin((vextest::stageDir() / "vexcad.dll").string(),
                        (vextest::stageDir() / "text").string());
    vexctl::clearInjections();
    vexctl::uiScriptClear();
    vexctl::uiRecordClear();
    vexhost::clearTessellationRequests();
    fs::create_directories(dir_ / "models");
    fs::create_directories(dir_ / "out");
    // The models folder holds fresh copies of the two examples; tests rename or copy them further
    // as needed.
    for (const char* name : {"plate.prt", "shaft.prt"})
      fs::copy_file(vextest::sourceDir() / "examples" / name, model(name));
    ProEApp::getInstance().setCurrent(nullptr);
    ProEExportSettings* s = ProEExportSettings::getInstance();
    // The settings singleton outlives tests, so its mode, crash flag and quality are reset here;
    // 77 is the user's quality that a job must restore afterwards.
    s->setExportMode(-1);
    s->setPrevExportCrashed(false);
    s->setQuality(77);
  }
  void TearDown() override {
    // Injections and UI scripts are cleared again here so an unused one cannot act during the
    // session reset.
    vexctl::clearInjections();
    vexctl::uiScriptClear();
    session().reset();
  }


 public:
  static vexhost::Session& session() { return vexhost::Session::instance(); }
  fs::path model(const std::string& name) const { return dir_ / "models" / name; }
  fs::path out(const std::string& name) const { return dir_ / "out" / name; }

  // The temporary part shown in its window, as the command has it while the dialog runs.
  int showTemporaryPart() {
    // Creates the part named 00VX_TMP00 and displays it; the window it gets becomes current, and
    // its id is what tests pass to `expectCleanedUp` as the window a job must keep.
    ProSolid part = nullptr;
    EXPECT_EQ(ProSolidCreate(L"00VX_TMP00", PRO_PART, &part), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProMdlDisplay(static_cast<ProMdl>(part)), PRO_TK_NO_ERROR);
    return session().currentWindow();
  }

  // Loads a model of the models folder as the user's: shown in a window of its own (made
  // current) or without a window.
  vexhost::Model* userModel(const std::string& name, bool shown) {
    std::string error;
    // On a failed load `m` is null and `error` is printed with the failed expectation; no window
    // is made then.
    vexhost::Model* m = session().loadModel(model(name).string(), &error);
    EXPECT_NE(m, nullptr) << error;
    // The window is named after the model and made current, as if the user had opened it.
    if (m && shown) session().setCurrentWindow(session().createWindow(m->name, m));
    return m;
  }

  static BatchJobOptions job(int overwriteMode = 0, int saveType = 0, int quality = 25) {
    // Value-initialisation leaves every field not set below at zero. Overwrite mode 0 replaces an
    // existing target without asking, and save type 0 writes a .vPRT file (1 gives .zip, 2 gives
    // .exe).
    BatchJobOptions j{};
    j.stampFile = "";
    j.exportShaded = 1;
    j.quality = quality;
    j.overwriteMode = overwriteMode;
    j.saveType = saveType;
    return j;
  }

  static int run(const std::string& input, const std::string* folder, BatchJobOptions j) {
    // The options go by the address of this call's own copy; a null folder makes the job write
    // beside its input.
    return batch_CallBack(input.c_str(), folder ? folder->c_str() : nullptr, &j, nullptr);
  }

  static std::vector<std::wstring> modelNames() {
    std::vector<std::wstring> names;
    for (vexhost::Model* m : session().models()) names.push_back(m->name);
    return names;
  }

  // After a job: the kept window current and alone, nothing in session but `models`.
  static void expectCleanedUp(int kept, std::vector<std::wstring> models = {L"00VX_TMP00"}) {
    // The kept window must be current and the only window, the session must hold exactly `models`
    // in that order, and the crash file must read empty.
    EXPECT_EQ(session().currentWindow(), kept);
    EXPECT_EQ(session().windowIds(), std::vector<int>{kept});
    EXPECT_EQ(modelNames(), models);
    EXPECT_TRUE(ProEExportSettings::getInstance()->readCrashFile().empty());
  }

  fs::path dir_;
};

// ---- the target of a job ---------------------------------------------------------------------

class BatchFolderForms : public BatchTest, public testing::WithParamInterface<const char*> {};

// plate.prt has six holes and shaft.prt does not, so the hole count shows which version was
// published.
TEST_P(BatchFolderForms, AVersionedPartGoesIntoTheFolderUnderItsWholeFileName) {
  // Two versions of one model: the job publishes the version it names.
  fs::rename(model("plate.prt"), model("box.prt.7"));
  fs::rename(model("shaft.prt"), model("box.prt.6"));
  int kept = showTemporaryPart();
  // The parameter appends nothing, a backslash or a slash to the folder; each form must give the
  // same target, box.prt.7 plus .vPRT.
  std::string folder = windows(dir_ / "out") + GetParam();
  EXPECT_EQ(run(windows(model("box.prt.7")), &folder, job()), kJobPublished);
  ASSERT_TRUE(fs::is_regular_file(out("box.prt.7.vPRT")));
  nlohmann::json scene = dump(out("box.prt.7.vPRT"));
  // The node name drops both the extension and the version: box.prt.7 gives "box".
  EXPECT_EQ(scene["nodes"][0]["name"], "box");
  EXPECT_EQ(scene["configurations"][0]["holes"].size(), 6u) << "the plate, not the shaft";
  expectCleanedUp(kept);
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchFolderForms, testing::Values("", "\\", "/"));

TEST_F(BatchTest, WithoutAFolderTheFileLandsBesideItsInput) {
  int kept = showTemporaryPart();
  EXPECT_EQ(run(windows(model("plate.prt")), nullptr, job()), kJobPublished);
  // With no folder the target is the input's name plus .vPRT, in the models folder.
  EXPECT_TRUE(fs::is_regular_file(model("plate.prt.vPRT")));
  expectCleanedUp(kept);
}

// An input whose folder is written with '/' still gives a target in the output folder.
TEST_F(BatchTest, AnInputWithForwardSlashesGivesATargetInTheFolder) {
  int kept = showTemporaryPart();
  std::string input = windows(model("plate.prt"));
  // Every backslash is turned into a slash, so the input's folder is written with '/' only.
  std::replace(input.begin(), input.end(), '\\', '/');
  std::string folder = windows(dir_ / "out");
  EXPECT_EQ(run(input, &folder, job()), kJobPublished);
  EXPECT_TRUE(fs::is_regular_file(out("plate.prt.vPRT")));
  expectCleanedUp(kept);
}

// A file name past the host's 31 characters for a window name, and a stamp path past 260.
TEST_F(BatchTest, ALongFileNameAndALongStampPathArePublished) {
  // Forty characters, past the 31 a window name may hold.
  std::string name = "a_rather_long_model_name_of_40_chars.prt";
  fs::copy_file(model("plate.prt"), model(name));
  int kept = showTemporaryPart();
  // A drive, 300 's' and the file name make a stamp path well over 260 characters; `stamp` stays
  // alive until the job has run, since `stampFile` points into it.
  std::string stamp = "Z:\\" + std::string(300, 's') + "\\logo.bmp";
  BatchJobOptions j = job();
  j.stampFile = stamp.c_str();
  std::string folder = windows(dir_ / "out");
  EXPECT_EQ(run(windows(model(name)), &folder, j), kJobPublished);
  EXPECT_TRUE(fs::is_regular_file(out(name + ".vPRT")));
  // The stamp path is one of the settings a job leaves as it set them.
  EXPECT_EQ(std::string(ProEExportSettings::getInstance()->getLastBmpPath()), stamp);
  expectCleanedUp(kept);
}

// The quality goes through the record as a fraction and back, truncated: 29 gives 28.
TEST_F(BatchTest, TheQualityGoesThroughTheRecord) {
  showTemporaryPart();
  std::string folder = windows(dir_ / "out");
  std::vector<double> chords;
  for (int quality : {28, 29, 30}) {
    // Cleared on each pass so `find_if` sees only this job's requests; the one with surfaceId -1
    // carries the chord used for the model as a whole.
    vexhost::clearTessellationRequests();
    ASSERT_EQ(run(windows(model("plate.prt")), &folder, job(0, 0, quality)), kJobPublished);
    auto requests = vexhost::tessellationRequests();
    auto whole = std::find_if(requests.begin(), requests.end(),
                              [](const auto& r) { return r.surfaceId == -1; });
    ASSERT_NE(whole, requests.end());
    chords.push_back(whole->chord);
  }
  // 29 is truncated to 28 on its way through the record, so these two chords match, while 30 gives
  // a different one.
  EXPECT_DOUBLE_EQ(chords[1], chords[0]);
  EXPECT_NE(chords[2], chords[0]);
  EXPECT_EQ(ProEExportSettings::getInstance()->getQuality(), 77) << "the user's quality is back";
}

// ---- results and clean-up ---------------------------------------------------------------------

struct ResultCase {
  const char* name;
  // Inputs that contain ".prt" are looked up in the models folder; others, like "README" or ".7",
  // are passed to the job as written.
  std::string input;                                 // in the models folder, or as it is
  std::function<void(const fs::path& dir)> prepare;  // before the job (files, injections)
  BatchJobOptions options;
  bool intoOut;  // the output folder, else beside the input
  int result;
};

// Lets gtest name each case by `name` in its output instead of dumping the struct's bytes.
void PrintTo(const ResultCase& c, std::ostream* os) {
  *os << c.name;
}

class BatchResults : public BatchTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(BatchResults, GiveTheirCodeWriteNothingAndLeaveTheHostAsItWas) {
  const ResultCase& c = GetParam();
  int kept = showTemporaryPart();
  if (c.prepare) c.prepare(dir_);
  // The "nowhere" folder is never created, which is how FolderMissing gets kJobNotPublished.
  std::string folder = windows(dir_ / (c.intoOut ? "out" : "nowhere"));
  // Names without a dot, or with nothing before the version, are handed over as they are.
  std::string input = c.input.find(".prt") == std::string::npos ? c.input : windows(model(c.input));
  // The job's error output is captured only to keep it out of the test log; the text is thrown
  // away.
  testing::internal::CaptureStderr();
  EXPECT_EQ(run(input, &folder, c.options), c.result);
  testing::internal::GetCapturedStderr();
  // Cleared before the checks so an injected failure the job did not use cannot act on the calls
  // made while checking.
  vexctl::clearInjections();
  // The out folder may hold only the target `oldTarget` wrote, and that file must still read
  // "old".
  for (const auto& entry : fs::directory_iterator(dir_ / "out"))
    EXPECT_EQ(entry.path().filename(), "plate.prt.vPRT") << "only an old target";
  if (fs::exists(out("plate.prt.vPRT"))) {
    EXPECT_EQ(vextest::readFile(out("plate.prt.vPRT")), "old");
  }
  expectCleanedUp(kept);
}

// Writes an existing target; with overwrite mode 1 the job keeps it and reports kJobSkipped.
auto oldTarget = [](const fs::path& dir) {
  vextest::writeFile(dir / "out" / "plate.prt.vPRT", "old");
};

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchResults,
    testing::Values(
        ResultCase{"NoDot", "README", nullptr, BatchTest::job(), true, kJobSkipped},
        ResultCase{"OnlyAVersion", ".7", nullptr, BatchTest::job(), true, kJobSkipped},
        ResultCase{"TargetKeptInModeOne", "plate.prt", oldTarget, BatchTest::job(1), true,
                   kJobSkipped},
        ResultCase{"MissingFile", "none.prt", nullptr, BatchTest::job(), true, kJobNotLoaded},
        ResultCase{"BrokenFile", "broken.prt",
                   [](const fs::path& dir) {
                     vextest::writeFile(dir / "models" / "broken.prt", "{not json");
                   },
                   BatchTest::job(), true, kJobNotLoaded},
        ResultCase{"WindowRefused", "plate.prt",
                   [](const fs::path&) {
                     vexctl::injectFailure("ProObjectwindowCreate", 1, PRO_TK_GENERAL_ERROR);
                   },
                   BatchTest::job(), true, kJobNotLoaded},
        ResultCase{"LoadedButNotShown", "plate.prt",
                   [](const fs::path&) {
                     // `callCount + 1` aims at the next ProMdlDisplay call: `showTemporaryPart`
                     // has already made one, so the failure hits the job's display, not an earlier
                     // one.
                     vexctl::injectFailure("ProMdlDisplay", vexctl::callCount("ProMdlDisplay") + 1,
                                         PRO_TK_GENERAL_ERROR);
                   },
                   BatchTest::job(), true, kJobNotLoaded},
        ResultCase{"VersionStampThrows", "plate.prt",
                   [](const fs::path&) {
                     // The first ProMdlVerstampGet call throws a std::exception; the job must
                     // catch it, report kJobNotPublished and still clean up.
                     vexctl::injectThrow("ProMdlVerstampGet", 1, vexctl::ThrowKind::StdException,
                                         "stamp");
                   },
                   BatchTest::job(), true, kJobNotPublished},
        ResultCase{"FolderMissing", "plate.prt", nullptr, BatchTest::job(), false,
                   kJobNotPublished}));

// A package job whose converter cannot be started (none beside the plug-in here) fails, and the
// package the user had stays.
TEST_F(BatchTest, APackageJobKeepsTheOldPackage) {
  int kept = showTemporaryPart();
  std::string folder = windows(dir_ / "out");
  // Save type 1 writes a .zip and 2 an .exe; each pass checks clean-up too, so the second job also
  // starts from what the first left.
  for (int saveType : {1, 2}) {
    fs::path package = out(saveType == 1 ? "plate.prt.zip" : "plate.prt.exe");
    vextest::writeFile(package, "old package");
    testing::internal::CaptureStderr();
    int result = run(windows(model("plate.prt")), &folder, job(0, saveType));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, kJobNotPublished);
    // The one line names the missing program, so the user knows what to build.
    EXPECT_NE(said.find("VexWrap.exe is missing"), std::string::npos) << said;
    EXPECT_EQ(vextest::readFile(package), "old package");
    expectCleanedUp(kept);
  }
}

TEST_F(BatchTest, ASaveTypeTheWriterDoesNotKnowIsNotPublished) {
  int kept = showTemporaryPart();
  std::string folder = windows(dir_ / "out");
  // Save type 9 is not one the writer knows; no ProMdlLoad call is made, so the type is refused
  // before anything is loaded, and nothing is written.
  EXPECT_EQ(run(windows(model("plate.prt")), &folder, job(0, 9)), kJobNotPublished);
  EXPECT_EQ(vexctl::callCount("ProMdlLoad"), 0) << "nothing is loaded for it";
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
  expectCleanedUp(kept);
}

// ---- the user's models -----------------------------------------------------------------------

struct UserModelCase {
  const char* name;
  const char* userModel;
  bool shown;
};

void PrintTo(const UserModelCase& c, std::ostream* os) {
  *os << c.name;
}

class BatchUserModels : public BatchTest, public testing::WithParamInterface<UserModelCase> {};

TEST_P(BatchUserModels, StayInSession) {
  const UserModelCase& c = GetParam();
  vexhost::Model* mine = userModel(c.userModel, c.shown);
  // The user model's window when it is shown; otherwise whatever window was current after the
  // load.
  int userWindow = session().currentWindow();
  // Shown but not current: the command would have asked to close a current one.
  session().setCurrentWindow(0);
  int kept = showTemporaryPart();
  std::string folder = windows(dir_ / "out");
  // Twice: the second job starts by taking out what the first one left.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(run(windows(model("plate.prt")), &folder, job()), kJobPublished);
    EXPECT_TRUE(fs::is_regular_file(out("plate.prt.vPRT")));
    fs::remove(out("plate.prt.vPRT"));
  }
  std::vector<vexhost::Model*> models = session().models();
  EXPECT_NE(std::find(models.begin(), models.end(), mine), models.end());
  // Two models: the user's and the temporary part, so neither job's own plate stays in session.
  EXPECT_EQ(models.size(), 2u);
  EXPECT_EQ(session().currentWindow(), kept);
  std::vector<int> windows{kept};
  // When the user model is shown its window must survive the jobs, listed before the kept window.
  if (c.shown) windows.insert(windows.begin(), userWindow);
  EXPECT_EQ(session().windowIds(), windows);
}

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchUserModels,
    testing::Values(UserModelCase{"AnotherWithoutAWindow", "shaft.prt", false},
                    UserModelCase{"TheJobsOwnWithoutAWindow", "plate.prt", false},
                    UserModelCase{"TheJobsOwnShown", "plate.prt", true}));

TEST_F(BatchTest, WhatAnEarlierJobCouldNotEraseGoesBeforeTheNextJob) {
  int kept = showTemporaryPart();
  std::string folder = windows(dir_ / "out");
  // The first ProMdlErase call fails, so the first job leaves its plate in session; the second job
  // must take it out before running, leaving only the temporary part.
  vexctl::injectFailure("ProMdlErase", 1, PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(run(windows(model("plate.prt")), &folder, job()), kJobPublished);
  EXPECT_EQ(modelNames(), (std::vector<std::wstring>{L"00VX_TMP00", L"plate"}));
  EXPECT_EQ(run(windows(model("shaft.prt")), &folder, job()), kJobPublished);
  expectCleanedUp(kept);
}

// Only what a job could not erase is taken out later: a model of the same name that is in
// session again afterwards is not the job's.
TEST_F(BatchTest, AModelErasedByItsJobIsNotTakenOutAgainLater) {
  int kept = showTemporaryPart();
  std::string folder = windows(dir_ / "out");
  EXPECT_EQ(run(windows(model("plate.prt")), &folder, job()), kJobPublished);
  // A plate loaded again after the first job erased its own is the user's; the second job must
  // leave it, hence "plate" among the expected models.
  vexhost::Model* mine = userModel("plate.prt", false);
  EXPECT_EQ(run(windows(model("shaft.prt")), &folder, job()), kJobPublished);
  std::vector<vexhost::Model*> models = session().models();
  EXPECT_NE(std::find(models.begin(), models.end(), mine), models.end());
  expectCleanedUp(kept, {L"00VX_TMP00", L"plate"});
}

// ---- the overwrite question ------------------------------------------------------------------

using ConfirmCase = std::tuple<int, bool, int, bool>;  // mode, target exists, save type, Yes

class BatchConfirm : public BatchTest, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(BatchConfirm, AsksOnlyInAskingModeAboutTheFileTheWriterWouldMake) {
  // Covers every combination of mode (0, 1, 2), existing target, save type (0, 1, 2, 9) and
  // answer: 48 cases in all.
  auto [mode, exists, saveType, yes] = GetParam();
  fs::path target = out("box.prt.7");
  // The file checked is the target plus the writer's suffix; save type 9 adds none, so the target
  // itself is checked.
  const char* added = saveType == 0 ? ".vPRT" : saveType == 1 ? ".zip" : saveType == 2 ? ".exe" : "";
  fs::path checked = out(std::string("box.prt.7") + added);
  if (exists) vextest::writeFile(checked, "old");
  answerMessageBox(yes ? "yes" : "no");
  // A question only in mode 2 with an existing file. The result is true in mode 0, when nothing
  // exists, or in mode 2 answered "yes"; mode 1 with an existing file gives false without asking.
  bool asks = mode == 2 && exists;
  bool expected = mode == 0 || !exists || (mode == 2 && yes);
  EXPECT_EQ(showConfirmDlg(windows(target).c_str(), mode, saveType, nullptr), expected);
  std::vector<std::string> shown = vexctl::uiRecorded();
  if (asks) {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "MessageBox Vextra: The file " + windows(checked) +
                            " already exists. Do you want to replace it?");
  } else {
    EXPECT_TRUE(shown.empty());
  }
  // The question never touches the file: an existing one still reads "old".
  EXPECT_EQ(vextest::readFile(checked), exists ? "old" : "");
}

INSTANTIATE_TEST_SUITE_P(Batch, BatchConfirm,
                         testing::Combine(testing::Values(0, 1, 2), testing::Bool(),
                                          testing::Values(0, 1, 2, 9), testing::Bool()));

TEST_F(BatchTest, APackageNameIsCheckedWithItsSuffixAddedAgain) {
  // For save type 2 the name pkg.exe is checked as pkg.exe.exe, so in mode 1 only that file
  // refuses; pkg.exe alone does not.
  vextest::writeFile(out("pkg.exe.exe"), "old");
  vextest::writeFile(out("pkg.exe"), "other");
  EXPECT_FALSE(showConfirmDlg(windows(out("pkg.exe")).c_str(), 1, 2, nullptr));
  fs::remove(out("pkg.exe.exe"));
  EXPECT_TRUE(showConfirmDlg(windows(out("pkg.exe")).c_str(), 1, 2, nullptr));
}

// A translation's text with a conversion other than %s is shown as written, never formatted.
TEST_F(BatchTest, TheQuestionPutsTheNameOnlyWhereTheTextSaysS) {
  vextest::writeFile(out("x.prt.vPRT"), "old");
  // Answered "no", so the result is false; the recorded text must contain the checked path with
  // its .vPRT suffix.
  answerMessageBox("no");
  EXPECT_FALSE(showConfirmDlg(windows(out("x.prt")).c_str(), 2, 0, nullptr));
  std::string shown = vexctl::uiRecorded().at(0);
  EXPECT_NE(shown.find(windows(out("x.prt.vPRT"))), std::string::npos) << shown;
}

// ---- the command -----------------------------------------------------------------------------

class BatchCommand : public BatchTest {
 public:
  void queueDialog(std::vector<UiEvent> events) {
    // Scripts the events the simulated batch dialog plays when the command opens it.
    vexctl::uiScriptAdd("StartBatchDlg", std::move(events));
  }
  void queuePlate() {
    // Fills the dialog's file field with the plate and presses publish, so the dialog runs one
    // job.
    queueDialog({{UiEventKind::Set, "file", windows(model("plate.prt"))},
                 {UiEventKind::Press, "publish", ""}});
  }
  static bool messageShown(const std::string& key) {
    // True when the host's message log holds an entry with this key.
    for (const auto& e : session().messages().log())
      if (e.key == key) return true;
    return false;
  }
};

TEST_F(BatchCommand, WithNoModelOpenTheDialogOpensAtOnce) {
  queuePlate();
  // With nothing open no MessageBox appears; the job line records result 0, the file lands beside
  // its input, and the session ends with no model or window.
  EXPECT_EQ(Batch_Publish(0, nullptr, nullptr), 0);
  EXPECT_FALSE(recorded("MessageBox"));
  EXPECT_TRUE(recorded("job \"" + windows(model("plate.prt")) + "\" result 0"));
  EXPECT_TRUE(fs::is_regular_file(model("plate.prt.vPRT")));
  EXPECT_TRUE(session().models().empty());
  EXPECT_TRUE(session().windowIds().empty());
}

TEST_F(BatchCommand, AnOpenModelTheUserKeepsStopsTheCommand) {
  vexhost::Model* plate = userModel("plate.prt", true);
  int window = session().currentWindow();
  answerMessageBox("no");
  queuePlate();
  // Answering "no" to the open-model question gives -1 before the dialog starts; its script stays
  // pending (one left), and the user's model and window remain.
  EXPECT_EQ(Batch_Publish(0, nullptr, nullptr), -1);
  EXPECT_TRUE(recorded("MessageBox Vextra: A model is open"));
  EXPECT_FALSE(recorded("StartBatchDlg"));
  EXPECT_TRUE(messageShown("IDS_PM_BATCH_EXPORT_FAILED"));
  EXPECT_EQ(session().models(), std::vector<vexhost::Model*>{plate});
  EXPECT_EQ(session().currentWindow(), window);
  EXPECT_EQ(vexctl::uiScriptPending(), 1);
}

TEST_F(BatchCommand, AnOpenModelTheUserLetsGoIsClosed) {
  userModel("shaft.prt", true);
  answerMessageBox("yes");
  queuePlate();
  // Answering "yes" closes the shaft and the command goes on to run the plate's job.
  EXPECT_EQ(Batch_Publish(0, nullptr, nullptr), 0);
  EXPECT_TRUE(recorded("job \"" + windows(model("plate.prt")) + "\" result 0"));
  EXPECT_TRUE(session().models().empty());
  EXPECT_TRUE(session().windowIds().empty());
}

struct SetUpCase {
  const char* name;
  std::function<void(BatchCommand&)> prepare;
};

void PrintTo(const SetUpCase& c, std::ostream* os) {
  *os << c.name;
}

class BatchCommandSetUp : public BatchCommand, public testing::WithParamInterface<SetUpCase> {};

TEST_P(BatchCommandSetUp, FailingStopsTheCommandBeforeTheDialog) {
  GetParam().prepare(*this);
  // Taken after `prepare`, so a failing command must leave the session as that set-up left it,
  // including a user's 00VX_TMP00 part.
  std::vector<vexhost::Model*> before = session().models();
  queuePlate();
  EXPECT_EQ(Batch_Publish(0, nullptr, nullptr), -1);
  EXPECT_TRUE(messageShown("IDS_PM_BATCH_EXPORT_FAILED"));
  EXPECT_FALSE(recorded("StartBatchDlg"));
  vexctl::clearInjections();
  EXPECT_EQ(session().models(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchCommandSetUp,
    testing::Values(
        SetUpCase{"OpenModelCannotBeErased",
                  [](BatchCommand& t) {
                    // The user's plate is open and the answer lets it go, but the first
                    // ProMdlErase call fails, so it cannot be closed.
                    t.userModel("plate.prt", true);
                    answerMessageBox("yes");
                    vexctl::injectFailure("ProMdlErase", 1, PRO_TK_GENERAL_ERROR);
                  }},
        SetUpCase{"TemporaryNameTaken",
                  [](BatchCommand&) {
                    ProSolid mine = nullptr;
                    // A part already holding the temporary part's name makes the command refuse to
                    // start.
                    ProSolidCreate(L"00VX_TMP00", PRO_PART, &mine);
                  }},
        SetUpCase{"TemporaryPartRefused", [](BatchCommand&) {
                    // The first ProSolidCreate call fails, so the temporary part cannot be made.
                    vexctl::injectFailure("ProSolidCreate", 1, PRO_TK_GENERAL_ERROR);
                  }}));

struct DialogEndCase {
  const char* name;
  std::function<void(BatchCommand&)> prepare;
  int result;
};

void PrintTo(const DialogEndCase& c, std::ostream* os) {
  *os << c.name;
}

class BatchCommandEnd : public BatchCommand, public testing::WithParamInterface<DialogEndCase> {};

TEST_P(BatchCommandEnd, TakesTheTemporaryPartAway) {
  GetParam().prepare(*this);
  // Whatever way the dialog ends, including a thrown C string, no model or window may remain
  // afterwards.
  EXPECT_EQ(Batch_Publish(0, nullptr, nullptr), GetParam().result);
  vexctl::clearInjections();
  EXPECT_TRUE(session().models().empty());
  EXPECT_TRUE(session().windowIds().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchCommandEnd,
    testing::Values(DialogEndCase{"Closed",
                                  [](BatchCommand& t) {
                                    // A closed dialog gives 0, a status of 3 gives -1, and a
                                    // dialog that throws gives -1.
                                    t.queueDialog({{UiEventKind::Close, "", ""}});
                                  },
                                  0},
                    DialogEndCase{"OtherStatus",
                                  [](BatchCommand& t) {
                                    t.queueDialog({{UiEventKind::Set, "status", "3"}});
                                  },
                                  -1},
                    DialogEndCase{"DialogThrows",
                                  [](BatchCommand&) {
                                    vexctl::injectThrow("StartBatchDlg", 1,
                                                        vexctl::ThrowKind::CString, "dialog");
                                  },
                                  -1}));

}  // namespace
