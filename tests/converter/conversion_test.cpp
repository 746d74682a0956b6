// A whole run of the converter in process: the conversion of the writer's two arguments into a
// package, and each way it can fail, with its exit code; the old package and the input's fate.
#include <gtest/gtest.h>
#include <zip.h>

#include "ExitCode.h"
#include "vex_process.h"
#include "converter_support.h"

namespace {

using convertertest::ConverterTest;
using convertertest::windowsForm;
namespace fs = std::filesystem;

TEST_F(ConverterTest, ConvertsTheWritersArgumentsIntoAZipPackage) {
  fs::path input = work / "m.vPRT";
  vextest::writeFile(input, convertertest::viewerFileBytes());
  fs::path target = work / "out dir" / "a b.ZIP";
  fs::create_directories(target.parent_path());
  ASSERT_EQ(run({windowsForm(input) + "\"", windowsForm(target)}), kExitConverted);
  EXPECT_FALSE(fs::exists(input));
  std::vector<std::string> expected{
      "close \"\"",
      "open \"" + windowsForm(input) + "\", 0, 0, 0, \"\"",
      "14 := 6",
      "13 := 0",
      "save as \"" + windowsForm(target) + "\", 0, \"\"",
      "close \"\""};
  EXPECT_EQ(controlLog(), expected);
  EXPECT_EQ(sleeps(), std::vector<std::string>{"Sleep 15000"});
  int error = 0;
  zip_t* archive = zip_open(target.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
  EXPECT_STREQ(zip_get_name(archive, 0, 0), "m.vPRT");
  zip_stat_t stat;
  zip_stat_index(archive, 0, 0, &stat);
  std::string entry(stat.size, '\0');
  zip_file_t* file = zip_fopen_index(archive, 0, 0);
  ASSERT_EQ(zip_fread(file, entry.data(), stat.size), zip_int64_t(stat.size));
  zip_fclose(file);
  zip_close(archive);
  EXPECT_EQ(entry, convertertest::viewerFileBytes());
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER,
                          "Software\\Zarvonic Applications\\VexWrap\\Main Frame", 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// An old package in the way ends nothing early: the loop waits for a write made since the start.
TEST_F(ConverterTest, OldPackageIsReplacedOnlyByAWriteOfThisRun) {
  fs::path input = work / "m.vPRT";
  vextest::writeFile(input, convertertest::viewerFileBytes());
  fs::path target = work / "a.zip";
  vextest::writeFile(target, "the old package");
  vexctl::injectFailure("ViewerControl.saveAs", 1, 0);  // the first save writes nothing
  ASSERT_EQ(run({windowsForm(input) + "\"", windowsForm(target)}), kExitConverted);
  int saves = 0;
  for (const auto& line : controlLog()) saves += line.rfind("save as", 0) == 0;
  EXPECT_EQ(saves, 2);
  EXPECT_NE(vextest::readFile(target), "the old package");
}

struct FailureCase {
  const char* name;
  const char* injectCall;  // a control call made to fail (null: none)
  int injectStatus;
  bool inputExists;
  bool controlRegistered;
  const char* targetFolder;  // under the test folder; created unless it starts with "missing"
  bool oldTargetReadOnly;
  int exitCode;
};

class FailingConversion : public ConverterTest, public testing::WithParamInterface<FailureCase> {};

// Whatever fails, the exit code says so, the old package is left byte for byte, and the
// temporary input is gone.
TEST_P(FailingConversion, EndsWithItsCodeAndKeepsTheOldPackage) {
  const FailureCase& c = GetParam();
  if (!c.controlRegistered) registerControl(false);
  if (c.injectCall) vexctl::injectFailure(c.injectCall, 0, c.injectStatus);
  fs::path input = work / "m.vPRT";
  if (c.inputExists) vextest::writeFile(input, convertertest::viewerFileBytes());
  fs::path folder = work / c.targetFolder;
  if (std::string(c.targetFolder).rfind("missing", 0) != 0) fs::create_directories(folder);
  fs::path target = folder / "a.exe";
  if (fs::exists(folder)) {
    vextest::writeFile(target, "the old package");
    if (c.oldTargetReadOnly) fs::permissions(target, fs::perms::owner_read);
  }
  EXPECT_EQ(run({windowsForm(input) + "\"", windowsForm(target)}), c.exitCode);
  EXPECT_FALSE(fs::exists(input));
  if (fs::exists(folder)) {
    EXPECT_EQ(vextest::readFile(target), "the old package");
  }
  for (const auto& line : sleeps()) {
    EXPECT_NE(line, "Sleep 15000");
  }
  auto log = controlLog();
  if (c.exitCode != kExitNoControl) {
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "close \"\"");
  } else {
    EXPECT_TRUE(log.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailingConversion,
    testing::Values(
        FailureCase{"InputMissing", nullptr, 0, false, true, "out", false, kExitNoInput},
        FailureCase{"NoControl", nullptr, 0, true, false, "out", false, kExitNoControl},
        FailureCase{"ControlCannotBeCreated", "ViewerControl.create", 5, true, true, "out", false,
                    kExitNoControl},
        FailureCase{"ControlNeverWrites", "ViewerControl.saveAs", 0, true, true, "out", false,
                    kExitSaveFailed},
        FailureCase{"OpenRefused", "ViewerControl.open", 5, true, true, "out", false,
                    kExitDispatchError},
        FailureCase{"FolderMissing", nullptr, 0, true, true, "missing", false,
                    kExitDispatchError},
        FailureCase{"OldTargetReadOnly", nullptr, 0, true, true, "out", true,
                    kExitDispatchError}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A folder named as the input is refused by the control with its reason; nothing aborts.
TEST_F(ConverterTest, InputThatIsAFolderIsADispatchErrorWithItsReason) {
  fs::path input = work / "m.vPRT";
  fs::create_directories(input);
  fs::path target = work / "a.zip";
  testing::internal::CaptureStderr();
  int code = run({windowsForm(input) + "\"", windowsForm(target)});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, kExitDispatchError);
  EXPECT_NE(err.find("a folder, not a file"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(target));
}

// A control that refuses its first call (closing nothing) is not used: the run fails with the
// control's reason, and the temporary input still goes.
TEST_F(ConverterTest, ControlRefusingItsFirstCloseFailsTheRunWithItsReason) {
  fs::path input = work / "m.vPRT";
  vextest::writeFile(input, convertertest::viewerFileBytes());
  fs::path target = work / "a.zip";
  vexctl::injectFailure("ViewerControl.close", 1, 5);
  testing::internal::CaptureStderr();
  int code = run({windowsForm(input) + "\"", windowsForm(target)});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, kExitNoControl);
  EXPECT_NE(err.find("the viewer control failed: "), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(input));
  EXPECT_FALSE(fs::exists(target));
}

// A control that never writes is asked 20 times, 250 ms apart, and then given up.
TEST_F(ConverterTest, ControlThatNeverWritesEndsInsideTheBound) {
  vexctl::injectFailure("ViewerControl.saveAs", 0, 0);
  fs::path input = work / "m.vPRT";
  vextest::writeFile(input, convertertest::viewerFileBytes());
  EXPECT_EQ(run({windowsForm(input) + "\"", windowsForm(work / "a.zip")}), kExitSaveFailed);
  int saves = 0;
  for (const auto& line : controlLog()) saves += line.rfind("save as", 0) == 0;
  EXPECT_EQ(saves, 20);
  EXPECT_EQ(sleeps(), std::vector<std::string>(19, "Sleep 250"));
}

TEST_F(ConverterTest, OneArgumentEndsAtOnceWithoutAnOutputAndKeepsTheFile) {
  fs::path input = work / "m.vPRT";
  vextest::writeFile(input, convertertest::viewerFileBytes());
  EXPECT_EQ(run({windowsForm(input) + "\""}), kExitSaveFailed);
  EXPECT_TRUE(fs::exists(input));
  for (const auto& line : controlLog()) {
    EXPECT_EQ(line.rfind("save as", 0), std::string::npos);
  }
}

// A converter killed while it writes the package gets no chance to clean up: its partial
// package has no name yet (where the file system allows), or the next conversion into that
// folder removes it. Either way nothing of it stays, and the old target is untouched.
TEST_F(ConverterTest, PackageOfAConverterKilledMidSaveIsGoneByTheNextRun) {
  fs::path input = work / "m.vPRT";
  std::string bytes = convertertest::viewerFileBytes();
  vextest::writeFile(input, bytes);
  fs::path target = work / "a.zip";
  vextest::writeFile(target, "the old package");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("VEXTRA_INJECT=ViewerControl.write:1:kill");
  int code = vextest::runProgram({(vextest::stageDir() / "VexWrap.exe").string(),
                                  windowsForm(input) + "\"", windowsForm(target)},
                                 work / "out.txt", work / "err.txt", &env);
  EXPECT_NE(code, 0) << vextest::readFile(work / "err.txt");
  EXPECT_EQ(vextest::readFile(target), "the old package");
  auto leftovers = [&] {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(work))
      count += entry.path().filename().string().find(".vxpkg.") != std::string::npos;
    return count;
  };
  vextest::writeFile(input, bytes);  // the writer's next temporary file
  ASSERT_EQ(run({windowsForm(input) + "\"", windowsForm(work / "b.zip")}), kExitConverted);
  EXPECT_TRUE(fs::exists(work / "b.zip"));
  EXPECT_EQ(leftovers(), 0);
}

// The writer's line with an empty target converts nothing, but its temporary input is still
// the converter's to remove.
TEST_F(ConverterTest, EmptyTargetEndsWithoutAPackageAndRemovesTheInput) {
  fs::path input = work / "m.vPRT";
  vextest::writeFile(input, convertertest::viewerFileBytes());
  EXPECT_EQ(run({windowsForm(input) + "\"", ""}), kExitSaveFailed);
  EXPECT_FALSE(fs::exists(input));
  for (const auto& line : controlLog()) {
    EXPECT_EQ(line.rfind("save as", 0), std::string::npos);
  }
}

TEST_F(ConverterTest, OneMissingArgumentEndsOrderlyWithoutAWindow) {
  EXPECT_EQ(run({windowsForm(work / "gone.vPRT") + "\""}), kExitNoInput);
  EXPECT_TRUE(controlLog().empty());
}

TEST_F(ConverterTest, NoArgumentsConvertNothing) {
  EXPECT_EQ(run({}), kExitNoInput);
}

// A request for help and a bare start are no conversions: the usage is told, no control made.
TEST_F(ConverterTest, HelpAndABareStartTellTheUsage) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(run({"--help"}), kExitConverted);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("usage: VexWrap.exe"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({}), kExitNoInput);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("usage: VexWrap.exe"), std::string::npos);
  EXPECT_TRUE(controlLog().empty());
}

}  // namespace
