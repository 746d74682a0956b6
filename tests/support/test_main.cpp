// Main for every test program: each test process gets a private temporary folder that holds its
// registry file and its temporary files, so tests run in parallel without seeing each other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vex_test_support.h"

namespace {

std::filesystem::path gProcessDir;

}  // namespace

namespace vextest {

const std::filesystem::path& processDir() { return gProcessDir; }

}  // namespace vextest

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "vextest-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  gProcessDir = pattern;
  std::filesystem::create_directories(gProcessDir / "tmp");
  setenv("VEXTRA_REGISTRY", (gProcessDir / "registry").c_str(), 1);
  setenv("TMPDIR", (gProcessDir / "tmp").c_str(), 1);
  int rc = RUN_ALL_TESTS();
  std::error_code ignored;
  if (!getenv("VEXTRA_KEEP_TEST_DIR")) std::filesystem::remove_all(gProcessDir, ignored);
  return rc;
}
