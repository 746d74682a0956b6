// Mass properties of parts the host knows no density for: a headless publish with +Mass names
// each such part and the density the host used, on standard error, and ends as it would
// without the warning; a part with a material is not named.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "HostRun.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;

struct DensityRow {
  const char* name;
  const char* model;
  std::vector<std::string> options;
  std::set<std::string> named;  // the parts the warnings name
};

class MassDensity : public testing::TestWithParam<DensityRow> {};

TEST_P(MassDensity, APartWithoutDensityIsNamedWithTheDensityUsed) {
  const DensityRow& row = GetParam();
  auto folder = e2e::folderForThisTest({"plate.prt"});
  const fs::path& dir = folder->dir();
  fs::copy_file(fs::path(VEX_EXAMPLES_DIR) / "coloured_parts.stp", dir / "coloured_parts.stp");
  fs::create_directories(dir / "out");
  std::vector<std::string> args{"+batchvdrw", std::string("+input=") + row.model, "+output=out/m"};
  args.insert(args.end(), row.options.begin(), row.options.end());
  e2e::HostRun run = folder->run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::set<std::string> named;
  const std::string lead = "Vextra: Mass uses the host's density for ";
  for (const std::string& line : e2e::linesStartingWith(run.err, lead)) {
    size_t bracket = line.find(" (");
    ASSERT_NE(bracket, std::string::npos) << line;
    named.insert(line.substr(0, bracket));
    // The file's unit is the millimetre: the host's 1 kg per cubic millimetre.
    EXPECT_EQ(line.substr(bracket), " (1e+09 kg/m3).") << line;
  }
  EXPECT_EQ(named, row.named) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Models, MassDensity,
    testing::Values(DensityRow{"StepParts",
                               "coloured_parts.stp",
                               {"+Mass"},
                               {"RED_BOX", "BLUE_CYLINDER", "GREEN_CONE"}},
                    DensityRow{"StepPartsWithoutMass", "coloured_parts.stp", {}, {}},
                    DensityRow{"PartWithMaterial", "plate.prt", {"+Mass"}, {}}),
    [](const testing::TestParamInfo<DensityRow>& info) { return std::string(info.param.name); });

}  // namespace
