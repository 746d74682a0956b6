// A four-view drawing (front, top, right, iso) of a part or assembly published headless through
// the staged host: the host's wall time, and the share of it the four hidden-line projections
// take (the host opening the drawing less it opening the model alone).
// Relative paths are taken from the current folder; the stage from VEXTRA_STAGE (build/stage).
//   drawing_publish_bench [model or STEP file]   (default examples/plate.prt)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

// The host's wall time to open a file (no plug-in command): the drawing's projections are made
// while it is read, so opening the drawing less opening its model is their time.
double openSeconds(const fs::path& stage, const fs::path& folder, const std::string& file) {
  vexbench::RunFigures run =
      vexbench::runMeasured({(stage / "cadhost").string(), "--open", file}, folder);
  return run.exitCode == 0 ? run.wallSeconds : -1;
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
  const double projection = openSeconds(stage, folder, "four.drw") -
                            openSeconds(stage, folder, model.filename().string());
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
