// Clean-up calls that throw, through the staged host: a host or registry call made while giving
// things back (freeing host arrays, ending the host, writing the settings at unload) may throw;
// the publish then ends normally with the same file as without it, and nothing is left in the
// temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

struct ThrowingCleanup {
  const char* name;
  const char* model;      // of the examples folder
  const char* extension;  // of the file written
  const char* injection;  // VEXTRA_INJECT
};

void PrintTo(const ThrowingCleanup& c, std::ostream* os) {
  *os << c.name;
}

class CleanupThatThrows : public testing::TestWithParam<ThrowingCleanup> {};

TEST_P(CleanupThatThrows, EndsNothingAbnormallyAndLeavesNoTemporaryFile) {
  const ThrowingCleanup& c = GetParam();
  auto folder =
      e2e::folderForThisTest({"plate.prt", "shaft.prt", "flange.prt", "datums.prt", "bracket.prt",
                              "bracket_pair.asm", "mount.asm", "plate.drw"});
  const fs::path dir = folder->dir();
  fs::create_directories(dir / "out");
  fs::create_directories(dir / "temporary");
  auto publish = [&](const std::string& output, const std::string& injection) {
    std::map<std::string, std::string> env{{"TMPDIR", (dir / "temporary").string()},
                                           {"VEXTRA_INJECT", injection}};
    // A free call that throws keeps its memory: under the leak checker that leak is the
    // injection's own and must not decide the exit code.
    const char* leaks = std::getenv("LSAN_OPTIONS");
    if (!injection.empty() && leaks) env["LSAN_OPTIONS"] = std::string(leaks) + ":exitcode=0";
    return folder->run({"+batchvdrw", std::string("+input=") + c.model, "+output=out/" + output},
                       env);
  };
  e2e::HostRun clean = publish("clean", "");
  ASSERT_EQ(clean.exitCode, 0) << clean.err;
  e2e::HostRun run = publish("faulty", c.injection);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err;
  EXPECT_EQ(vextest::readFile(dir / "out" / (std::string("faulty") + c.extension)),
            vextest::readFile(dir / "out" / (std::string("clean") + c.extension)));
  EXPECT_TRUE(fs::is_empty(dir / "temporary"));
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CleanupThatThrows,
    testing::Values(
        ThrowingCleanup{"PartTessellationFree", "plate.prt", ".vPRT",
                        "ProPartTessellationFree:1:throw"},
        ThrowingCleanup{"HostEnd", "plate.prt", ".vPRT", "pro_term_plus:1:throw"},
        ThrowingCleanup{"SettingsKeyAtUnload", "plate.prt", ".vPRT", "RegCreateKeyExA:1:throw"},
        ThrowingCleanup{"SettingsValueAtUnload", "plate.prt", ".vPRT",
                        "RegSetValueExA:1:throw-std"},
        ThrowingCleanup{"AssemblyArrayFree", "mount.asm", ".vASM", "ProArrayFree:1:throw"},
        ThrowingCleanup{"AssemblyCurveDataFree", "mount.asm", ".vASM",
                        "ProGeomitemdataFree:1:throw"},
        ThrowingCleanup{"DrawingArrayFree", "plate.drw", ".vDRW", "ProArrayFree:1:throw-std"}),
    [](const testing::TestParamInfo<ThrowingCleanup>& info) {
      return std::string(info.param.name);
    });

}  // namespace
