// A four-view drawing (front, top, right, iso) of a STEP part or assembly, side by side: the
// staged host opening the drawing (its views projected side by side) against Open CASCADE's
// exact hidden-line removal alone, the same four views one after another on the same shape, in a
// child process of this program. Each is run RUNS times in pairs; the medians count. The host's
// share for the views is its drawing run less its run opening the model alone, paired.
//   drawing_views_bench STEP [RUNS]   (default 3 runs; the stage: VEXTRA_STAGE, else beside this
//   program)

#include <BRepLib.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gp_Ax2.hxx>
#include <gp_Dir.hxx>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The views' frames as the host names them: z towards the viewer, x to the right.
std::array<gp_Dir, 2> frameOf(int view) {
  switch (view) {
    case 0:
      return {gp_Dir(0, -1, 0), gp_Dir(1, 0, 0)};
    case 1:
      return {gp_Dir(0, 0, 1), gp_Dir(1, 0, 0)};
    case 2:
      return {gp_Dir(1, 0, 0), gp_Dir(0, 1, 0)};
    default: {
      gp_Dir z(1, -1, 1);
      return {z, gp_Dir(gp_Dir(0, 0, 1).Crossed(z))};
    }
  }
}

double seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

using vexbench::median;

// "--peer STEP": the STEP file read into one shape, then each view's exact hidden-line removal
// (regular edges marked as the host does, visible and hidden edges and outlines taken out).
// Prints the reading time, then wall and CPU seconds and the edges of each view.
int runPeer(const char* step) {
  auto start = Clock::now();
  STEPControl_Reader reader;
  if (reader.ReadFile(step) != IFSelect_RetDone || reader.TransferRoots() == 0) {
    std::fprintf(stderr, "%s: the STEP file cannot be read\n", step);
    return 1;
  }
  TopoDS_Shape shape = reader.OneShape();
  const double read = seconds(start);
  std::printf("%s %.6f", vexbench::kFiguresMarker, read);
  try {
    BRepLib::EncodeRegularity(shape);
    for (int view = 0; view < 4; ++view) {
      const double cpu = vexbench::processCpuSeconds();
      start = Clock::now();
      auto [z, x] = frameOf(view);
      Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
      algo->Add(shape);
      algo->Projector(HLRAlgo_Projector(gp_Ax2(gp_Pnt(0, 0, 0), z, x)));
      algo->Update();
      algo->Hide();
      HLRBRep_HLRToShape result(algo);
      long edges = 0;
      for (const TopoDS_Shape& part : {result.VCompound(), result.OutLineVCompound(),
                                       result.HCompound(), result.OutLineHCompound()})
        for (TopExp_Explorer e(part, TopAbs_EDGE); !part.IsNull() && e.More(); e.Next()) ++edges;
      std::printf(" %.6f %.6f %ld", seconds(start), vexbench::processCpuSeconds() - cpu, edges);
    }
  } catch (const Standard_Failure& f) {
    std::printf("\n");
    std::fprintf(stderr, "%s: the hidden-line removal failed: %s\n", step,
                 f.GetMessageString() ? f.GetMessageString() : "");
    return 1;
  }
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--peer") return runPeer(argv[2]);
  if (argc < 2 || argc > 3 || !*argv[1]) {
    std::fprintf(stderr, "usage: drawing_views_bench STEP [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const fs::path self = fs::canonical("/proc/self/exe");
  const fs::path stage = vexbench::stageDir();
  const fs::path model = fs::absolute(argv[1]);
  if (runs < 1 || !fs::is_regular_file(model) || !fs::exists(stage / "cadhost")) {
    std::fprintf(stderr, "drawing_views_bench: %s\n",
                 runs < 1                      ? "RUNS must be 1 or more"
                 : !fs::is_regular_file(model) ? (model.string() + ": no such file").c_str()
                                               : ("no host at " + stage.string()).c_str());
    return 2;
  }
  fs::path folder = vexbench::makeBenchFolder("drawing_views_bench_");
  if (folder.empty()) return 2;
  fs::copy_file(model, folder / model.filename(), fs::copy_options::overwrite_existing);
  vexbench::writeFourViewDrawing(folder / "four.drw", model.filename().string());

  std::vector<double> oursWall, oursCpu, viewsWall, viewsCpu, peerWall, peerCpu;
  std::vector<std::vector<double>> peerViewWall(4), peerViewCpu(4);
  long peerEdges[4] = {};
  bool failed = false;
  const std::string host = (stage / "cadhost").string();
  for (int run = 0; run < runs && !failed; ++run) {
    vexbench::RunFigures drawing = vexbench::runMeasured({host, "--open", "four.drw"}, folder);
    vexbench::RunFigures alone =
        vexbench::runMeasured({host, "--open", model.filename().string()}, folder);
    vexbench::RunFigures peer = vexbench::runMeasured({self.string(), "--peer", model.string()},
                                                      folder, folder / "peer.txt");
    std::vector<double> figures = vexbench::readFigures(folder / "peer.txt");
    if (drawing.exitCode != 0 || alone.exitCode != 0) {
      std::fprintf(stderr, "drawing_views_bench: the host failed (exit %d, %d)\n", drawing.exitCode,
                   alone.exitCode);
      failed = true;
    }
    if (peer.exitCode != 0 || figures.size() != 13) {
      std::fprintf(stderr, "drawing_views_bench: Open CASCADE's run failed (exit %d)\n",
                   peer.exitCode);
      failed = true;
    }
    if (failed) break;
    oursWall.push_back(drawing.wallSeconds);
    oursCpu.push_back(drawing.cpuSeconds);
    viewsWall.push_back(drawing.wallSeconds - alone.wallSeconds);
    viewsCpu.push_back(drawing.cpuSeconds - alone.cpuSeconds);
    double hlrWall = 0, hlrCpu = 0;
    for (int v = 0; v < 4; ++v) {
      peerViewWall[size_t(v)].push_back(figures[size_t(1 + 3 * v)]);
      peerViewCpu[size_t(v)].push_back(figures[size_t(2 + 3 * v)]);
      peerEdges[v] = long(figures[size_t(3 + 3 * v)]);
      hlrWall += figures[size_t(1 + 3 * v)];
      hlrCpu += figures[size_t(2 + 3 * v)];
    }
    peerWall.push_back(hlrWall);
    peerCpu.push_back(hlrCpu);
  }
  fs::remove_all(folder);
  if (failed) return 1;

  std::printf("%s, four views, median of %d paired runs (seconds)\n", model.filename().c_str(),
              runs);
  std::printf("  host opening the drawing        wall %7.3f  cpu %7.3f\n", median(oursWall),
              median(oursCpu));
  std::printf("  host's four views (less model)  wall %7.3f  cpu %7.3f\n", median(viewsWall),
              median(viewsCpu));
  for (int v = 0; v < 4; ++v)
    std::printf("  HLRBRep_Algo %-6s             wall %7.3f  cpu %7.3f  %ld edges\n",
                vexbench::kFourViews[v], median(peerViewWall[size_t(v)]),
                median(peerViewCpu[size_t(v)]), peerEdges[v]);
  std::printf("  HLRBRep_Algo, views in a row    wall %7.3f  cpu %7.3f\n", median(peerWall),
              median(peerCpu));
  std::vector<double> ratio;
  for (size_t i = 0; i < viewsWall.size(); ++i)
    ratio.push_back(peerWall[i] > 0 ? viewsWall[i] / peerWall[i] : 0);
  std::printf("  host's views / HLRBRep_Algo     wall %7.2fx (median of the paired ratios)\n",
              median(ratio));
  return 0;
}
