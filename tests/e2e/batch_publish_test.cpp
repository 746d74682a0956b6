// Batch publishing through the staged host: the batch dialog played by a UI script, the files
// each job writes (or does not), the overwrite question, and the session, crash list, temporary
// folder and user's options afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_process.h"
#include "vex_settings_names.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostFolder;
using e2e::HostRun;
using e2e::linesStartingWith;
using nlohmann::json;

// Registry key whose values are the user's options; registryOptions reads it from the "keys"
// object of this folder's registry store.
constexpr const char* kOptionsKey = "HKEY_CURRENT_USER\\Software\\Vextra\\PROEOptions";

// The Windows form the dialog hands a POSIX path on in.
using e2e::windowsForm;

// Fixture for one batch run. Folder a/ holds three example parts, b/ holds two versions of a
// bracket file and an unreadable part, and out/ starts empty.
class BatchInHost : public testing::Test {
 protected:
  // No examples are handed to folderForThisTest; each file is copied by hand so it can be renamed
  // or placed in a chosen subfolder.
  void SetUp() override {
    folder_ = e2e::folderForThisTest({});
    fs::create_directories(dir() / "a");
    fs::create_directories(dir() / "b");
    fs::create_directories(dir() / "out");
    fs::path examples = vextest::sourceDir() / "examples";
    // These three files are what the tests publish from a/; datums.prt is the one whose target
    // already exists in out/ in the overwrite cases.
    for (const char* name : {"plate.prt", "shaft.prt", "datums.prt"})
      fs::copy_file(examples / name, dir() / "a" / name);
    // Two versions of the bracket file: the job names the third, another model is the second.
    fs::copy_file(examples / "bracket.prt", dir() / "b" / "bracket.prt.3");
    // bracket.prt.2 holds the flange model, so a job that took version 2 instead of 3 would
    // produce flange bodies and fail the comparison with the bracket reference.
    fs::copy_file(examples / "flange.prt", dir() / "b" / "bracket.prt.2");
    // A truncated JSON text the publish cannot read: its job reports result 2 and writes no file.
    vextest::writeFile(dir() / "b" / "broken.prt", "{\"units\": ");
  }

  // Every path in these tests is relative to the per-test folder this returns.
  const fs::path& dir() const { return folder_->dir(); }

  // Runs the Batch command with the dialog's showing (and any message box answers) scripted.
  HostRun batch(const std::vector<std::string>& dialog, const std::vector<std::string>& boxes = {},
                std::vector<std::string> hostArguments = {}) const {
    // Each message box answer becomes its own "show MessageBox" block ahead of the dialog block,
    // so the answers are taken in order. With {"no", "yes"} the first question gets no and the
    // second gets yes.
    std::string script;
    for (const std::string& answer : boxes) script += "show MessageBox\nanswer " + answer + "\n";
    script += "show StartBatchDlg\n";
    for (const std::string& line : dialog) script += line + "\n";
    vextest::writeFile(dir() / "batch.script", script);
    // Caller arguments such as --open come first, followed by the fixed ones.
    std::vector<std::string> args = std::move(hostArguments);
    // --ui-record, --messages and --summary put the shown dialogs, job results, messages and
    // session lines on standard output, where the tests read them.
    for (const char* a : {"--ui-script", "batch.script", "--command", "IDS_PM_VEXTRA_BATCH",
                          "--ui-record", "--messages", "--summary"})
      args.push_back(a);
    // The run's exit code, standard output and standard error come back in HostRun.
    return folder_->run(args);
  }

  // The scene of a viewer file as vexdump prints it.
  json scene(const fs::path& file) const { return e2e::dumpedScene(file, dir() / "dump.json"); }

  // ASSERT_TRUE here only leaves this helper, so the calling test goes on after a missing report.
  // The error count is read only when the validator produced one.
  void expectValid(const fs::path& file) const {
    // The validator's report is written to report.json, so this is called only after the test has
    // checked which files the folder holds.
    auto report = vextest::validateGltf(file, dir() / "report.json");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->json["issues"]["numErrors"], 0) << file;
  }

  // The bodies a headless publish of an example at quality 50 writes.
  json referenceBodies(const std::string& example) const {
    // The reference comes from the examples folder, not from the copies. It goes to ref/, whose
    // output name gets .vPRT appended: ref/bracket.prt gives ref/bracket.prt.vPRT.
    fs::create_directories(dir() / "ref");
    fs::path input = vextest::sourceDir() / "examples" / example;
    HostRun r = folder_->run({"+batchvdrw", "+input=" + input.string(),
                              "+output=" + (dir() / "ref" / example).string(), "+tessellation=50"});
    // A failed reference publish is reported, but the dump of the missing file is still compared.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return scene(dir() / "ref" / (example + ".vPRT"))["bodies"];
  }

  // The store is parsed without exceptions, so an unreadable store gives a discarded value instead
  // of throwing here.
  json registryOptions() const {
    json r = json::parse(vextest::readFile(folder_->registryFile()), nullptr, false);
    return r["keys"][kOptionsKey];
  }

  // What the session holds at exit: its model and window lines.
  static std::vector<std::string> sessionLines(const std::string& out) {
    // Model lines are collected before window lines. linesStartingWith returns the text after the
    // prefix, so the prefix is put back on each line. An empty result means the session was empty
    // at exit.
    std::vector<std::string> lines;
    for (const char* prefix : {"model ", "window "})
      for (const std::string& rest : linesStartingWith(out, prefix)) lines.push_back(prefix + rest);
    return lines;
  }

  // Owns the staged host folder; set in SetUp.
  std::unique_ptr<HostFolder> folder_;
};

// Five jobs from two folders go into out/. The cases are two plain parts, a numbered version, an
// unreadable file and a target that already exists.
TEST_F(BatchInHost, FiveFilesFromTwoFoldersIntoOneFolder) {
  // The user's options as they left them; the run must put back what a headless save keeps.
  ASSERT_TRUE(folder_->setUserOptions({{"quality", 77},
                                       {"config_dialog_option", 1},
                                       {"part_config_dialog_option", 1},
                                       {"sheet_dialog_option", 1},
                                       {"family_table_option", 1},
                                       {"part_family_table_option", 1},
                                       {"measure", 0},
                                       {"export_stl", 0},
                                       {"export_mass_property", 0},
                                       {"export_part_mass_property", 0},
                                       {"export_datums", 1},
                                       {"export_part_datums", 1},
                                       {"maintain_aspect_ratio", 0}}));
  // Snapshot taken after setUserOptions, so it shows the values the run must put back.
  json before = registryOptions();
  // An existing target. Overwrite mode 1 must leave it untouched and report result 3 for that job.
  vextest::writeFile(dir() / "out" / "datums.prt.vPRT", "old datums");

  // Quality 50 is set here to match referenceBodies' +tessellation=50. Without it the body
  // comparison would not hold.
  HostRun r = batch({"set folder " + (dir() / "out").string(), "set quality 50",
                     "set overwriteMode 1", "set file " + (dir() / "a" / "plate.prt").string(),
                     "set file " + (dir() / "a" / "shaft.prt").string(),
                     "set file " + (dir() / "b" / "bracket.prt.3").string(),
                     "set file " + (dir() / "b" / "broken.prt").string(),
                     "set file " + (dir() / "a" / "datums.prt").string(), "press publish",
                     "close"});
  // A non-zero exit stops the test, since every later check reads this run's files.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // One line per job, in the order the files were added to the dialog.
  std::vector<std::string> jobs = linesStartingWith(r.out, "shown job ");
  // Paths appear in their Windows form. Result 2 is the unreadable file and result 3 the target
  // that is kept.
  std::vector<std::string> expected{
      "\"" + windowsForm(dir() / "a" / "plate.prt") + "\" result 0",
      "\"" + windowsForm(dir() / "a" / "shaft.prt") + "\" result 0",
      "\"" + windowsForm(dir() / "b" / "bracket.prt.3") + "\" result 0",
      "\"" + windowsForm(dir() / "b" / "broken.prt") + "\" result 2",
      "\"" + windowsForm(dir() / "a" / "datums.prt") + "\" result 3"};
  EXPECT_EQ(jobs, expected) << r.out;
  // Nothing left in the folder (the temporary folder of the run) but what a host run leaves.
  for (const auto& entry : fs::directory_iterator(dir())) {
    // Only the host's own files and the fixture's folders may remain. The check runs before
    // expectValid, scene and referenceBodies, which create report.json, dump.json and ref/ that
    // this list does not allow.
    static const std::vector<std::string> kLeft{
        "a",          "b",          "out",          "batch.script",       "registry.json",
        "vextra.log", "stdout.txt", "stderr.txt",   "registry.json.lock", "vextraCrashFile.log",
        "vextraCrashFile.lock"};
    std::string name = entry.path().filename().string();
    EXPECT_NE(std::find(kLeft.begin(), kLeft.end(), name), kLeft.end()) << name;
  }
  // No model was open: nothing was asked.
  EXPECT_TRUE(linesStartingWith(r.out, "shown MessageBox").empty()) << r.out;

  // Maps each published file name to the example it came from. bracket.prt.3 is the bracket
  // example under its version suffix.
  const std::map<std::string, std::string> published{{"plate.prt", "plate.prt"},
                                                      {"shaft.prt", "shaft.prt"},
                                                      {"bracket.prt.3", "bracket.prt"}};
  for (const auto& [file, example] : published) {
    // The target name is the whole input name plus .vPRT: bracket.prt.3 gives
    // out/bracket.prt.3.vPRT.
    fs::path target = dir() / "out" / (file + ".vPRT");
    ASSERT_TRUE(fs::is_regular_file(target)) << target;
    expectValid(target);
    json s = scene(target);
    // The root node takes the example's name up to its first dot, so bracket.prt gives "bracket".
    EXPECT_EQ(s["nodes"][0]["name"], example.substr(0, example.find('.'))) << file;
    const json& p = s["exportParams"];
    // These flags are 1 even though the user's options had measure and export_stl at 0. The batch
    // job publishes with its own values.
    EXPECT_EQ(p["measure"], 1) << file;
    EXPECT_EQ(p["stl"], 1) << file;
    EXPECT_EQ(p["shaded"], 1) << file;
    EXPECT_EQ(p["enableViewerTools"], 1) << file;
    EXPECT_EQ(p["previousExportCrashed"], 0) << file;
    EXPECT_EQ(s["header"]["version"], "Vexpub Version : 7.0");
    // Mass properties are present although export_mass_property was 0 before the run.
    EXPECT_FALSE(s["configurations"][0]["massProperties"].empty()) << file;
    // The version the job named, meshed as a headless publish at quality 50 meshes it.
    EXPECT_EQ(s["bodies"], referenceBodies(example)) << file;
  }
  // The unreadable input leaves no file, not even an empty one.
  EXPECT_FALSE(fs::exists(dir() / "out" / "broken.prt.vPRT"));
  // With overwrite mode 1 the old content remains byte for byte.
  EXPECT_EQ(vextest::readFile(dir() / "out" / "datums.prt.vPRT"), "old datums");

  // Afterwards: an empty session, no crash-list line, no temporary file.
  EXPECT_TRUE(sessionLines(r.out).empty()) << r.out;
  // The crash list exists (it is in kLeft) but holds no line once every job has ended.
  EXPECT_EQ(vextest::readFile(dir() / "vextraCrashFile.log"), "");
  // The user's options are back, but for those a headless save leaves as the job set them.
  json after = registryOptions();
  // Compares every numeric setting with the snapshot. The names skipped are those a headless save
  // leaves as the job set them, plus any the user had not stored before.
  for (const char* name : vextest::kSettingsNumberNames) {
    std::string n = name;
    if (n == "save_as_type" || n == "last_alignment" || n == "export_bom_table" ||
        n == "bom_table_option" || before[n].is_null())
      continue;
    EXPECT_EQ(after[n], before[n]) << n;
  }
  // The dialog keeps its choices under its own key.
  json r2 = json::parse(vextest::readFile(folder_->registryFile()), nullptr, false);
  // The batch dialog's own choices sit in a subkey of the options key; the test only requires that
  // it exists.
  EXPECT_FALSE(
      r2["keys"]["HKEY_CURRENT_USER\\Software\\Vextra\\PROEOptions\\VXBatch"].is_null())
      << r2.dump();
}

// Overwrite mode 2 asks before each replacement. The same file is published twice, answering no
// and then yes.
TEST_F(BatchInHost, AskingModeNamesTheFileNoKeepsItYesReplacesIt) {
  // The existing target is what makes each of the two jobs ask.
  vextest::writeFile(dir() / "out" / "datums.prt.vPRT", "old datums");
  std::string file = "set file " + (dir() / "a" / "datums.prt").string();
  // The same file line is repeated so the second publish has a file queued; two presses of publish
  // give two questions.
  HostRun r = batch({"set folder " + (dir() / "out").string(), "set overwriteMode 2", file,
                     "press publish", file, "press publish"},
                    {"no", "yes"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The question names the target in Windows form, not the input.
  std::string question = "Vextra: The file " + windowsForm(dir() / "out" / "datums.prt.vPRT") +
                          " already exists. Do you want to replace it?";
  EXPECT_EQ(linesStartingWith(r.out, "shown MessageBox "),
            (std::vector<std::string>{question, question}))
      << r.out;
  std::string job = "\"" + windowsForm(dir() / "a" / "datums.prt") + "\" result ";
  // No keeps the old file and gives result 3; yes replaces it and gives result 0.
  EXPECT_EQ(linesStartingWith(r.out, "shown job "),
            (std::vector<std::string>{job + "3", job + "0"}));
  // The old target was plain text, so a valid glTF here shows that "yes" replaced it.
  expectValid(dir() / "out" / "datums.prt.vPRT");
}

// No folder is set, so each target is its input path plus .vPRT.
TEST_F(BatchInHost, WithoutAFolderEachFileLandsBesideItsInput) {
  HostRun r = batch({"set file " + (dir() / "a" / "plate.prt").string(),
                     "set file " + (dir() / "b" / "bracket.prt.3").string(), "press publish"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Both jobs are reported; their results are checked through the files they wrote.
  EXPECT_EQ(linesStartingWith(r.out, "shown job ").size(), 2u) << r.out;
  expectValid(dir() / "a" / "plate.prt.vPRT");
  // The numbered version keeps its suffix: bracket.prt.3.vPRT, next to the input in b/.
  expectValid(dir() / "b" / "bracket.prt.3.vPRT");
  // out/ was created by SetUp; it staying empty shows that nothing fell back to it.
  EXPECT_TRUE(fs::is_empty(dir() / "out"));
}

// A package job: the converter beside the plug-in replaces the package the user had.
TEST_F(BatchInHost, APackageJobReplacesTheOldPackage) {
  // An old package at the target, which the job must replace without asking in the default mode.
  vextest::writeFile(dir() / "out" / "plate.prt.zip", "old package");
  // saveType 1 picks the package output, so the target becomes plate.prt.zip.
  HostRun r = batch({"set folder " + (dir() / "out").string(), "set saveType 1",
                     "set file " + (dir() / "a" / "plate.prt").string(), "press publish"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> jobs = linesStartingWith(r.out, "shown job ");
  ASSERT_EQ(jobs.size(), 1u) << r.out;
  // A substring check, because the job line starts with the quoted input path.
  EXPECT_NE(jobs[0].find("result 0"), std::string::npos) << jobs[0];
  // unzip -t exits 0 only for an intact archive; the old text file would not pass.
  EXPECT_EQ(vextest::runProgram({"unzip", "-t", (dir() / "out" / "plate.prt.zip").string()},
                                dir() / "unzip.txt"),
            0);
  // The package must hold the viewer file under the input's name plus .vPRT.
  EXPECT_NE(vextest::readFile(dir() / "unzip.txt").find("plate.prt.vPRT"), std::string::npos);
  // Packaging leaves no model open.
  EXPECT_TRUE(sessionLines(r.out).empty()) << r.out;
}

// One answer to the question about the open model, and whether the batch dialog shows afterwards.
struct OpenModelCase {
  const char* answer;
  bool dialog;
};

// Names each case by its answer in test output.
void PrintTo(const OpenModelCase& c, std::ostream* os) {
  *os << c.answer;
}

// Reuses the batch fixture, parameterized by the answer.
class BatchWithAModelOpen : public BatchInHost,
                            public testing::WithParamInterface<OpenModelCase> {};

// --open leaves plate.prt open before the command runs, which brings up the question.
TEST_P(BatchWithAModelOpen, AsksToCloseItFirst) {
  HostRun r = batch({"set file " + (dir() / "a" / "shaft.prt").string(), "press publish"},
                    {GetParam().answer}, {"--open", (dir() / "a" / "plate.prt").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The question is asked exactly once, whatever the answer.
  EXPECT_EQ(linesStartingWith(r.out, "shown MessageBox Vextra: A model is open").size(), 1u)
      << r.out;
  // Only a yes reaches the batch dialog.
  EXPECT_EQ(!linesStartingWith(r.out, "shown StartBatchDlg").empty(), GetParam().dialog) << r.out;
  // A no ends the command with the failure message instead.
  EXPECT_EQ(r.out.find("IDS_PM_BATCH_EXPORT_FAILED") != std::string::npos, !GetParam().dialog)
      << r.out;
  std::vector<std::string> session = sessionLines(r.out);
  // After yes the open model is closed and the queued shaft is published beside its input.
  if (GetParam().dialog) {
    EXPECT_TRUE(session.empty()) << r.out;
    expectValid(dir() / "a" / "shaft.prt.vPRT");
  } else {
    // After no, the session still holds plate: one model line and one window line.
    ASSERT_EQ(session.size(), 2u) << r.out;
    EXPECT_NE(session[0].find("name plate"), std::string::npos) << session[0];
    EXPECT_EQ(session[1], "window 1 (current): plate");
  }
}

// Two cases: no keeps the model and skips the dialog, yes closes it and publishes.
INSTANTIATE_TEST_SUITE_P(Batch, BatchWithAModelOpen,
                         testing::Values(OpenModelCase{"no", false}, OpenModelCase{"yes", true}));

}  // namespace
