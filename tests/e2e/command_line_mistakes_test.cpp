// The mistakes a user makes on the host's command line, one row each: the arguments, the exit
// code, the one line standard error holds, and what the run wrote. A mistake that leaves
// nothing useful to do fails with a non-zero code; a text the publish reads otherwise than
// written, or ignores, is a warning beside a written file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using e2e::HostRun;

// One row of the table: how to build the command line, the environment, the expected exit code,
// the piece of standard error and the contents of out/.
struct Mistake {
  // Used as the test's name suffix and by PrintTo.
  const char* name;
  // The arguments, given the test's folder (which holds plate.prt and an empty folder out/).
  std::function<std::vector<std::string>(const fs::path& dir)> arguments;
  // Values starting with "DIR/" are resolved against the test folder before the run; other values
  // pass as they are.
  std::map<std::string, std::string> env;
  // 0 for warnings beside a written file, 1 for a mistake that leaves nothing to publish, and 73
  // for commands from the host's command line that did nothing useful.
  int exitCode;
  // Matched with find, so an empty text matches any standard error.
  const char* said;               // a piece of the line on standard error
  // Compared to the names listed in out/, folders included.
  std::set<std::string> written;  // the files in out/ afterwards
  // When true, --registration points the host at a plug-in copy made without the converter.
  bool withoutConverter = false;  // the plug-in runs from a folder without VexWrap.exe
};

void PrintTo(const Mistake& m, std::ostream* os) {
  *os << m.name;
}

// Builds the headless command line with the output before the extra options. headless({"+Masss"})
// gives +batchvdrw, +input=plate.prt, +output=out/plate, +Masss.
std::vector<std::string> headless(std::vector<std::string> options,
                                  const std::string& output = "+output=out/plate") {
  std::vector<std::string> args{"+batchvdrw", "+input=plate.prt", output};
  args.insert(args.end(), options.begin(), options.end());
  return args;
}

// Each row gets a fresh folder with plate.prt and an empty out/.
class CommandLineMistake : public testing::TestWithParam<Mistake> {
 protected:
  void SetUp() override {
    folder_ = e2e::folderForThisTest({"plate.prt"});
    fs::create_directories(folder_->dir() / "out");
  }
  // Names every entry directly in out/, files and folders alike, so a folder the row made also
  // counts.
  std::set<std::string> written() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_->dir() / "out"))
      names.insert(e.path().filename().string());
    return names;
  }
  std::unique_ptr<e2e::HostFolder> folder_;
};

// The exit code, the line on standard error and the contents of out/ are all checked for each row.
TEST_P(CommandLineMistake, IsToldInOneLineWithItsExitCode) {
  const Mistake& m = GetParam();
  // A copy, so the table row stays unchanged while "DIR/" values are resolved.
  std::map<std::string, std::string> env = m.env;
  // rfind from position 0 is a prefix test. substr(4) drops "DIR/", so "DIR/log" becomes
  // <folder>/log.
  for (auto& [name, value] : env)
    if (value.rfind("DIR/", 0) == 0) value = (folder_->dir() / value.substr(4)).string();
  // The row's lambda may create files in the folder (an image, a script, a folder in the way)
  // before returning the arguments.
  std::vector<std::string> args = m.arguments(folder_->dir());
  // --registration goes at the front, ahead of the row's own arguments.
  if (m.withoutConverter)
    args.insert(args.begin(), {"--registration", folder_->pluginCopy({}).string()});
  HostRun r = folder_->run(args, env);
  EXPECT_EQ(r.exitCode, m.exitCode) << r.err;
  EXPECT_NE(r.err.find(m.said), std::string::npos) << r.err;
  EXPECT_EQ(written(), m.written) << r.err;
}

// Each row is named after its mistake through the name generator at the end.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineMistake,
    testing::Values(
        Mistake{"MisspelledOption",
                [](const fs::path&) { return headless({"+Masss"}); },
                {},
                0,
                "Vextra: +Masss is no option; did you mean +Mass?",
                {"plate.vPRT"}},
        Mistake{"QualityNotANumber",
                [](const fs::path&) { return headless({"+tessellation=abc"}); },
                {},
                0,
                "Vextra: +tessellation=abc: 'abc' is no whole number; quality 25 used",
                {"plate.vPRT"}},
        Mistake{"QualityAboveItsRange",
                [](const fs::path&) { return headless({"+tessellation=200"}); },
                {},
                0,
                "Vextra: +tessellation=200: the quality goes from 0 to 100; 100 used",
                {"plate.vPRT"}},
        Mistake{"StampImageMissing",
                [](const fs::path&) {
                  // logo.png is never created, so the stamp image is missing.
                  return headless({"+Stamp", "+stampfile=logo.png"});
                },
                {},
                0,
                "Vextra: Left out of the file: the stamp image logo.png",
                {"plate.vPRT"}},
        Mistake{"StampImageNoImage",
                [](const fs::path& dir) {
                  // A file that is not an image is reported in the same words as a missing one,
                  // and the publish still writes.
                  vextest::writeFile(dir / "logo.png", "no image");
                  return headless({"+Stamp", "+stampfile=logo.png"});
                },
                {},
                0,
                "Vextra: Left out of the file: the stamp image logo.png",
                {"plate.vPRT"}},
        Mistake{"StampWithoutImage",
                [](const fs::path&) { return headless({"+Stamp"}); },
                {},
                0,
                "Vextra: +Stamp: no stamp image is given (+stampfile=FILE); the file is published "
                "without a stamp",
                {"plate.vPRT"}},
        Mistake{"StampImageWithoutStamp",
                [](const fs::path& dir) {
                  // An image is given without +Stamp, so the publish warns and writes an unstamped
                  // file.
                  vextest::writeFile(dir / "logo.png", "an image");
                  return headless({"+stampfile=logo.png"});
                },
                {},
                0,
                "Vextra: +stampfile puts no stamp into the file without +Stamp",
                {"plate.vPRT"}},
        Mistake{"PackageAskedOfAHeadlessPublish",
                [](const fs::path&) { return headless({}, "+output=out/plate.zip"); },
                {},
                0,
                "plate.zip: a publish without a user writes a viewer file",
                {"plate.zip.vPRT"}},
        // Without the switch the host starts for its user; the plug-in publishes nothing.
        Mistake{"NoHeadlessSwitch",
                [](const fs::path&) {
                  // Without +batchvdrw the host starts for its user; out/ stays empty and the exit
                  // code is still 0.
                  return std::vector<std::string>{"+input=plate.prt", "+output=out/plate"};
                },
                {},
                0,
                "plate are read only by a headless publish (+batchvdrw); ignored",
                {}},
        Mistake{"OptionWithoutHeadlessSwitch",
                [](const fs::path&) { return std::vector<std::string>{"+Mass"}; },
                {},
                0,
                "Vextra: +Mass is read only by a headless publish (+batchvdrw); ignored",
                {}},
        // A name an existing folder has still names a file: the tag is added beside the folder.
        Mistake{"OutputNamesAnExistingFolder",
                [](const fs::path& dir) {
                  // A folder named like the output: the run writes plate.vPRT beside it, so out/
                  // lists both.
                  fs::create_directories(dir / "out" / "plate");
                  return headless({}, "+output=out/plate");
                },
                {},
                0,
                "",
                {"plate", "plate.vPRT"}},
        Mistake{"OutputIsAFolderWithItsSlash",
                [](const fs::path&) { return headless({}, "+output=out/"); },
                {},
                1,
                "the output names a folder: give a file name in it",
                {}},
        Mistake{"InputNameNotText",
                [](const fs::path& dir) {
                  // Byte 0xFF cannot occur in UTF-8. The copy keeps plate.prt, so only the name is
                  // wrong.
                  fs::copy_file(dir / "plate.prt", dir / "pl\xffte.prt");
                  return std::vector<std::string>{"+batchvdrw", "+input=pl\xffte.prt",
                                                  "+output=out/plate"};
                },
                {},
                1,
                "its name is not UTF-8 text; rename the file",
                {}},
        Mistake{"InputNameNotTextInABatch",
                [](const fs::path& dir) {
                  // The same bad name reached through the batch dialog. The job is refused and
                  // nothing is written, yet the exit code is 0.
                  fs::copy_file(dir / "plate.prt", dir / "pl\xffte.prt");
                  vextest::writeFile(dir / "batch.txt",
                                     "show StartBatchDlg\nset folder " + (dir / "out").string() +
                                         "\nset saveType 0\nset file " +
                                         (dir / "pl\xffte.prt").string() + "\npress publish\n");
                  // The script above drives the batch command the same way batch_publish_test
                  // does.
                  return std::vector<std::string>{"--ui-script", "batch.txt", "--command",
                                                  "IDS_PM_VEXTRA_BATCH"};
                },
                {},
                0,
                "its name is not UTF-8 text; rename the file",
                {}},
        Mistake{"CrashListIsAFolder",
                [](const fs::path& dir) {
                  // A folder where the crash list goes: the publish warns and still writes
                  // plate.vPRT.
                  fs::create_directories(dir / "vextraCrashFile.log");
                  return headless({});
                },
                {},
                0,
                "Vextra: the crash list ",
                {"plate.vPRT"}},
        Mistake{"LogIsAFolder",
                [](const fs::path& dir) {
                  // Paired with VEXTRA_LOG=DIR/log below, so the log path names a folder.
                  fs::create_directories(dir / "log");
                  return headless({});
                },
                {{"VEXTRA_LOG", "DIR/log"}},
                0,
                "log cannot be written (Is a directory): nothing is logged there",
                {"plate.vPRT"}},
        Mistake{"RegistryStoreUnreadable",
                [](const fs::path& dir) {
                  // An unreadable registry store named through VEXTRA_REGISTRY: the publish goes
                  // on without reading or saving settings.
                  vextest::writeFile(dir / "broken.json", "not a store");
                  return headless({});
                },
                {{"VEXTRA_REGISTRY", "DIR/broken.json"}},
                0,
                "broken.json is no registry store: its values are not read and none is saved",
                {"plate.vPRT"}},
        // A command run from the host's command line that did nothing useful.
        Mistake{"BatchPackageWithoutConverter",
                [](const fs::path& dir) {
                  // saveType 1 asks for a package. With withoutConverter set, the plug-in copy
                  // lacks the converter, so the command fails with 73.
                  vextest::writeFile(dir / "batch.txt",
                                     "show StartBatchDlg\nset folder " + (dir / "out").string() +
                                         "\nset saveType 1\nset file " +
                                         (dir / "plate.prt").string() + "\npress publish\n");
                  return std::vector<std::string>{"--ui-script", "batch.txt", "--command",
                                                  "IDS_PM_VEXTRA_BATCH"};
                },
                {},
                73,
                "VexWrap.exe is missing: build it",
                {},
                true},
        Mistake{"DrawingWithoutTemplate",
                [](const fs::path&) {
                  // The drawing command on an open part, with no template option set in the host,
                  // ends with 73 and no file.
                  return std::vector<std::string>{"--open", "plate.prt", "--command",
                                                  "IDS_PM_VEXTRA_3DTO2D"};
                },
                {},
                73,
                "the host option template_drawing names",
                {}}),
    [](const testing::TestParamInfo<Mistake>& info) { return std::string(info.param.name); });

}  // namespace
