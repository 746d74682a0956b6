// Writes the generated B-spline part as a STEP file and prints its faces by surface kind.
//   bspline_part FACES FOLDER   -> FOLDER/bspline_FACES.stp (about FACES faces)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bspline_part.h"

int main(int argc, char** argv) {
  int faces = argc == 3 ? std::atoi(argv[1]) : 0;
  if (faces < 60 || faces > 20000) {
    std::fprintf(stderr, "usage: bspline_part FACES FOLDER  (FACES from 60 to 20000)\n");
    return 2;
  }
  std::filesystem::path folder = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::filesystem::path file = folder / ("bspline_" + std::to_string(faces) + ".stp");
  vexbench::BsplinePartFigures figures;
  std::string error;
  if (!vexbench::writeBsplinePart(faces, file, &figures, &error)) {
    std::fprintf(stderr, "bspline_part: %s: %s\n", file.c_str(), error.c_str());
    return 1;
  }
  std::printf("%s: %d faces", file.c_str(), figures.faces);
  for (const auto& [kind, count] : figures.facesByKind) std::printf(", %d %s", count, kind.c_str());
  std::printf("\n");
  return 0;
}
