// Shared set-up of the model tests: a fresh host session and registry per test, and loading
// part models into the simulated host through its toolkit calls.
#pragma once

#include <ProMdl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace modeltest {

std::filesystem::path fixture(const std::string& name);  // beside the tests
std::filesystem::path example(const std::string& name);  // examples/

// The export settings of a part publish: this quality, the document a part, no datums.
void setPartExport(int quality);

// An uncompressed 24-bit TGA one row high of `pixels` (blue, green and red bytes per pixel).
void writeTgaRow(const std::filesystem::path& path, const std::string& pixels);

class ModelTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // ProMdlLoad of a POSIX path (as a Windows path on drive Z:); fails the test when the host
  // does not load it.
  ProMdl load(const std::filesystem::path& path);
  // A model of that type without geometry, taken into the session.
  ProMdl addBareModel(ProMdlType type, const wchar_t* name);
};

}  // namespace modeltest
