// The window-image rasteriser: fitting, a z-buffer fill of triangles with flat Lambert shading,
// and the BMP writer (stb).
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace vexhost {

RasterImage rasterise(const std::vector<RasterTriangle>& triangles, int width, int height,
                      const std::array<std::uint8_t, 3>& background) {
  RasterImage image;
  image.width = width;
  image.height = height;
  image.rgb.resize(static_cast<size_t>(width) * height * 3);
  // Every pixel starts as the background, so an empty triangle list still yields a filled image.
  for (size_t p = 0; p < image.rgb.size(); p += 3)
    std::copy(background.begin(), background.end(), image.rgb.begin() + p);
  if (triangles.empty() || width <= 0 || height <= 0) return image;

  double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  double hi[2] = {-lo[0], -lo[1]};
  for (const auto& t : triangles)
    for (const auto& c : t.corners)
      for (int k = 0; k < 2; ++k) {
        lo[k] = std::min(lo[k], c[k]);
        hi[k] = std::max(hi[k], c[k]);
      }
  // A span under 1e-12, as for a single point or a line, is raised to that floor so the scale
  // stays finite.
  double spanX = std::max(hi[0] - lo[0], 1e-12);
  double spanY = std::max(hi[1] - lo[1], 1e-12);
  // The factor 0.9 fits the outline along the tighter axis with 5% left on each side. A 200x100
  // image and a 10x10 outline give 0.9*min(20,10)=9, so the outline is drawn 90 pixels square.
  double scale = 0.9 * std::min(width / spanX, height / spanY);
  double centreX = (lo[0] + hi[0]) / 2;
  double centreY = (lo[1] + hi[1]) / 2;

  // Depth starts at minus infinity so the first fragment on any pixel wins. On equal z the earlier
  // triangle stays, since only a larger z replaces it.
  std::vector<double> depth(static_cast<size_t>(width) * height,
                            -std::numeric_limits<double>::infinity());
  for (const auto& t : triangles) {
    double px[3], py[3], pz[3];
    for (int i = 0; i < 3; ++i) {
      px[i] = width / 2.0 + (t.corners[i][0] - centreX) * scale;
      py[i] = height / 2.0 - (t.corners[i][1] - centreY) * scale;  // image rows go down
      pz[i] = t.corners[i][2];
    }
    // This is twice the signed screen area. Degenerate triangles are dropped. Either winding
    // draws, because the weights below divide by the same signed area.
    double area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    if (std::abs(area) < 1e-12) continue;
    double n = std::sqrt(t.normal[0] * t.normal[0] + t.normal[1] * t.normal[1] +
                         t.normal[2] * t.normal[2]);
    // A light over the viewer's right shoulder, so faces at equal angles to the view differ.
    const double kLight[3] = {0.3093, 0.4124, 0.8571};
    // The absolute cosine lights back faces like front faces, and a zero normal counts as fully
    // lit. Shade runs from 0.25 to 1: a normal along z gives 0.25+0.75*0.8571, about 0.89.
    double light = n > 0 ? std::abs(t.normal[0] * kLight[0] + t.normal[1] * kLight[1] +
                                    t.normal[2] * kLight[2]) /
                               n
                         : 1.0;
    double shade = 0.25 + 0.75 * light;
    std::uint8_t lit[3];
    for (int k = 0; k < 3; ++k)
      lit[k] = static_cast<std::uint8_t>(std::clamp(t.colour[k] * shade, 0.0, 255.0));

    // The triangle's bounding box is clamped to the image, and each pixel is tested at its centre.
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({px[0], px[1], px[2]}))));
    int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({px[0], px[1], px[2]}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({py[0], py[1], py[2]}))));
    int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]}))));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        double sx = x + 0.5, sy = y + 0.5;
        double w0 = ((px[1] - sx) * (py[2] - sy) - (px[2] - sx) * (py[1] - sy)) / area;
        double w1 = ((px[2] - sx) * (py[0] - sy) - (px[0] - sx) * (py[2] - sy)) / area;
        double w2 = 1.0 - w0 - w1;
        // A centre lies inside when all three weights are non-negative. A pixel on an edge shared
        // by two triangles passes for both, and the depth test decides between them.
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        double z = w0 * pz[0] + w1 * pz[1] + w2 * pz[2];
        size_t at = static_cast<size_t>(y) * width + x;
        if (z <= depth[at]) continue;
        depth[at] = z;
        std::copy(lit, lit + 3, image.rgb.begin() + at * 3);
      }
    }
  }
  return image;
}

// An empty image is refused before stb is called, and any write failure from stb becomes false.
bool writeBmp(const RasterImage& image, const std::string& posixPath) {
  if (image.width <= 0 || image.height <= 0) return false;
  return stbi_write_bmp(posixPath.c_str(), image.width, image.height, 3, image.rgb.data()) != 0;
}

}  // namespace vexhost
