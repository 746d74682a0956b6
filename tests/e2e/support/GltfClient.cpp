// Walks the glTF node tree of each scene with world matrices (column vectors, glTF's order) and
// reads positions and indices through their accessors as any client does.
#include "GltfClient.h"

#include <algorithm>
#include <cstring>

#include "file/TinyGltf.h"
#include "vex_gltf_strict.h"

namespace e2e {
namespace {

using Matrix = std::array<double, 16>;
// Matrices are stored column by column (element (r, c) sits at c*4 + r), as glTF stores them.
constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Returns a·b in that column-major storage. With column vectors, b's transform is applied first
// and a's after it.
Matrix multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 4; ++k) m[size_t(c * 4 + r)] += a[size_t(k * 4 + r)] * b[size_t(c * 4 + k)];
  return m;
}

Matrix localOf(const tinygltf::Node& n) {
  // A full 16-value matrix takes precedence over translation, rotation and scale.
  if (n.matrix.size() == 16) {
    Matrix m{};
    std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
    return m;
  }
  Matrix t = kIdentity, r = kIdentity, s = kIdentity;
  // The translation goes into the fourth column, at elements 12 to 14.
  if (n.translation.size() == 3) t[12] = n.translation[0], t[13] = n.translation[1], t[14] = n.translation[2];
  if (n.rotation.size() == 4) {
    // Converts the quaternion (x, y, z, w) to a rotation matrix, written here column by column.
    // The formula holds for a unit quaternion.
    const double x = n.rotation[0], y = n.rotation[1], z = n.rotation[2], w = n.rotation[3];
    r = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),     0,
         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),     0,
         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y), 0,
         0,                       0,                       0,                       1};
  }
  if (n.scale.size() == 3) s[0] = n.scale[0], s[5] = n.scale[1], s[10] = n.scale[2];
  // T·R·S: points are scaled first, then rotated, then translated. Any part the node omits stays
  // the identity.
  return multiply(multiply(t, r), s);
}

// The bytes of element `i` of an accessor.
const unsigned char* elementOf(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t i) {
  const tinygltf::BufferView& view = m.bufferViews[size_t(a.bufferView)];
  // `ByteStride` yields the view's stride, or the packed size of one element when the view sets
  // none. Element i therefore starts at the view offset plus the accessor offset plus i times the
  // stride.
  const size_t stride = size_t(a.ByteStride(view));
  return m.buffers[size_t(view.buffer)].data.data() + view.byteOffset + a.byteOffset + i * stride;
}

std::vector<Point3> positionsOf(const tinygltf::Model& m, int accessor, const Matrix& world) {
  const tinygltf::Accessor& a = m.accessors[size_t(accessor)];
  std::vector<Point3> out;
  for (size_t i = 0; i < a.count; ++i) {
    float v[3];
    // Each element is read as three floats. `memcpy` avoids reading a float through a pointer that
    // may be misaligned.
    std::memcpy(v, elementOf(m, a, i), sizeof v);
    Point3 p;
    // Applies the world matrix to (v, 1): the fourth column adds the translation, and columns 0 to
    // 2 weight v's components.
    for (int k = 0; k < 3; ++k)
      p[size_t(k)] = world[size_t(12 + k)] + world[size_t(k)] * v[0] +
                     world[size_t(4 + k)] * v[1] + world[size_t(8 + k)] * v[2];
    out.push_back(p);
  }
  return out;
}

std::vector<size_t> indicesOf(const tinygltf::Model& m, int accessor) {
  const tinygltf::Accessor& a = m.accessors[size_t(accessor)];
  std::vector<size_t> out;
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* e = elementOf(m, a, i);
    // Indices are widened to size_t by component type. Any type other than 32-bit or 16-bit is
    // read as a single byte.
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
      uint32_t v;
      std::memcpy(&v, e, 4);
      out.push_back(v);
    } else if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      uint16_t v;
      std::memcpy(&v, e, 2);
      out.push_back(v);
    } else {
      out.push_back(*e);
    }
  }
  return out;
}

// Depth-first walk. `path` is taken by value, so each child gets its own copy of its ancestors'
// names plus its own name. Each node's world matrix is its parent's matrix times its local matrix.
void walk(const tinygltf::Model& m, int index, const Matrix& parent, std::vector<std::string> path,
          ClientScene* scene) {
  const tinygltf::Node& node = m.nodes[size_t(index)];
  const Matrix world = multiply(parent, localOf(node));
  path.push_back(node.name);
  if (node.mesh >= 0) {
    for (const tinygltf::Primitive& p : m.meshes[size_t(node.mesh)].primitives) {
      ClientPrimitive drawn;
      drawn.path = path;
      drawn.mode = p.mode;
      // `at` throws when the primitive has no POSITION attribute.
      std::vector<Point3> points = positionsOf(m, p.attributes.at("POSITION"), world);
      if (p.indices >= 0) {
        // Indexed primitives are expanded into the points they draw, in index order. `points.at`
        // throws on an index past the positions.
        for (size_t i : indicesOf(m, p.indices)) drawn.points.push_back(points.at(i));
      } else {
        drawn.points = std::move(points);
      }
      drawn.material = p.material;
      drawn.color = baseColourOf(m, p.material);
      scene->primitives.push_back(std::move(drawn));
    }
  }
  // Each child receives this node's world matrix as its parent.
  for (int child : node.children) walk(m, child, world, path, scene);
}

}  // namespace

bool readAsClient(const std::string& bytes, std::vector<ClientScene>* scenes, std::string* error) {
  tinygltf::Model model;
  std::string warn;
  // When tinygltf refuses the bytes, this returns false with `error` set, and `scenes` is left as
  // it was.
  if (!vextest::loadStrictly(bytes, &model, error, &warn)) return false;
  scenes->clear();
  for (const tinygltf::Scene& s : model.scenes) {
    ClientScene scene;
    scene.name = s.name;
    // Every root node starts from the identity matrix with an empty path, giving one ClientScene
    // per glTF scene.
    for (int root : s.nodes) walk(model, root, kIdentity, {}, &scene);
    scenes->push_back(std::move(scene));
  }
  return true;
}

Colour baseColourOf(const tinygltf::Model& model, int material) {
  // Starts as opaque white, which is what a primitive with no material (-1) gets.
  Colour out{1, 1, 1, 1};
  if (material < 0) return out;
  const auto& factor = model.materials.at(size_t(material)).pbrMetallicRoughness.baseColorFactor;
  // Copies at most four components of the factor. Any components the factor lacks stay at 1.
  for (size_t k = 0; k < 4 && k < factor.size(); ++k) out[k] = factor[k];
  return out;
}

// LINES pairs points 0-1, 2-3 and so on, dropping an odd last point. A strip joins consecutive
// points, and a loop also joins the last point back to the first. Three points give one segment as
// lines, two as a strip and three as a loop. Any other mode gives none.
std::vector<std::array<Point3, 2>> segmentsOf(const ClientPrimitive& p) {
  std::vector<std::array<Point3, 2>> out;
  const size_t n = p.points.size();
  if (p.mode == TINYGLTF_MODE_LINE) {
    for (size_t i = 0; i + 1 < n; i += 2) out.push_back({p.points[i], p.points[i + 1]});
  } else if (p.mode == TINYGLTF_MODE_LINE_STRIP || p.mode == TINYGLTF_MODE_LINE_LOOP) {
    for (size_t i = 0; i + 1 < n; ++i) out.push_back({p.points[i], p.points[i + 1]});
    if (p.mode == TINYGLTF_MODE_LINE_LOOP && n > 1) out.push_back({p.points[n - 1], p.points[0]});
  }
  return out;
}

bool isUnder(const ClientPrimitive& primitive, const std::string& name) {
  // The path ends with the mesh node's own name, so that node matches as well as its ancestors.
  return std::find(primitive.path.begin(), primitive.path.end(), name) != primitive.path.end();
}

}  // namespace e2e
