// Bounds of the glTF objects that point into the binary chunk, and typed accessor reads. A file
// is never trusted: every offset, stride and count is checked with overflow-safe arithmetic.
#include "file/TinyGltf.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "file/GltfReader.h"

namespace vexcore::file {
namespace {

// Every check below ends here, throwing a FormatError of the form "where: what".
[[noreturn]] void bad(const std::string& where, const std::string& what) {
  throw FormatError(where + ": " + what);
}

// A missing key gives `fallback`; a present one must be a non-negative integer, so negatives,
// floats and strings throw.
std::uint64_t unsignedMember(const Json& object, const char* key, std::uint64_t fallback,
                             const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<std::int64_t>() >= 0)) {
    bad(where + "." + key, "a non-negative integer is expected");
  }
  return it->get<std::uint64_t>();
}

// A missing key gives a shared empty array, so the loops below simply do nothing.
const Json& arrayMember(const Json& root, const char* key) {
  static const Json kEmpty = Json::array();
  auto it = root.find(key);
  if (it == root.end()) return kEmpty;
  if (!it->is_array()) bad(key, "an array is expected");
  return *it;
}

// Bytes per component for the glTF componentType codes; 0 for any other code, which callers treat
// as unknown.
int componentSize(int type) {
  switch (type) {
    case 5120: case 5121: return 1;
    case 5122: case 5123: return 2;
    case 5125: case 5126: return 4;
    default: return 0;
  }
}

// Components per element for the glTF accessor type; 0 for unknown.
int typeWidth(const std::string& type) {
  if (type == "SCALAR") return 1;
  if (type == "VEC2") return 2;
  if (type == "VEC3") return 3;
  if (type == "VEC4" || type == "MAT2") return 4;
  if (type == "MAT3") return 9;
  if (type == "MAT4") return 16;
  return 0;
}

// The byte range [first, last) an accessor reads inside its buffer view, checked.
struct Range {
  std::uint64_t first, stride, element;
};

// View 100, offset 4, element 12, stride 0 (so 12): room = 84, and count - 1 may be at most 84 /
// 12 = 7, so 8 elements, the last ending at byte 100.
Range accessorRange(std::uint64_t viewLength, std::uint64_t accessorOffset, std::uint64_t count,
                    std::uint64_t stride, std::uint64_t element, const std::string& where) {
  // An empty accessor is refused, which also keeps count - 1 below from wrapping.
  if (count == 0) bad(where, "the accessor is empty");
  if (stride == 0) stride = element;
  if (stride < element) bad(where, "the stride is shorter than an element");
  if (accessorOffset > viewLength || element > viewLength - accessorOffset) {
    bad(where, "the accessor starts past its buffer view");
  }
  const std::uint64_t room = viewLength - accessorOffset - element;
  // Dividing room by stride, rather than multiplying count by it, keeps the test free of overflow.
  if ((count - 1) > room / stride) bad(where, "the accessor reads past its buffer view");
  return {accessorOffset, stride, element};
}

}  // namespace

// Runs on the raw JSON before tinygltf loads it, in a fixed order: nesting depth, buffers, views,
// accessors, images, each stage relying on the lengths gathered before it.
void checkGltfBounds(const Json& root, std::size_t binSize) {
  if (!root.is_object()) bad("glTF", "the JSON chunk is not an object");
  // tinygltf copies extensions and extras recursively; a deep nest would exhaust its stack.
  constexpr std::size_t kMaxDepth = 64;
  // An explicit stack instead of recursion; the root is depth 1, so at most 64 levels are
  // accepted.
  std::vector<std::pair<const Json*, std::size_t>> pending{{&root, 1}};
  while (!pending.empty()) {
    auto [value, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxDepth) bad("glTF", "the JSON is nested too deeply");
    if (value->is_structured()) {
      for (const Json& item : *value) {
        if (item.is_structured()) pending.emplace_back(&item, depth + 1);
      }
    }
  }
  const Json& buffers = arrayMember(root, "buffers");
  std::vector<std::uint64_t> bufferLength;
  for (std::size_t i = 0; i < buffers.size(); ++i) {
    const std::string where = "buffers[" + std::to_string(i) + "]";
    if (!buffers[i].is_object()) bad(where, "an object is expected");
    if (buffers[i].contains("uri")) bad(where, "external or embedded data is not read");
    // Only buffer 0, the binary chunk, is allowed.
    if (i > 0) bad(where, "only the binary chunk can be a buffer");
    const std::uint64_t length = unsignedMember(buffers[i], "byteLength", 0, where);
    if (length > binSize) bad(where, "longer than the binary chunk");
    bufferLength.push_back(length);
  }
  const Json& views = arrayMember(root, "bufferViews");
  std::vector<std::uint64_t> viewLength;
  for (std::size_t i = 0; i < views.size(); ++i) {
    const std::string where = "bufferViews[" + std::to_string(i) + "]";
    if (!views[i].is_object()) bad(where, "an object is expected");
    // A missing index falls back to ~0, which always fails the check below.
    const std::uint64_t buffer = unsignedMember(views[i], "buffer", ~0ull, where);
    if (buffer >= bufferLength.size()) bad(where, "no such buffer");
    const std::uint64_t offset = unsignedMember(views[i], "byteOffset", 0, where);
    const std::uint64_t length = unsignedMember(views[i], "byteLength", 0, where);
    const std::uint64_t stride = unsignedMember(views[i], "byteStride", 0, where);
    // Written as a subtraction so that offset + length cannot overflow.
    if (offset > bufferLength[buffer] || length > bufferLength[buffer] - offset) {
      bad(where, "reaches past its buffer");
    }
    // 252 is the largest byteStride glTF allows.
    if (stride > 252) bad(where, "the stride is too large");
    viewLength.push_back(length);
  }
  const Json& accessors = arrayMember(root, "accessors");
  for (std::size_t i = 0; i < accessors.size(); ++i) {
    const std::string where = "accessors[" + std::to_string(i) + "]";
    const Json& a = accessors[i];
    if (!a.is_object()) bad(where, "an object is expected");
    if (a.contains("sparse")) bad(where, "sparse accessors are not read");
    if (!a.contains("bufferView")) continue;  // all zeros, read as such
    const std::uint64_t view = unsignedMember(a, "bufferView", 0, where);
    if (view >= viewLength.size()) bad(where, "no such buffer view");
    const Json* type = a.contains("type") ? &a["type"] : nullptr;
    const int width = type && type->is_string() ? typeWidth(type->get<std::string>()) : 0;
    const int size = componentSize(int(unsignedMember(a, "componentType", 0, where)));
    if (width == 0 || size == 0) bad(where, "unknown type or component type");
    // The stride comes from the view; the element size is width × component size, e.g. VEC3 of
    // 4-byte floats gives 12.
    accessorRange(viewLength[view], unsignedMember(a, "byteOffset", 0, where),
                  unsignedMember(a, "count", 0, where),
                  unsignedMember(views[view], "byteStride", 0, where),
                  std::uint64_t(width) * std::uint64_t(size), where);
  }
  const Json& images = arrayMember(root, "images");
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string where = "images[" + std::to_string(i) + "]";
    if (!images[i].is_object()) bad(where, "an object is expected");
    if (images[i].contains("uri")) bad(where, "external or embedded images are not read");
    // An image must name an existing buffer view; a missing index falls back to ~0 and fails.
    if (unsignedMember(images[i], "bufferView", ~0ull, where) >= viewLength.size()) {
      bad(where, "no such buffer view");
    }
  }
}

namespace {

// The bytes of one accessor as a checked range into the loaded buffer.
const unsigned char* accessorBytes(const tinygltf::Model& gltf, int index, int componentType,
                                   int width, const std::string& where, std::size_t* count,
                                   std::size_t* stride) {
  // Checks again on the loaded tinygltf model, which is what is actually read, including the
  // component type and width the caller expects.
  if (index < 0 || std::size_t(index) >= gltf.accessors.size()) bad(where, "no such accessor");
  const tinygltf::Accessor& a = gltf.accessors[std::size_t(index)];
  if (a.componentType != componentType || tinygltf::GetNumComponentsInType(a.type) != width) {
    bad(where, "the accessor has an unexpected type");
  }
  if (a.bufferView < 0 || std::size_t(a.bufferView) >= gltf.bufferViews.size()) {
    bad(where, "the accessor has no buffer view");
  }
  const tinygltf::BufferView& view = gltf.bufferViews[std::size_t(a.bufferView)];
  if (view.buffer < 0 || std::size_t(view.buffer) >= gltf.buffers.size()) {
    bad(where, "no such buffer");
  }
  const auto& data = gltf.buffers[std::size_t(view.buffer)].data;
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
    bad(where, "the buffer view reaches past its buffer");
  }
  const std::uint64_t element = std::uint64_t(componentSize(componentType)) * std::uint64_t(width);
  Range range = accessorRange(view.byteLength, a.byteOffset, a.count, view.byteStride, element,
                              where);
  *count = a.count;
  *stride = std::size_t(range.stride);
  // Points at element 0; element i begins at i × stride from here.
  return data.data() + view.byteOffset + range.first;
}

}  // namespace

std::vector<float> readFloatAccessor(const tinygltf::Model& gltf, int accessor, int width,
                                     const std::string& where) {
  std::size_t count = 0, stride = 0;
  const unsigned char* bytes =
      accessorBytes(gltf, accessor, TINYGLTF_COMPONENT_TYPE_FLOAT, width, where, &count, &stride);
  // width floats per element, copied past any stride gap; then any NaN or infinity fails the read.
  std::vector<float> out(count * std::size_t(width));
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(&out[i * std::size_t(width)], bytes + i * stride, sizeof(float) * std::size_t(width));
  }
  for (float v : out) {
    if (!std::isfinite(v)) bad(where, "holds a number that is not finite");
  }
  return out;
}

std::vector<std::uint32_t> readIndexAccessor(const tinygltf::Model& gltf, int accessor,
                                             const std::string& where) {
  // The component type is checked first, so accessorBytes's type test passes with this one.
  if (accessor < 0 || std::size_t(accessor) >= gltf.accessors.size()) {
    bad(where, "no such accessor");
  }
  const int type = gltf.accessors[std::size_t(accessor)].componentType;
  if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
      type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT &&
      type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
    bad(where, "indices must be unsigned integers");
  }
  std::size_t count = 0, stride = 0;
  const unsigned char* bytes = accessorBytes(gltf, accessor, type, 1, where, &count, &stride);
  std::vector<std::uint32_t> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = bytes + i * stride;
    // Each index is widened to 32 bits; memcpy reads shorts and ints at any alignment.
    if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
      out[i] = p[0];
    } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      out[i] = v;
    } else {
      std::memcpy(&out[i], p, 4);
    }
  }
  return out;
}

}  // namespace vexcore::file
