// Reading B-rep geometry from STEP and BREP files. A STEP file reports its own length unit;
// its geometry comes back in that unit.
#pragma once

#include <TopoDS_Shape.hxx>
#include <string>

#include "Units.h"

namespace vexhost {

struct ShapeFile {
  TopoDS_Shape shape;
  std::optional<UnitDef> unit;  // the file's length unit (none for BREP files)
};

// Reads a ".stp"/".step" or ".brep"/".brp" file. False with `fault` set when the file is
// missing or unreadable or holds no geometry.
bool readShapeFile(const std::string& path, ShapeFile* out, std::string* fault);

// Scales a shape about the origin (unit conversion).
TopoDS_Shape scaledShape(const TopoDS_Shape& shape, double factor);

bool isStepPath(const std::string& path);

}  // namespace vexhost
