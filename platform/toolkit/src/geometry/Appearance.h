// The host's surface-property record as the kernel keeps it: colours, highlight, diffuse,
// shininess, transparency and texture fields, on a part, a feature or a single surface.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "BoxedOptional.h"

namespace vexhost {

struct Appearance {
  double ambient = 0.9;
  double diffuse = 0.9;
  double highlight = 0.5;
  double shininess = 0.5;
  int threshold = 90;
  double transparency = 0.0;
  std::array<double, 3> color{1.0, 1.0, 1.0};
  std::array<double, 3> highlightColor{1.0, 1.0, 1.0};
  double reflection = 0.25;
  // No texture name at all differs from an empty one: the host hands out a null text then.
  std::optional<std::string> textureName;
  // The file a relative texture name names beside the model file (an absolute POSIX path);
  // the host hands that file's full path out as the name.
  std::optional<std::string> textureFile;
  int texturePlacementKind = 4;
  std::array<double, 12> texturePlacement{};
  int textureType = 0;
  std::array<float, 2> textureOffset{0.0f, 0.0f};
  float textureAngle = 0.0f;
  std::array<float, 2> textureScale{0.0f, 0.0f};
  std::array<int, 2> textureFlip{0, 0};
};

// Most surfaces, features and components have no appearance of their own.
using OwnAppearance = BoxedOptional<Appearance>;

// The appearance a colour read from a STEP or BREP file gives: that colour at full diffuse, so
// the surface shows the file's colour itself, as Open CASCADE's own glTF writer shows it.
inline Appearance appearanceOfFileColour(const std::array<double, 3>& colour) {
  Appearance a;
  a.diffuse = 1.0;
  a.color = colour;
  return a;
}

}  // namespace vexhost
