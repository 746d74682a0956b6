// The drilled plate the benchmarks run on: a plate drilled with N x N through holes, each planar
// face of the plate one face with N x N holes.
#pragma once

#include <filesystem>

namespace vexbench {

// The plate as a STEP file in millimetres, made by Open CASCADE with one cut of every drill;
// false when the kernel cannot make or write it.
bool writeDrilledPlateStep(int holesPerSide, const std::filesystem::path& file);

// The same plate as a host model file with one `hole` feature per hole; false when it cannot be
// written.
bool writeDrilledPlateModel(int holesPerSide, const std::filesystem::path& file);

}  // namespace vexbench
