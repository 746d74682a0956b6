// Textured part benchmark: a plate drilled with 10 x 10 holes (206 surfaces), every other hole
// textured (100 surfaces), translated into a scene on the per-surface route (the host option
// "texture" is "yes": images converted and textured surfaces unrolled) and on the whole-part
// route. Each run starts from a freshly loaded model, so the host's meshing is in the figures.
//   build/<dir>/bench/textured_part_bench  (a few seconds)
#include <ProMdl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProEApp.h"
#include "ProEBodyHolder.h"
#include "ProEExportSettings.h"
#include "ProEObject.h"
#include "ProEObjectRegistry.h"
#include "ProEPart.h"
#include "host/Session.h"
#include "model/SceneModel.h"
#include "part/TessellationLog.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHoles = 10;  // per side
constexpr double kPitch = 10, kDiameter = 5, kThickness = 5;

// The plate and its texture image (an uncompressed TGA of 16 x 16 pixels) in a fresh folder.
const fs::path& modelFile() {
  static fs::path file;
  if (!file.empty()) return file;
  fs::path dir = fs::temp_directory_path() / ("vex_bench_textured_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string image(18, '\0');
  image[2] = 2;
  image[12] = image[14] = 16;
  image[16] = 24;
  for (int i = 0; i < 16 * 16; ++i) image += {char(40 + i % 90), char(90), char(150 - i % 60)};
  std::ofstream(dir / "grain.tga", std::ios::binary) << image;

  file = dir / "plate.prt";
  std::ofstream out(file);
  out << R"({"type": "part", "units": {"length": "mm", "mass": "kg"},
    "appearance": {"color": [0.6, 0.6, 0.65]},
    "appearances": {"wood": {"color": [0.7, 0.5, 0.3], "texture": {"name": "grain.tga"}}},
    "features": [{"id": 1, "type": "protrusion", "name": "PLATE", "add": {"box": {"size": [)"
      << kPitch * kHoles << ", " << kPitch * kHoles << ", " << kThickness << "]}}}";
  for (int r = 0; r < kHoles; ++r) {
    for (int c = 0; c < kHoles; ++c) {
      int n = r * kHoles + c;
      out << R"(, {"id": )" << 10 + n << R"(, "type": "hole", )"
          << (n % 2 ? "" : R"("appearance": "wood", )") << R"("hole": {"point": [)"
          << kPitch * c + kPitch / 2 << ", " << kPitch * r + kPitch / 2 << ", " << kThickness
          << R"(], "diameter": )" << kDiameter << R"(, "depth": "through"}})";
    }
  }
  out << "]}\n";
  return file;
}

// A field of /proc/self/status in kilobytes: VmHWM the peak resident memory since the last reset
// (through clear_refs), VmRSS the resident memory now.
long statusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  return 0;
}

// Resets the peak to the resident memory now and returns that.
long resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return statusKilobytes("VmRSS:");
}

// A fresh host session with the plate loaded as the current model, as at the start of a publish.
ProEPart* freshPart(bool textures) {
  ProEObjectRegistry::getInstance().deleteAll();
  ProEBodyHolder::getInstance().clear();
  vexhost::Session& session = vexhost::Session::instance();
  session.reset();
  session.setPlugin((fs::path(VEX_STAGE_DIR) / "vexcad.dll").string(),
                    (fs::path(VEX_STAGE_DIR) / "text").string());
  if (textures) session.setOption(L"texture", L"yes");
  std::wstring path = L"Z:" + modelFile().wstring();
  ProMdl model = nullptr;
  if (ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model) != PRO_TK_NO_ERROR) {
    std::fprintf(stderr, "the benchmark part could not be loaded\n");
    std::exit(1);
  }
  ProEApp::getInstance().setCurrent(model);
  vexhost::clearTessellationRequests();
  return ProEObject::getObject<ProEPart>(ProEObjectKey(model));
}

// range(0): 1 the per-surface route (textures), 0 the whole-part route.
void BM_TexturedPlate(benchmark::State& state) {
  const bool textures = state.range(0) != 0;
  ProEExportSettings::getInstance()->setQuality(25);
  ProEExportSettings::getInstance()->setDocumentType(PRO_MDL_PART);
  ProEExportSettings::getInstance()->setExportDatums(false, 2);
  size_t triangles = 0, textured = 0, held = 0, requests = 0;
  long peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ProEPart* part = freshPart(textures);
    VXScene* scene = nullptr;
    VXScene::createScene(SceneParam("bench", "1", "1"), &scene);
    Logger::clearRecords();
    size_t heap = mallinfo2().uordblks;
    long resident = resetPeak();
    state.ResumeTiming();
    bool translated = part->populateScene(scene, false);
    state.PauseTiming();
    peak = std::max(peak, statusKilobytes("VmHWM:") - resident);
    held = mallinfo2().uordblks - heap;
    requests = vexhost::tessellationRequests().size();
    triangles = textured = 0;
    for (const auto& face : scene->getModel().bodies.at(0).faces) {
      triangles += face.indices.size() / 3;
      if (!face.textureName.empty()) textured += face.indices.size() / 3;
    }
    if (!translated) state.SkipWithError("the part was not translated");
    if (textures && scene->getModel().textures.size() != 1)
      state.SkipWithError("the image did not enter the scene once");
    VXScene::destroyScene(scene);
    state.ResumeTiming();
  }
  state.counters["triangles"] = double(triangles);
  state.counters["textured_triangles"] = double(textured);
  state.counters["host_requests"] = double(requests);
  state.counters["peak_growth_MB"] = double(peak) / 1024;
  state.counters["scene_MB"] = double(held) / (1024 * 1024);
}

BENCHMARK(BM_TexturedPlate)->ArgName("per_surface")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
