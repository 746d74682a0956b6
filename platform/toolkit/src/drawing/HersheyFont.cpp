// Reading the Hershey .jhf font file (one glyph per record from the space on: a vertex count,
// then coordinate pairs as letters relative to 'R', " R" lifting the pen; records may run on
// over several lines) and setting text with it.
#include "HersheyFont.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace vexhost {
namespace {

constexpr const char* kFontFile = "/usr/share/hershey-fonts/futural.jhf";
constexpr double kCapHeight = 21.0;  // from the top of a capital (-12) to the base line (9)
constexpr double kBaseLine = 9.0;

struct Glyph {
  int left = 0, right = 0;
  std::vector<std::vector<std::array<int, 2>>> strokes;
};

std::unique_ptr<std::vector<Glyph>> readFont(std::string* fault) {
  std::ifstream in(kFontFile);
  if (!in) {
    *fault = std::string("the stroke font ") + kFontFile + " cannot be read";
    return nullptr;
  }
  auto glyphs = std::make_unique<std::vector<Glyph>>();
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 10) continue;
    int pairs = std::atoi(line.substr(5, 3).c_str());
    std::string data = line.substr(8);
    std::string more;
    while (data.size() < size_t(2 * pairs) && std::getline(in, more)) data += more;
    if (pairs < 1 || data.size() < size_t(2 * pairs)) break;
    Glyph g;
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    std::vector<std::array<int, 2>> stroke;
    for (int i = 1; i < pairs; ++i) {
      char x = data[size_t(2 * i)], y = data[size_t(2 * i + 1)];
      if (x == ' ' && y == 'R') {
        if (stroke.size() > 1) g.strokes.push_back(stroke);
        stroke.clear();
        continue;
      }
      stroke.push_back({x - 'R', y - 'R'});
    }
    if (stroke.size() > 1) g.strokes.push_back(stroke);
    glyphs->push_back(std::move(g));
  }
  if (glyphs->size() < 95) {
    *fault = std::string("the stroke font ") + kFontFile + " is damaged";
    return nullptr;
  }
  return glyphs;
}

}  // namespace

bool strokeText(const std::string& text, std::array<double, 2> at, double height,
                double angleDegrees, std::vector<Stroke>* out, std::string* fault) {
  static std::string loadFault;
  static const std::vector<Glyph>* font = readFont(&loadFault).release();
  if (!font) {
    *fault = loadFault;
    return false;
  }
  const double k = height / kCapHeight;
  const double a = angleDegrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  double pen = 0;
  for (unsigned char ch : text) {
    size_t index = ch >= 32 && ch < 127 ? size_t(ch - 32) : 0;
    const Glyph& g = (*font)[index];
    for (const auto& stroke : g.strokes) {
      Stroke placed;
      for (const auto& p : stroke) {
        double x = pen + (p[0] - g.left) * k, y = (kBaseLine - p[1]) * k;
        placed.push_back({at[0] + x * c - y * s, at[1] + x * s + y * c});
      }
      out->push_back(std::move(placed));
    }
    pen += (g.right - g.left) * k;
  }
  return true;
}

}  // namespace vexhost
