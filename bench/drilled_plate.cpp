// Writes a plate drilled with N x N through holes twice: as a STEP file made by Open CASCADE, and
// as a host model file with one `hole` feature per hole (the same solid, built by the host).
//   drilled_plate N FOLDER   -> FOLDER/plate_N.stp, FOLDER/plate_N.prt
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "drilled_plate_part.h"

int main(int argc, char** argv) {
  int n = argc == 3 ? std::atoi(argv[1]) : 0;
  if (n < 1 || n > 1000) {
    std::fprintf(stderr, "usage: drilled_plate N FOLDER  (N from 1 to 1000)\n");
    return 2;
  }
  std::filesystem::path folder = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string stem = "plate_" + std::to_string(n);
  std::filesystem::path step = folder / (stem + ".stp"), model = folder / (stem + ".prt");
  if (!vexbench::writeDrilledPlateStep(n, step)) {
    std::fprintf(stderr, "drilled_plate: %s: the STEP file could not be made or written\n",
                 step.c_str());
    return 1;
  }
  if (!vexbench::writeDrilledPlateModel(n, model)) {
    std::fprintf(stderr, "drilled_plate: %s: could not be written\n", model.c_str());
    return 1;
  }
  std::printf("%s\n%s\n", step.c_str(), model.c_str());
  return 0;
}
