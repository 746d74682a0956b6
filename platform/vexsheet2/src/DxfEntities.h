// The entities of a DXF file, read with dxflib and checked: dxflib reads cut files and values
// such as 1e999 without a word, so every entity is checked here and refused when a value is
// out of range, a spline's knots are bad or a weight is not positive.
#pragma once

#include <array>
#include <istream>
#include <string>
#include <vector>

namespace vexsheet2 {

using Point = std::array<double, 3>;

struct DxfEntity {
  enum class Kind { Line, Arc, Circle, Ellipse, Polyline, Spline };
  Kind kind = Kind::Line;
  std::string layer, linetype;
  int color = 256;                // 256: by layer
  std::vector<Point> points;      // line: 2 ends; arc, circle, ellipse: centre; polyline: vertices;
                                  // spline: control points
  double radius = 0;              // arc, circle
  double angle1 = 0, angle2 = 0;  // arc: degrees; ellipse: parameters (radians)
  Point majorAxis{};              // ellipse, relative to the centre
  double ratio = 1;               // ellipse
  bool closed = false;            // polyline
  int degree = 0;                 // spline
  std::vector<double> knots, weights;
};

struct DxfContent {
  std::vector<DxfEntity> entities;
  int dropped = 0;    // entities refused
  std::string fault;  // why the whole file was refused
};

// Reads a DXF text; false with `fault` set when it is no DXF at all or is refused as a whole
// (a count beyond the limits below).
bool readDxf(std::istream& in, DxfContent* out);

// Coordinates beyond this (in sheet units) are refused: they are no drawing.
constexpr double kLargestCoordinate = 1e9;

// dxflib allocates the knots, control points, fit points or vertices an entity announces before
// reading any of them, so counts are bounded first: one count may not pass this, nor all counts
// of a file together twice the groups the file holds.
constexpr long kMostPointsPerEntity = 100000;

}  // namespace vexsheet2
