// The host's colour map: the system colours that curves and the background are drawn in,
// by their host colour code.
#pragma once

#include <array>
#include <string>

namespace vexhost {

struct HostColor {
  const char* name;
  std::array<double, 3> rgb;
};

// Codes 0 .. kHostColorCount-1; code 3 is the background, 10 the default curve colour.
constexpr int kHostColorCount = 18;
const HostColor& hostColor(int code);
// The code of a colour name ("curve", "background" ...), -1 when there is none.
int hostColorCode(const std::string& name);

}  // namespace vexhost
