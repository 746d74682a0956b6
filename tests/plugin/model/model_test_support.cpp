// Shared set-up of the model tests.
#include "model_test_support.h"

#include <vexcore/Logger.h>

#include <memory>

#include "ProEBodyHolder.h"
#include "ProEExportSettings.h"
#include "ProEObjectRegistry.h"
#include "host/Session.h"
#include "vex_control.h"
#include "vex_test_support.h"

namespace modeltest {

std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(MODEL_FIXTURES_DIR) / name;
}

std::filesystem::path example(const std::string& name) {
  return std::filesystem::path(VEX_EXAMPLES_DIR) / name;
}

// The width is the byte count divided by 3, written little-endian into bytes 12 and 13 of the
// 18-byte header; 6 bytes give a width of 2. Widths above 65535 do not fit in those two bytes.
void writeTgaRow(const std::filesystem::path& path, const std::string& pixels) {
  const size_t width = pixels.size() / 3;
  std::string header(18, '\0');
  header[2] = 2;  // uncompressed true colour
  header[12] = static_cast<char>(width & 0xFF);
  header[13] = static_cast<char>(width >> 8);
  header[14] = 1;   // height
  header[16] = 24;  // bits per pixel
  vextest::writeFile(path, header + pixels);
}

// Sets the process-wide export settings, so every call changes them for the tests that follow.
void setPartExport(int quality) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  settings->setQuality(quality);
  settings->setDocumentType(PRO_MDL_PART);
  settings->setExportDatums(false, 2);
}

// Every wrapper is deleted while the old session still exists, and only then is the session reset.
// Injected failures, held bodies and log records are cleared as well, so no test sees another's
// state.
void ModelTest::SetUp() {
  ProEObjectRegistry::getInstance().deleteAll();
  vexhost::Session::instance().reset();
  vexctl::clearInjections();
  ProEBodyHolder::getInstance().clear();
  Logger::clearRecords();
}

// The same clean-up as SetUp, so wrappers left by the last test do not outlive it.
void ModelTest::TearDown() {
  ProEObjectRegistry::getInstance().deleteAll();
  vexctl::clearInjections();
  vexhost::Session::instance().reset();
}

// The POSIX path is given a Z: drive prefix as a wide string. A failed load is only an
// expectation, so the caller may go on with a null model.
ProMdl ModelTest::load(const std::filesystem::path& path) {
  EXPECT_TRUE(std::filesystem::exists(path)) << "missing fixture " << path;
  std::wstring windowsPath = L"Z:" + path.wstring();
  ProMdl model = nullptr;
  EXPECT_EQ(ProMdlLoad(windowsPath.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model), PRO_TK_NO_ERROR)
      << path;
  return model;
}

// The session takes ownership of the new model and returns its handle.
ProMdl ModelTest::addBareModel(ProMdlType type, const wchar_t* name) {
  return vexhost::Session::instance().addModel(std::make_unique<vexhost::Model>(type, name));
}

}  // namespace modeltest
