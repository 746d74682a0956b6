// A four-view drawing (front, top, right, iso) of a part or assembly published headless through
// the staged host: the host's wall and CPU time, and the share of the CPU time the four
// hidden-line projections take. Each of RUNS runs opens the model alone, opens the drawing, and
// publishes it; a publish's CPU time is split into opening the model, the projections (opening
// the drawing less opening the model) and the plug-in's own work (the publish less opening the
// drawing), each the median over the runs, so the share stays within its whole on a busy machine.
// Relative paths are taken from the current folder; the stage from VEXTRA_STAGE, else the one of
// the build this program belongs to.
//   drawing_publish_bench [model or STEP file] [RUNS]   (default examples/plate.prt, 3 runs)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

// The host's CPU time to open a file (no plug-in command), or -1 when it fails: the drawing's
// projections are made while it is read.
double openCpuSeconds(const fs::path& stage, const fs::path& folder, const std::string& file) {
  vexbench::RunFigures run =
      vexbench::runMeasured({(stage / "cadhost").string(), "--open", file}, folder);
  return run.exitCode == 0 ? run.cpuSeconds : -1;
}

using vexbench::median;

}  // namespace

int main(int argc, char** argv) {
  fs::path source = std::getenv("VEXTRA_SOURCE") ? std::getenv("VEXTRA_SOURCE") : ".";
  fs::path model = fs::absolute(argc > 1 ? fs::path(argv[1]) : source / "examples" / "plate.prt");
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  if (runs < 1) {
    std::fprintf(stderr, "drawing_publish_bench: RUNS must be 1 or more\n");
    return 2;
  }
  fs::path stage = vexbench::stageDir();
  fs::path folder = vexbench::makeBenchFolder("drawing_bench_");
  if (folder.empty()) return 1;
  fs::copy_file(model, folder / model.filename());
  vexbench::writeFourViewDrawing(folder / "four.drw", model.filename().string());
  // Per run, in a row: the model opened alone, the drawing opened, and its two publishes. The
  // parts of a publish's CPU time follow from each run's own figures; their medians count.
  const char* kModes[] = {"", "+Shaded"};
  std::vector<double> opening, projections, wall[2], cpu[2], plugin[2];
  long peakKiB[2] = {};
  int exitCode[2] = {};
  bool failed = false;
  for (int run = 0; run < runs && !failed; ++run) {
    const double alone = openCpuSeconds(stage, folder, model.filename().string());
    const double drawing = openCpuSeconds(stage, folder, "four.drw");
    if (drawing < 0 || alone < 0) {
      std::fprintf(stderr,
                   "drawing_publish_bench: the host cannot open the drawing or its model\n");
      failed = true;
      break;
    }
    opening.push_back(alone);
    projections.push_back(drawing - alone);
    for (int mode = 0; mode < 2; ++mode) {
      std::vector<std::string> args{(stage / "cadhost").string(), "+batchvdrw", "+input=four.drw",
                                    "+output=" + (folder / "four").string()};
      if (*kModes[mode]) args.push_back(kModes[mode]);
      vexbench::RunFigures r = vexbench::runMeasured(args, folder);
      exitCode[mode] = r.exitCode;
      failed = failed || r.exitCode != 0;
      wall[mode].push_back(r.wallSeconds);
      cpu[mode].push_back(r.cpuSeconds);
      plugin[mode].push_back(r.cpuSeconds - drawing);
      peakKiB[mode] = std::max(peakKiB[mode], r.peakKiB);
    }
  }
  fs::remove_all(folder);
  if (opening.empty()) return 1;
  const double model0 = std::max(0.0, median(opening)), views = std::max(0.0, median(projections));
  for (int mode = 0; mode < 2; ++mode) {
    // The publish's CPU time as its three parts: opening the model, projecting the four views,
    // and the plug-in's own work; the projections' share of their sum.
    const double own = std::max(0.0, median(plugin[mode])), whole = model0 + views + own;
    std::printf(
        "%-24s %-8s exit %d  wall %6.3f s  cpu %6.3f s  peak %6.1f MiB  four projections cpu "
        "%6.3f s (%4.1f %% of the cpu time; model %5.3f s, plug-in %5.3f s)\n",
        model.filename().c_str(), *kModes[mode] ? kModes[mode] : "2D only", exitCode[mode],
        median(wall[mode]), median(cpu[mode]), double(peakKiB[mode]) / 1024.0, views,
        whole > 0 ? 100.0 * views / whole : 0.0, model0, own);
  }
  return failed ? 1 : 0;
}
