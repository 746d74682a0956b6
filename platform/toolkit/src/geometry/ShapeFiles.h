// Reading B-rep geometry from STEP and BREP files. A STEP file reports its own length unit;
// its geometry comes back in that unit or one the caller names, converted as it is translated.
#pragma once

#include <TopoDS_Shape.hxx>
#include <array>
#include <map>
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
  // Geometry and topology entities of a damaged STEP file that the reader could not read whole
  // or translate, counted by their STEP type ("ADVANCED_FACE"); empty for a sound file.
  std::map<std::string, int> untranslated;
  // A STEP file's product tree (XCAF): empty `products` for a BREP file.
  struct Instance {
    int product = 0;                                   // index into `products`
    std::string name;                                  // the STEP instance name
    std::array<std::array<double, 4>, 4> placement{};  // host form: rows 0-2 axes, row 3 origin
    std::optional<Rgb> colour;                         // the instance's own colour
  };
  struct Product {
    std::string name;
    bool assembly = false;
    // A product that is no assembly: its shape in its own frame. An assembly product that only
    // wraps one solid is no assembly: its solid placed in it.
    TopoDS_Shape shape;
    std::optional<Rgb> colour;
    // The colours of its faces: its sub-shapes', then its own (or the wrapped solid's) colour
    // on every other face.
    std::vector<std::pair<TopoDS_Shape, Rgb>> faceColours;
    std::vector<Instance> instances;  // an assembly's, in XCAF order
  };
  std::vector<Product> products;
  std::vector<Instance> roots;  // the free shapes, placed as the file places them
};

// "<path>: a damaged STEP file: 3 entities were not translated (2 ADVANCED_FACE, 1 EDGE_CURVE)",
// the host's warning of what a file lost; empty when it lost nothing.
std::string untranslatedWarning(const std::string& path, const ShapeFile& file);

// Reads a ".stp"/".step" or ".brep"/".brp" file. False with `fault` set when the file is
// missing or unreadable or holds no geometry. A damaged STEP file gives what could be
// translated, with the rest counted in `untranslated`. A STEP file's geometry and placements
// come in `into` when given, else in the file's own unit; a BREP file's as they stand.
bool readShapeFile(const std::string& path, ShapeFile* out, std::string* fault,
                   const UnitDef* into = nullptr);

bool isStepPath(const std::string& path);

}  // namespace vexhost
