// Reading B-rep geometry from STEP and BREP files. A STEP file reports its own length unit;
// its geometry comes back in that unit.
#pragma once

#include <TopoDS_Shape.hxx>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Units.h"

namespace vexhost {

using Rgb = std::array<double, 3>;

struct ShapeFile {
  TopoDS_Shape shape;
  std::optional<UnitDef> unit;  // the file's length unit (none for BREP files)
  // Colours a STEP file gives its shape as a whole and single faces (faces of `shape`).
  std::optional<Rgb> colour;
  std::vector<std::pair<TopoDS_Shape, Rgb>> faceColours;
};

// Reads a ".stp"/".step" or ".brep"/".brp" file. False with `fault` set when the file is
// missing or unreadable or holds no geometry.
bool readShapeFile(const std::string& path, ShapeFile* out, std::string* fault);

// Scales a file's geometry about the origin (unit conversion), its coloured faces following.
ShapeFile scaledFile(const ShapeFile& file, double factor);

bool isStepPath(const std::string& path);

}  // namespace vexhost
