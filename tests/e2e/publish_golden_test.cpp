// Golden files of the published examples: every model in examples/ (and the shared STEP sample,
// where the machine has it) published headless through the staged host with the options that add
// content, printed by vexdump and compared with tests/e2e/golden/<model>.json.
#include <gtest/gtest.h>
#include <vexwin/paths.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "GoldenJson.h"
#include "HostRun.h"
#include "vex_process.h"
#include "vex_test_support.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Configurations with their previews, datums, mass properties and the bill of materials.
const std::vector<std::string> kOptions = {"+Datums", "+Mass", "+BOM", "+Config"};

struct GoldenModel {
  std::string file;
  bool shared = false;  // a STEP sample of ../shared/data/step rather than an example
};

void PrintTo(const GoldenModel& m, std::ostream* os) {
  *os << m.file;
}

// The example models, as examples/CMakeLists.txt stages them, and the shared STEP sample. Listed
// when the program starts, from the folder named at build time: test discovery runs the program
// without the tests' environment.
std::vector<GoldenModel> goldenModels() {
  std::vector<GoldenModel> models;
  for (const auto& entry : fs::directory_iterator(VEX_EXAMPLES_DIR)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".prt" || extension == ".asm" || extension == ".drw" || extension == ".stp")
      models.push_back({entry.path().filename().string()});
  }
  std::sort(models.begin(), models.end(),
            [](const GoldenModel& a, const GoldenModel& b) { return a.file < b.file; });
  models.push_back({"face_recognition_sample_part.stp", true});
  return models;
}

// Names of temporary files the publish made in `temporaryFolder` (Windows form) lose their
// random part: "<folder>\bmp1A2F.tmp.bmp" becomes "%TEMP%\bmp????.tmp.bmp".
void normaliseTemporaryNames(ordered_json* value, const std::string& temporaryFolder) {
  if (value->is_string()) {
    static const std::regex kTemporaryName(R"(([A-Za-z]{0,3})[0-9A-F]{1,4}\.tmp(\.[A-Za-z]+)?)");
    const std::string text = *value;
    const std::string prefix = temporaryFolder + "\\";
    std::smatch name;
    const std::string rest = text.substr(std::min(prefix.size(), text.size()));
    if (text.rfind(prefix, 0) == 0 && std::regex_match(rest, name, kTemporaryName))
      *value = "%TEMP%\\" + name[1].str() + "????.tmp" + name[2].str();
    return;
  }
  if (value->is_structured())
    for (auto& element : *value) normaliseTemporaryNames(&element, temporaryFolder);
}

// The golden file's name: the model's name, with its kind for a drawing (plate.drw beside
// plate.prt gives plate_drw).
std::string goldenName(const std::string& file) {
  const fs::path path(file);
  std::string name = path.stem().string();
  if (path.extension() == ".drw") name += "_drw";
  return name;
}

// The files a model's folder needs: the model, and for an assembly or a drawing every example
// (its components or the models it shows are among them).
std::vector<std::string> filesFor(const GoldenModel& model) {
  if (model.shared) return {};
  const fs::path extension = fs::path(model.file).extension();
  if (extension != ".asm" && extension != ".drw") return {model.file};
  std::vector<std::string> files;
  for (const GoldenModel& m : goldenModels())
    if (!m.shared) files.push_back(m.file);
  return files;
}

class GoldenPublish : public testing::TestWithParam<GoldenModel> {};

TEST_P(GoldenPublish, MatchesItsGoldenFile) {
  const GoldenModel& model = GetParam();
  auto folder = e2e::folderForThisTest(filesFor(model));
  const fs::path& dir = folder->dir();
  if (model.shared) {
    const fs::path step = vextest::sharedStepFile(model.file);
    if (!fs::is_regular_file(step))
      GTEST_SKIP() << "the shared STEP sample " << step << " is not on this machine";
    fs::copy_file(step, dir / model.file);
  }
  // The texture images the examples name lie beside them.
  if (!model.shared)
    for (const auto& entry : fs::directory_iterator(VEX_EXAMPLES_DIR))
      if (entry.path().extension() == ".png")
        fs::copy_file(entry.path(), dir / entry.path().filename());
  const std::string stem = fs::path(model.file).stem().string();
  std::vector<std::string> args{"+batchvdrw", "+input=" + model.file, "+output=out/" + stem};
  args.insert(args.end(), kOptions.begin(), kOptions.end());
  fs::create_directories(dir / "out");
  e2e::HostRun run = folder->run(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;

  std::vector<fs::path> written;
  for (const auto& entry : fs::directory_iterator(dir / "out")) written.push_back(entry.path());
  ASSERT_EQ(written.size(), 1u) << "the publish should write one viewer file";
  const fs::path printed = dir / "dump.json";
  ASSERT_EQ(vextest::runProgram({(vextest::stageDir() / "vexdump").string(), written[0].string()},
                                printed),
            0);
  ordered_json dump = ordered_json::parse(vextest::readFile(printed), nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << printed;
  dump["file"] = written[0].filename().string();
  normaliseTemporaryNames(&dump, vexwin::toWindowsPath(dir.string()));
  e2e::expectMatchesGoldenFile(dump,
                               vextest::sourceDir() / "tests/e2e/golden" / (goldenName(model.file) + ".json"));
}

INSTANTIATE_TEST_SUITE_P(Models, GoldenPublish, testing::ValuesIn(goldenModels()),
                         [](const testing::TestParamInfo<GoldenModel>& info) {
                           std::string name = goldenName(info.param.file);
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
