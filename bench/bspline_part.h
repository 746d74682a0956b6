// A generated part that looks like a designed one: a smooth lofted body (B-spline sides) with
// filleted edges and a grid of filleted bosses (torus blends), written as a STEP file by Open
// CASCADE. Most of its faces are B-spline or torus surfaces.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace vexbench {

struct BsplinePartFigures {
  int faces = 0;
  std::map<std::string, int> facesByKind;  // "bspline", "torus", "plane", ...
};

// Builds a part of about `faces` faces (at least 60) and writes it to `file` in millimetres.
// False with *error set when the kernel cannot build or write it.
bool writeBsplinePart(int faces, const std::filesystem::path& file, BsplinePartFigures* figures,
                      std::string* error);

}  // namespace vexbench
