// ProEColorMap: colour indices of a face-building run.
#include "ProEColorMap.h"

#include "Appearances.h"
#include "EntryLog.h"

namespace {

bool hasEmptyTextureName(const ProESurfaceProps& props) {
  return props.textureName && props.textureName[0] == '\0';
}

}  // namespace

bool ProEColorMap::isSame(const ProESurfaceProps& a, const ProESurfaceProps& b) {
  logEntry("ProEColorMap::isSame");
  return compareProps(a, b);
}

int ProEColorMap::add(const ProESurfaceProps& props) {
  logEntry("ProEColorMap::add");
  if (hasEmptyTextureName(props)) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      // A textured entry never takes an untextured surface: its face's texture coordinates
      // would not cover the surface's vertices.
      if (hasEmptyTextureName(entries_[i]) && isSame(props, entries_[i]))
        return static_cast<int>(i);
    }
  }
  entries_.push_back(props);
  return static_cast<int>(entries_.size()) - 1;
}
