// Sweeping what killed or aborted runs left: the converter's inputs in its temporary folder and
// the run folders of sheet exports, each only when its name is ours and it is old; anything
// else, and anything fresh (a run may be using it), stays.
#include "StaleTemporaries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "string_printing.h"
#include "vex_test_support.h"

namespace fs = std::filesystem;

namespace {

ProEString winPath(const fs::path& path) {
  return ProEString(vextest::windowsForm(path).c_str());
}

// A file (or, with a trailing '/', a folder) `hoursOld` hours old; a folder gets its age after
// its content is made.
void make(const fs::path& path, double hoursOld) {
  if (path.filename().empty()) {
    fs::create_directories(path);
  } else {
    fs::create_directories(path.parent_path());
    vextest::writeFile(path, "left behind");
  }
  auto age = std::chrono::duration_cast<fs::file_time_type::duration>(
      std::chrono::duration<double, std::ratio<3600>>(hoursOld));
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

struct SweepCase {
  const char* name;
  const char* entry;    // under the swept folder; a folder ends in '/'
  const char* content;  // a file made inside a folder entry (null: none)
  double hoursOld;
  bool swept;
};

class ConverterInputSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(ConverterInputSweep, RemovesOnlyOldViewerFiles) {
  const SweepCase& c = GetParam();
  fs::path folder = vextest::makeDir(std::string("ConverterInputSweep_") + c.name) / "VxTemp";
  fs::path entry = folder / c.entry;
  if (c.content) make(entry / c.content, c.hoursOld);
  make(entry, c.hoursOld);
  sweepStaleConverterInputs(winPath(folder));
  EXPECT_EQ(fs::exists(entry), !c.swept);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ConverterInputSweep,
    testing::Values(SweepCase{"OldPart", "plate.vPRT", nullptr, 2, true},
                    SweepCase{"OldDrawingInLowerCase", "sheet.vdrw", nullptr, 30, true},
                    SweepCase{"FreshAssemblyInUse", "mount.vASM", nullptr, 0.05, false},
                    SweepCase{"OldOtherFile", "notes.txt", nullptr, 2, false},
                    SweepCase{"OldFolderNamedAlike", "kept.vPRT/", "inner.txt", 2, false}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

class RunFolderSweep : public testing::TestWithParam<SweepCase> {};

TEST_P(RunFolderSweep, RemovesOnlyOldFoldersOfSheetExports) {
  const SweepCase& c = GetParam();
  fs::path temp = vextest::makeDir(std::string("RunFolderSweep_") + c.name);
  fs::path entry = temp / c.entry;
  if (c.content) make(entry / c.content, c.hoursOld);
  make(entry, c.hoursOld);
  sweepStaleRunFolders(winPath(temp) + "\\");
  EXPECT_EQ(fs::exists(entry), !c.swept);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RunFolderSweep,
    testing::Values(SweepCase{"AbortedExport", "vxd1A2F.tmp/", "sheet1.dxf.part", 2, true},
                    SweepCase{"FinishedExport", "vxdB.tmp/", "sheet12.dxf", 2, true},
                    SweepCase{"EmptyRunFolder", "vxdFFFF.tmp/", nullptr, 2, true},
                    SweepCase{"RunningExport", "vxd1A30.tmp/", "sheet1.dxf.part", 0.05, false},
                    SweepCase{"OtherFileInside", "vxd1A31.tmp/", "notes.txt", 2, false},
                    SweepCase{"OtherProgramsFolder", "abc1A2F.tmp/", "sheet1.dxf", 2, false},
                    SweepCase{"FileNamedAlike", "vxd1A32.tmp", nullptr, 2, false}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

}  // namespace
