// What any argument list may leave in a publish record, checked by the argument fuzz targets:
// switches are 0 or 1, the quality is a number, and a stamp file points into an argument.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PublishOptions.h"

namespace fuzzcheck {

// True when `p` points into one of the texts or at its terminating zero.
inline bool pointsInto(const char* p, const std::vector<const char*>& texts) {
  for (const char* t : texts)
    if (p >= t && p <= t + std::strlen(t)) return true;
  return false;
}

inline void checkRecord(const PublishOptions& o, const std::vector<const char*>& texts) {
  const int flags[] = {o.measure,        o.exportSTL,      o.exportShaded, o.exportHidden,
                       o.exportConfigs,  o.stamp,          o.exportDatums, o.datumsWithNode,
                       o.exportMass,     o.exportBOM,      o.bomTopLevelOnly, o.exportAsPart,
                       o.doNotResize,    o.maintainAspectRatio, o.useDefaultQuality};
  for (int f : flags)
    if (f != 0 && f != 1) std::abort();
  if (!std::isfinite(o.quality)) std::abort();
  if (o.stampFile && !pointsInto(o.stampFile, texts)) std::abort();
}

}  // namespace fuzzcheck
