// Stroked text: the Hershey simplex roman font (the .jhf data of Debian's hershey-fonts-data,
// read here; none of its library) turned into pen strokes on the sheet.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vexhost {

using Stroke = std::vector<std::array<double, 2>>;

// The strokes of `text` set at `at` (the start of its base line), `height` the height of a
// capital, turned by `angleDegrees`. False with `fault` set when the font cannot be read;
// characters the font lacks are left as spaces.
bool strokeText(const std::string& text, std::array<double, 2> at, double height,
                double angleDegrees, std::vector<Stroke>* out, std::string* fault);

}  // namespace vexhost
