// Part translation benchmark: the plug-in's own work on the whole-part route (the faces grouped
// by appearance, built from the host's tessellation) for parts of about 10^5 and 10^6
// triangles. The host's meshing is done once, outside the timing.
//   build/<dir>/bench/part_translation_bench  (about 30 s: the host meshes both parts first)
#include <ProMdl.h>
#include <ProSolid.h>
#include <ProTessellation.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "ProEObject.h"
#include "ProEPart.h"
#include "ProEPartSceneCreator.h"
#include "model/SceneModel.h"

namespace {

namespace fs = std::filesystem;

// Ten balls on a bar: their doubly curved surfaces take any number of triangles.
ProMdl loadPart() {
  static ProMdl model = nullptr;
  if (model) return model;
  fs::path dir = fs::temp_directory_path() / ("vex_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "ribbed.prt";
  std::ofstream out(file);
  out << R"({"type": "part", "units": {"length": "mm", "mass": "kg"}, "features": [
    {"id": 5, "type": "protrusion", "name": "BAR", "add": {"box": {"corner": [0, -60, -80], "size": [1120, 120, 40]}}})";
  for (int i = 0; i < 10; ++i)
    out << R"(, {"id": )" << 10 + i << R"(, "type": "protrusion", "add": {"sphere": {"centre": [)"
        << 60 + 110 * i << R"(, 0, 0], "radius": 50}}})";
  out << "]}\n";
  out.close();
  std::wstring path = L"Z:" + file.wstring();
  if (ProMdlLoad(path.c_str(), PRO_MDL_UNUSED, PRO_B_FALSE, &model) != PRO_TK_NO_ERROR) {
    std::fprintf(stderr, "the benchmark part could not be loaded\n");
    std::exit(1);
  }
  return model;
}

int triangleCount(ProSurfaceTessellationData* array) {
  int count = 0, total = 0;
  ProArraySizeGet(array, &count);
  for (int i = 0; i < count; ++i) total += array[i].n_facets;
  return total;
}

// The host's tessellation with about `target` triangles: the angle control is searched for (the
// triangles of a ball grow with the square of its inverse), the chord height following it.
ProSurfaceTessellationData* tessellationOf(ProMdl model, int target) {
  double angle = 0.05;
  for (int step = 0; step < 20; ++step) {
    ProSurfaceTessellationData* array = nullptr;
    ProPartTessellate(static_cast<ProPart>(model), 50 * angle * angle / 8, angle, PRO_B_TRUE,
                      &array);
    int triangles = array ? triangleCount(array) : 0;
    std::fprintf(stderr, "angle %g: %d triangles\n", angle, triangles);
    if (triangles >= target * 0.9 && triangles <= target * 1.2) return array;
    ProPartTessellationFree(&array);
    angle *= triangles > 0 ? std::sqrt(double(triangles) / target) : 0.5;
  }
  std::fprintf(stderr, "no tessellation of about %d triangles\n", target);
  std::exit(1);
}

// Peak resident memory since the last reset, in kilobytes (Linux: VmHWM, reset through
// clear_refs).
long peakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_PartFaces(benchmark::State& state) {
  ProMdl model = loadPart();
  ProEPart* part = ProEObject::getObject<ProEPart>(ProEObjectKey(model));
  // Benchmark runs the function more than once: the host meshes each size once.
  static std::map<int, ProEArray<ProSurfaceTessellationData>> meshes;
  int target = int(state.range(0));
  if (!meshes.count(target))
    meshes.emplace(target, ProEArray<ProSurfaceTessellationData>(tessellationOf(model, target),
                                                                 &ProPartTessellationFree));
  ProEArray<ProSurfaceTessellationData> tessellation = meshes.at(target);
  int triangles = triangleCount(tessellation.get());
  resetPeak();
  size_t held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VXScene* scene = nullptr;
    VXScene::createScene(SceneParam("bench", "1", "1"), &scene);
    VXBody* body = nullptr;
    scene->createBody("body0", &body, 0, nullptr, false);
    size_t heap = mallinfo2().uordblks;
    state.ResumeTiming();
    ProEPartSceneCreator::populateFaces({tessellation, part, 0}, body, {0.1, 0.5}, true);
    state.PauseTiming();
    held = mallinfo2().uordblks - heap;
    size_t built = 0;
    for (const auto& face : scene->getModel().bodies[0].faces) built += face.indices.size() / 3;
    if (built != size_t(triangles)) state.SkipWithError("the faces do not hold every triangle");
    VXScene::destroyScene(scene);
    state.ResumeTiming();
  }
  state.counters["triangles"] = triangles;
  state.counters["s_per_triangle"] =
      benchmark::Counter(double(triangles) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["peak_MB"] = double(peakKilobytes()) / 1024;
  state.counters["scene_MB"] = double(held) / (1024 * 1024);
}

BENCHMARK(BM_PartFaces)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
