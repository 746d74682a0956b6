// A four-view drawing (front, top, right, iso) of a part published headless through the staged
// host: the host's wall time, and the share of it the four hidden-line projections take (timed
// alone here, in the same kernel calls the host makes when it reads the drawing).
// Relative paths are taken from the current folder; the stage from VEXTRA_STAGE (build/stage).
//   drawing_publish_bench [part model or STEP file]   (default examples/plate.prt)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ModelFile.h"
#include "Projection.h"
#include "bench_support.h"

namespace {

namespace fs = std::filesystem;

const char* kOrientations[] = {"front", "top", "right", "iso"};

void writeDrawing(const fs::path& file, const std::string& model) {
  std::ofstream out(file);
  std::string name = fs::path(model).stem().string();
  out << "{\"type\": \"drawing\", \"models\": [\"" << model << "\"], \"sheets\": [{\"size\": "
      << "[1189, 841], \"views\": [";
  for (int i = 0; i < 4; ++i)
    out << (i ? ", " : "") << "{\"name\": \"V" << i << "\", \"model\": \"" << name
        << "\", \"orientation\": \"" << kOrientations[i] << "\", \"scale\": 1, \"place\": ["
        << 300 + 500 * (i % 2) << ", " << 200 + 400 * (i / 2) << "], \"hidden_lines\": \"dashed\"}";
  out << "]}]}\n";
}

// The four projections of the part, timed alone (no cache: a fresh kernel call each).
double projectAlone(const fs::path& model) {
  vexhost::LoadError error;
  auto part = vexhost::loadPartFile(model.string(), &error);
  if (!part) {
    std::fprintf(stderr, "%s\n", error.text().c_str());
    return -1;
  }
  const vexhost::ViewFrame frames[4] = {
      {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0.7071067811865476, 0.7071067811865476, 0},
       {-0.4082482904638631, 0.4082482904638631, 0.8164965809277261},
       {0.5773502691896258, -0.5773502691896258, 0.5773502691896258}}};
  auto start = std::chrono::steady_clock::now();
  for (const auto& frame : frames) {
    vexhost::Projection projection;
    std::string fault;
    if (!vexhost::projectShape(part->unsplit, frame, {}, &projection, &fault)) {
      std::fprintf(stderr, "%s\n", fault.c_str());
      return -1;
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  fs::path source = std::getenv("VEXTRA_SOURCE") ? std::getenv("VEXTRA_SOURCE") : ".";
  fs::path model = fs::absolute(argc > 1 ? fs::path(argv[1]) : source / "examples" / "plate.prt");
  fs::path stage =
      fs::absolute(std::getenv("VEXTRA_STAGE") ? std::getenv("VEXTRA_STAGE") : "build/stage");
  fs::path folder = vexbench::makeBenchFolder("drawing_bench_");
  if (folder.empty()) return 1;
  fs::copy_file(model, folder / model.filename());
  writeDrawing(folder / "four.drw", model.filename().string());
  double projection = projectAlone(model);
  for (const char* shaded : {"", "+Shaded"}) {
    std::vector<std::string> args{(stage / "cadhost").string(), "+batchvdrw", "+input=four.drw",
                                  "+output=" + (folder / "four").string()};
    if (*shaded) args.push_back(shaded);
    vexbench::RunFigures run = vexbench::runMeasured(args, folder);
    std::printf(
        "%-24s %-8s exit %d  wall %6.3f s  cpu %6.3f s  peak %6.1f MiB  four projections %6.3f s "
        "(%4.1f %% of the wall time)\n",
        model.filename().c_str(), *shaded ? shaded : "2D only", run.exitCode, run.wallSeconds,
        run.cpuSeconds, run.peakKiB / 1024.0, projection,
        run.wallSeconds > 0 ? 100.0 * projection / run.wallSeconds : 0.0);
  }
  fs::remove_all(folder);
  return 0;
}
