// Buffer layout with content deduplication: a block is reused when its bytes and its layout
// (component type, width, target) are equal, and with it the accessor that reads it.
#include "file/BufferBuilder.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace vexcore::file {
namespace {

// Packs the layout into one key whose fields never overlap: bounds in bit 0, width (1..4) in bits
// 1-3, target (up to 34963) in bits 8-23, and component type from bit 32. Float positions of width
// 3 with bounds give (5126 << 32) | (34962 << 8) | 7.
std::uint64_t layoutKey(int componentType, int width, int target, bool bounds) {
  return (std::uint64_t(componentType) << 32) | (std::uint64_t(target) << 8) |
         (std::uint64_t(width) << 1) | (bounds ? 1 : 0);
}

// Any width other than 1, 2 or 3 is named VEC4.
const char* typeName(int width) {
  switch (width) {
    case 1: return "SCALAR";
    case 2: return "VEC2";
    case 3: return "VEC3";
    default: return "VEC4";
  }
}

}  // namespace

int BufferBuilder::addBlock(const void* data, std::size_t length, int target,
                            std::uint64_t layout, bool* reused) {
  std::string_view bytes(static_cast<const char*>(data), length);
  // The hash mixes bytes and layout. Blocks with an equal hash are still compared by layout,
  // length and bytes, so a collision never merges different blocks.
  const std::size_t hash = std::hash<std::string_view>{}(bytes) ^ std::size_t(layout);
  auto [first, last] = viewsByHash_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    const View& view = views_[std::size_t(it->second)];
    if (layoutOfView_[std::size_t(it->second)] == layout && view.length == length &&
        std::string_view(bin_).substr(view.offset, length) == bytes) {
      *reused = true;
      return it->second;
    }
  }
  // Pads the buffer to a multiple of 4 before the block starts. A 6-byte buffer gets 2 zero bytes
  // and the new view begins at offset 8; an 8-byte buffer gets none.
  bin_.append((4 - bin_.size() % 4) % 4, '\0');
  // views_, layoutOfView_ and accessorOfView_ grow together, so one view index reaches all three.
  // The accessor stays -1 until addFloats or addIndices sets it.
  const int index = static_cast<int>(views_.size());
  views_.push_back({bin_.size(), length, target});
  layoutOfView_.push_back(layout);
  accessorOfView_.push_back(-1);
  bin_.append(bytes);
  viewsByHash_.emplace(hash, index);
  *reused = false;
  return index;
}

int BufferBuilder::addFloats(const float* values, std::size_t count, int width, bool bounds,
                             int target) {
  bool reused = false;
  const int view = addBlock(values, count * std::size_t(width) * sizeof(float), target,
                            layoutKey(kComponentFloat, width, target, bounds), &reused);
  // A reused view already has an accessor with the same component type, width and bounds, and its
  // equal length means an equal count, so that accessor is returned unchanged.
  if (reused) return accessorOfView_[std::size_t(view)];
  Accessor accessor{view, kComponentFloat, count, width, {}, {}};
  if (bounds) {
    // Bounds start at the opposite extremes so that the first value of each component replaces
    // them; with a count of 0 they would stay there.
    accessor.min.assign(std::size_t(width), std::numeric_limits<double>::max());
    accessor.max.assign(std::size_t(width), std::numeric_limits<double>::lowest());
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t c = 0; c < std::size_t(width); ++c) {
        const double v = values[i * std::size_t(width) + c];
        accessor.min[c] = std::min(accessor.min[c], v);
        accessor.max[c] = std::max(accessor.max[c], v);
      }
    }
  }
  accessorOfView_[std::size_t(view)] = static_cast<int>(accessors_.size());
  accessors_.push_back(std::move(accessor));
  return accessorOfView_[std::size_t(view)];
}

int BufferBuilder::addIndices(const std::uint32_t* indices, std::size_t count,
                              std::size_t vertexCount) {
  // Indices are 16-bit when vertexCount is at most 65535, so the largest index is 65534. A vertex
  // count of 65535 stays narrow; 65536 goes to 32-bit.
  const bool narrow = vertexCount <= 0xFFFF;
  const int componentType = narrow ? kComponentUShort : kComponentUInt;
  std::vector<std::uint16_t> shorts;
  const void* data = indices;
  std::size_t length = count * 4;
  if (narrow) {
    // The narrowed copy is only read while addBlock compares it or appends it to the buffer, so it
    // may end with this call.
    shorts.assign(indices, indices + count);
    data = shorts.data();
    length = count * 2;
  }
  bool reused = false;
  const int view = addBlock(data, length, kTargetElementArray,
                            layoutKey(componentType, 1, kTargetElementArray, false), &reused);
  if (reused) return accessorOfView_[std::size_t(view)];
  accessorOfView_[std::size_t(view)] = static_cast<int>(accessors_.size());
  accessors_.push_back({view, componentType, count, 1, {}, {}});
  return accessorOfView_[std::size_t(view)];
}

int BufferBuilder::addBlob(const std::string& bytes) {
  bool reused = false;
  // layoutKey never gives 0, because component types are nonzero, so a blob is shared only with an
  // equal blob. The reuse flag is ignored because blobs have no accessor.
  return addBlock(bytes.data(), bytes.size(), kTargetNone, 0, &reused);
}

void BufferBuilder::emit(JsonObjectText* root) const {
  JsonArrayText list;
  for (const Accessor& a : accessors_) {
    Json item;
    item["bufferView"] = a.view;
    item["componentType"] = a.componentType;
    item["count"] = a.count;
    item["type"] = typeName(a.width);
    if (!a.min.empty()) {
      item["min"] = a.min;
      item["max"] = a.max;
    }
    list.push_back(item);
  }
  root->addList("accessors", &list);
  for (const View& v : views_) {
    Json item;
    item["buffer"] = 0;
    // An offset of 0 and a target of none are left out of the view's JSON rather than written.
    if (v.offset != 0) item["byteOffset"] = v.offset;
    item["byteLength"] = v.length;
    if (v.target != kTargetNone) item["target"] = v.target;
    list.push_back(item);
  }
  root->addList("bufferViews", &list);
  if (!bin_.empty()) {
    // The GLB pads its chunk; the buffer keeps its own length.
    root->add("buffers", Json::array({{{"byteLength", bin_.size()}}}));
  }
}

}  // namespace vexcore::file
