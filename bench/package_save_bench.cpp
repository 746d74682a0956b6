// A package save at time scale 0 (no sleeps), split into its two parts: the plug-in serialising
// the viewer file, and the staged converter VexWrap.exe (started as a program, as the writer
// starts it) loading that file into the viewer control and saving it as a .zip or a
// self-viewing .exe. Scenes of 10^5 and 10^6 triangles, and a minimal viewer file for the
// converter's fixed cost (start, frame, control).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "file/ViewerFile.h"
#include "tiled_scene.h"

namespace {

namespace fs = std::filesystem;

fs::path benchFolder() {
  static const fs::path folder = [] {
    setenv("VEXTRA_TIME_SCALE", "0", 1);
    return vexbench::makeBenchFolder("package-bench-");
  }();
  return folder;
}

// The viewer file of a scene of `triangles` (0: the smallest file the control opens).
fs::path viewerFile(long triangles) {
  fs::path path = benchFolder() / ("scene-" + std::to_string(triangles) + ".vPRT");
  if (fs::exists(path)) return path;
  std::string error;
  if (triangles == 0) {
    const std::string bytes("glTF\x02\0\0\0\x0c\0\0\0", 12);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, 12, f);
    std::fclose(f);
  } else if (!vexcore::file::writeViewerFile(vexbench::tiledScene(triangles), path.string(), "",
                                             &error)) {
    return {};
  }
  return path;
}

void serialise(benchmark::State& state) {
  const auto scene = vexbench::tiledScene(state.range(0));
  const fs::path path = benchFolder() / "serialised.vPRT";
  std::string error;
  for (auto _ : state) {
    if (!vexcore::file::writeViewerFile(scene, path.string(), "", &error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["file_MiB"] = double(fs::file_size(path)) / (1024.0 * 1024.0);
}

// One converter run per iteration on a fresh copy of the viewer file (the converter deletes it).
void convert(benchmark::State& state, const char* extension) {
  const fs::path source = viewerFile(state.range(0));
  if (source.empty()) {
    state.SkipWithError("the viewer file could not be written");
    return;
  }
  const fs::path input = benchFolder() / "input.vPRT";
  const fs::path target = benchFolder() / (std::string("package") + extension);
  const std::string program = (fs::path(VEX_STAGE_DIR) / "VexWrap.exe").string();
  for (auto _ : state) {
    fs::copy_file(source, input, fs::copy_options::overwrite_existing);
    vexbench::RunFigures run = vexbench::runMeasured(
        {program, "Z:" + input.string() + "\"", "Z:" + target.string()}, benchFolder());
    if (run.exitCode != 0) {
      state.SkipWithError("the converter failed");
      break;
    }
    state.SetIterationTime(run.wallSeconds);
    state.counters["cpu_s"] = run.cpuSeconds;
    state.counters["peak_MiB"] = double(run.peakKiB) / 1024.0;
  }
  state.counters["input_MiB"] = double(fs::file_size(source)) / (1024.0 * 1024.0);
  if (fs::exists(target))
    state.counters["package_MiB"] = double(fs::file_size(target)) / (1024.0 * 1024.0);
}

void convertToZip(benchmark::State& state) {
  convert(state, ".zip");
}
void convertToExe(benchmark::State& state) {
  convert(state, ".exe");
}

BENCHMARK(serialise)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(convertToZip)
    ->Arg(0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(convertToExe)
    ->Arg(0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
