// A small z-buffer rasteriser for window images: triangles in view coordinates (x right, y up,
// z towards the viewer) drawn shaded into an RGB image, fitted to it with a margin.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vexhost {

struct RasterTriangle {
  std::array<std::array<double, 3>, 3> corners;  // view coordinates
  std::array<double, 3> normal;                  // view coordinates, any length
  std::array<std::uint8_t, 3> colour;            // lit colour
};

struct RasterImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top down, 3 bytes a pixel
};

// Draws the triangles onto a background of `background`: the view's x-y outline of all
// triangles is scaled uniformly to fill the image less a 5% margin and centred; nearer
// fragments (larger z) win; each triangle is lit flat by a light from the viewer's side.
RasterImage rasterise(const std::vector<RasterTriangle>& triangles, int width, int height,
                      const std::array<std::uint8_t, 3>& background);

// Writes a 24-bit BMP (POSIX path); false when the file cannot be written.
bool writeBmp(const RasterImage& image, const std::string& posixPath);

}  // namespace vexhost
