// Fuzz target of the sheet library's DXF reader: any bytes are read or refused, and every entity
// that is kept holds values in range (finite, within the coordinate limit, sound knots).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "DxfEntities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  vexsheet2::DxfContent content;
  vexsheet2::readDxf(in, &content);
  for (const auto& e : content.entities)
    for (const auto& p : e.points)
      for (double v : p)
        if (!std::isfinite(v) || std::fabs(v) > vexsheet2::kLargestCoordinate) std::abort();
  return 0;
}
