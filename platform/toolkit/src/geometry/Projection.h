// Hidden-line projection of a part's B-rep onto a view plane: Open CASCADE's exact hidden-line
// removal of the unsplit shape, seams and tangent edges left out, every edge as an exact 2D
// curve (line, circle arc, ellipse arc or B-spline) in the view frame, in model units.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "PartGeometry.h"

namespace vexhost {

using Vec2 = std::array<double, 2>;

// The view's axes in model coordinates: x to the right, y up, z towards the viewer.
struct ViewFrame {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
};

// What is cut away before the projection: the part of the model in front of a section plane
// (on the side its normal points to), and everything outside a rectangle of the view frame.
struct ProjectionCut {
  std::optional<std::array<Vec3, 2>> section;  // origin, normal (model coordinates)
  std::optional<std::array<Vec2, 2>> area;     // lower-left, upper-right (view frame, model units)
};

struct ProjectedCurve {
  enum class Kind { Line, Arc, Ellipse, Spline };
  Kind kind = Kind::Line;
  bool hidden = false;
  Vec2 start{}, end{};            // line ends
  Vec2 centre{};                  // arc and ellipse
  double radius = 0;              // arc
  Vec2 majorAxis{};               // ellipse: the major half-axis as a vector
  double ratio = 1;               // ellipse: minor over major
  double angle1 = 0, angle2 = 0;  // arc and ellipse: counter-clockwise from angle1 to angle2 (rad)
  bool full = false;              // a whole circle or ellipse
  int degree = 0;                 // spline
  std::vector<Vec2> poles;
  std::vector<double> weights;  // one per pole; empty when all are 1
  std::vector<double> knots;    // flat, with multiplicities
};

struct Projection {
  std::vector<ProjectedCurve> curves;
  Vec2 lo{}, hi{};  // box of the visible and hidden curves; lo > hi when there are none
};

// Projects `shape` (model units) seen along -frame.z. False with `fault` set when the kernel
// fails; an empty result is no failure here.
bool projectShape(const TopoDS_Shape& shape, const ViewFrame& frame, const ProjectionCut& cut,
                  Projection* out, std::string* fault);

}  // namespace vexhost
