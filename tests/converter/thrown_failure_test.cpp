// The converter program when its viewer control or a platform call throws instead of failing:
// it ends with its exit code and one line naming what was thrown, never aborts, and the
// writer's temporary input is gone whatever stopped the run.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ExitCode.h"
#include "converter_support.h"
#include "vex_process.h"

namespace {

using convertertest::ConverterTest;
using convertertest::windowsForm;
namespace fs = std::filesystem;

struct ThrownCase {
  const char* name;
  const char* call;
  int nth;
  int exitCode;  // a package is written exactly when it is kExitConverted
};

void PrintTo(const ThrownCase& c, std::ostream* os) {
  *os << c.name;
}

class ThrowingCall : public ConverterTest,
                     public testing::WithParamInterface<std::tuple<ThrownCase, const char*>> {};

TEST_P(ThrowingCall, EndsWithItsCodeAndReasonAndRemovesTheInput) {
  const auto& [c, kind] = GetParam();
  fs::path input = work / "m.vPRT";
  vextest::writeFile(input, convertertest::viewerFileBytes());
  fs::path target = work / "a.zip";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back("VEXTRA_INJECT=" + std::string(c.call) + ":" + std::to_string(c.nth) + ":" + kind);
  int code = vextest::runProgram({(vextest::stageDir() / "VexWrap.exe").string(),
                                  windowsForm(input) + "\"", windowsForm(target)},
                                 work / "out.txt", work / "err.txt", &env);
  std::string err = vextest::readFile(work / "err.txt");
  EXPECT_EQ(code, c.exitCode) << err;
  EXPECT_NE(err.find(std::string("VexWrap: ")), std::string::npos) << err;
  EXPECT_NE(err.find("injected failure of " + std::string(c.call)), std::string::npos) << err;
  EXPECT_EQ(err.find("terminate"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(input));
  EXPECT_EQ(fs::exists(target), c.exitCode == kExitConverted);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ThrowingCall,
    testing::Combine(
        testing::Values(
            // The registry's reads in their order: the recent-file list (four entries), the
            // control's class id, the frame's placement (three values).
            ThrownCase{"RecentFilesRead", "RegOpenKeyExA", 1, kExitStartFailed},
            ThrownCase{"ControlLookup", "RegOpenKeyExA", 5, kExitNoControl},
            ThrownCase{"PlacementRead", "RegOpenKeyExA", 6, kExitConverted},
            ThrownCase{"ControlLibrary", "LoadLibraryA", 1, kExitNoControl},
            ThrownCase{"ControlCreation", "ViewerControl.create", 1, kExitNoControl},
            ThrownCase{"FirstClose", "ViewerControl.close", 1, kExitNoControl},
            ThrownCase{"Open", "ViewerControl.open", 1, kExitDispatchError},
            ThrownCase{"SaveAs", "ViewerControl.saveAs", 1, kExitDispatchError},
            ThrownCase{"PackageWrite", "ViewerControl.write", 1, kExitDispatchError},
            // After the package is whole: it stays, and the run says what else failed.
            ThrownCase{"CloseAtTheEnd", "ViewerControl.close", 2, kExitConverted},
            // The writes, after the package: the frame's placement (three values), the list.
            ThrownCase{"PlacementStore", "RegCreateKeyExA", 1, kExitConverted},
            ThrownCase{"RecentFilesStore", "RegCreateKeyExA", 4, kExitConverted}),
        testing::Values("throw", "throw-std")),
    [](const testing::TestParamInfo<std::tuple<ThrownCase, const char*>>& info) {
      std::string kind = std::get<1>(info.param);
      return std::string(std::get<0>(info.param).name) + (kind == "throw" ? "Text" : "Std");
    });

}  // namespace
