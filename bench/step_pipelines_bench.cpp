// One STEP file through two pipelines in one run: our headless publish (the staged host with the
// plug-in) and Open CASCADE's own STEP -> glTF pipeline (XCAF reader, BRepMesh at the chord and
// angle the plug-in asks, RWGltf_CafWriter), built from the same libraries. Prints for each the
// wall time, CPU time, peak memory and triangles, and the ratios, with the threads our meshing
// runs on (VEXTRA_THREADS caps them); exits 1 when a pipeline fails.
//   step_pipelines_bench STEP [QUALITY] [RUNS]   (quality 1..100, default 25; the run of least
//   CPU time of RUNS runs of each pipeline counts, default 1)
//   step_pipelines_bench --bspline FACES [QUALITY] [RUNS]   (the generated B-spline part of
//   about FACES faces, written in the bench folder)
//   step_pipelines_bench --plate N [QUALITY] [RUNS]   (the plate drilled with N x N through
//   holes, written in the bench folder)
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Message_ProgressRange.hxx>
#include <Poly_Triangulation.hxx>
#include <RWGltf_CafWriter.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MeshThreads.h"
#include "bench_support.h"
#include "bspline_part.h"
#include "drilled_plate_part.h"

namespace {

namespace fs = std::filesystem;
// Open CASCADE's pipeline, run in a process of its own so that its peak memory is its own.
// Prints the figures marker, then the CPU seconds of reading, meshing and writing and the
// triangles.
int runOcctPipeline(const char* step, double chordMm, double angle, const char* glb) {
  // Standard output carries the figures only.
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
  double start = vexbench::processCpuSeconds();
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  Handle(XCAFApp_Application) app = XCAFApp_Application::GetApplication();
  Handle(TDocStd_Document) doc;
  app->NewDocument("MDTV-XCAF", doc);
  STEPCAFControl_Reader reader;
  reader.SetColorMode(true);
  reader.SetNameMode(true);
  if (reader.ReadFile(step) != IFSelect_RetDone || !reader.Transfer(doc)) {
    std::fprintf(stderr, "%s: Open CASCADE could not read the file\n", step);
    return 1;
  }
  double read = vexbench::processCpuSeconds() - start;
  start = vexbench::processCpuSeconds();
  TDF_LabelSequence roots;
  XCAFDoc_DocumentTool::ShapeTool(doc->Main())->GetFreeShapes(roots);
  long triangles = 0;
  for (int i = 1; i <= roots.Length(); ++i) {
    TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(roots(i));
    // The host's own settings: absolute chord, not in parallel.
    BRepMesh_IncrementalMesh mesh(shape, chordMm, false, angle, false);
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
      TopLoc_Location loc;
      Handle(Poly_Triangulation) t = BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc);
      if (!t.IsNull()) triangles += t->NbTriangles();
    }
  }
  double meshing = vexbench::processCpuSeconds() - start;
  start = vexbench::processCpuSeconds();
  RWGltf_CafWriter writer(glb, true);
  TColStd_IndexedDataMapOfStringString metadata;
  if (!writer.Perform(doc, metadata, Message_ProgressRange())) {
    std::fprintf(stderr, "%s: Open CASCADE could not write the glTF file\n", glb);
    return 1;
  }
  std::printf("%s %.6f %.6f %.6f %ld\n", vexbench::kFiguresMarker, read, meshing,
              vexbench::processCpuSeconds() - start, triangles);
  app->Close(doc);
  return 0;
}

struct OcctFigures {
  double read = 0, mesh = 0, write = 0;
  long triangles = 0;
};

bool readOcctFigures(const fs::path& file, OcctFigures* out) {
  std::vector<double> v = vexbench::readFigures(file);
  if (v.size() != 4) return false;
  *out = {v[0], v[1], v[2], long(v[3])};
  return true;
}

double ratio(double a, double b) {
  return b > 0 ? a / b : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  int exitCode = 0;
  if (vexbench::runHostAlone(argc, argv, &exitCode)) return exitCode;
  if (argc == 6 && std::string(argv[1]) == "--occt")
    return runOcctPipeline(argv[2], std::atof(argv[3]), std::atof(argv[4]), argv[5]);
  // The generated part's size, when asked for instead of a file.
  bool bspline = argc > 2 && std::string(argv[1]) == "--bspline";
  bool plate = argc > 2 && std::string(argv[1]) == "--plate";
  bool generated = bspline || plate;
  int faces = bspline ? std::atoi(argv[2]) : 0;
  int holesPerSide = plate ? std::atoi(argv[2]) : 0;
  if (generated) {  // the rest as after a file name
    --argc;
    ++argv;
  }
  int quality = argc > 2 ? std::atoi(argv[2]) : 25;
  int runs = argc > 3 ? std::atoi(argv[3]) : 1;
  if (argc < 2 || argc > 4 || quality < 1 || quality > 100 || runs < 1 ||
      (bspline && (faces < 60 || faces > 20000)) ||
      (plate && (holesPerSide < 1 || holesPerSide > 1000))) {
    std::fprintf(stderr,
                 "usage: step_pipelines_bench STEP [QUALITY 1..100] [RUNS]\n"
                 "       step_pipelines_bench --bspline FACES [QUALITY 1..100] [RUNS]  "
                 "(FACES from 60 to 20000)\n"
                 "       step_pipelines_bench --plate N [QUALITY 1..100] [RUNS]  "
                 "(N x N holes, N from 1 to 1000)\n");
    return 2;
  }
  fs::path step = generated ? fs::path() : fs::absolute(argv[1]);
  fs::path self = fs::canonical("/proc/self/exe");
  fs::path stage = vexbench::stageDir();
  if (!fs::is_regular_file(stage / "cadhost")) {
    std::fprintf(stderr, "%s: no staged host here (set VEXTRA_STAGE)\n", stage.c_str());
    return 1;
  }
  if (!generated && !fs::is_regular_file(step)) {
    std::fprintf(stderr, "%s: no such file\n", step.c_str());
    return 1;
  }
  fs::path folder = vexbench::makeBenchFolder("step_pipelines_bench_");
  if (folder.empty()) return 1;
  if (plate) {
    step = folder / ("plate_" + std::to_string(holesPerSide) + ".stp");
    if (!vexbench::writeDrilledPlateStep(holesPerSide, step)) {
      std::fprintf(stderr, "%s: the STEP file could not be made or written\n", step.c_str());
      fs::remove_all(folder);
      return 1;
    }
    std::printf("%s: %d holes\n", step.filename().c_str(), holesPerSide * holesPerSide);
  }
  if (bspline) {
    step = folder / ("bspline_" + std::to_string(faces) + ".stp");
    vexbench::BsplinePartFigures made;
    std::string error;
    if (!vexbench::writeBsplinePart(faces, step, &made, &error)) {
      std::fprintf(stderr, "%s: %s\n", step.c_str(), error.c_str());
      fs::remove_all(folder);
      return 1;
    }
    std::printf("%s: %d faces", step.filename().c_str(), made.faces);
    for (const auto& [kind, count] : made.facesByKind) std::printf(", %d %s", count, kind.c_str());
    std::printf("\n");
  }

  // The meshing request the plug-in makes at this quality, and the host's reading and meshing.
  vexbench::HostFigures host = vexbench::measureHostAlone(step, folder, quality);
  if (!host.ok) {
    std::fprintf(stderr, "%s: the plug-in published no part\n", step.c_str());
    fs::remove_all(folder);
    return 1;
  }
  double chordMm = host.chord * host.metresPerUnit * 1000;

  char chordText[32], angleText[32];
  std::snprintf(chordText, sizeof chordText, "%.17g", chordMm);
  std::snprintf(angleText, sizeof angleText, "%.17g", host.angle);
  // Each pipeline's run of least CPU time counts (other work on the machine only slows a run
  // down, its wall time the more).
  vexbench::RunFigures ours, occt;
  OcctFigures phases;
  bool occtOk = false;
  int failedRuns = 0;  // a run that fails fails the benchmark, whichever counts
  for (int run = 0; run < runs; ++run) {
    vexbench::RunFigures o = vexbench::runMeasured(
        {(stage / "cadhost").string(), "+batchvdrw", "+input=" + step.string(),
         "+output=" + (folder / "ours").string(), "+tessellation=" + std::to_string(quality)},
        folder);
    if (run == 0 || o.cpuSeconds < ours.cpuSeconds) ours = o;
    failedRuns += o.exitCode != 0;
    vexbench::RunFigures c =
        vexbench::runMeasured({self.string(), "--occt", step.string(), chordText, angleText,
                               (folder / "occt.glb").string()},
                              folder, folder / "occt.txt");
    OcctFigures p;
    bool ok = c.exitCode == 0 && readOcctFigures(folder / "occt.txt", &p);
    failedRuns += !ok;
    if (run == 0 || c.cpuSeconds < occt.cpuSeconds) {
      occt = c;
      phases = p;
      occtOk = ok;
    }
  }

  // The host runs in this process's environment and on its processors: the same count.
  std::printf(
      "%s at quality %d: chord %.4g mm, angle %.4g rad; ours meshes on %d threads, Open "
      "CASCADE's pipeline on 1\n",
      step.filename().c_str(), quality, chordMm, host.angle, vexhost::meshingThreads());
  std::printf(
      "  ours          exit %d  wall %8.2f s  cpu %8.2f s  peak %8.1f MiB  triangles %9ld\n",
      ours.exitCode, ours.wallSeconds, ours.cpuSeconds, ours.peakKiB / 1024.0, host.triangles);
  std::printf(
      "  Open CASCADE  exit %d  wall %8.2f s  cpu %8.2f s  peak %8.1f MiB  triangles %9ld"
      "  (CPU: read %.2f s, mesh %.2f s, write %.2f s)\n",
      occt.exitCode, occt.wallSeconds, occt.cpuSeconds, occt.peakKiB / 1024.0, phases.triangles,
      phases.read, phases.mesh, phases.write);
  if (occtOk && ours.exitCode == 0) {
    // Ours beyond what the kernel itself spends on reading and meshing this file.
    double beyond = ours.cpuSeconds - phases.read - phases.mesh;
    std::printf(
        "  ratio         wall %.2fx  cpu %.2fx  peak %.2fx  triangles %.2fx  ours beyond "
        "the kernel's reading and meshing %.0f %%\n",
        ratio(ours.wallSeconds, occt.wallSeconds), ratio(ours.cpuSeconds, occt.cpuSeconds),
        ratio(double(ours.peakKiB), double(occt.peakKiB)),
        ratio(double(host.triangles), double(phases.triangles)),
        100 * ratio(beyond, ours.cpuSeconds));
    std::printf("  host alone    CPU: read %.2f s  mesh %.2f s\n", host.readSeconds,
                host.meshSeconds);
  }
  fs::remove_all(folder);
  if (failedRuns > 0) std::fprintf(stderr, "%s: %d runs failed\n", step.c_str(), failedRuns);
  return failedRuns == 0 ? 0 : 1;
}
