// The generated scene of the viewer-file benchmarks.
#include "tiled_scene.h"

#include <cmath>
#include <string>

namespace vexbench {
namespace {

namespace model = vexcore::model;

// Each full face holds 20,000 triangles, so a scene of 10^6 triangles makes 50 faces in one body
// and 10^7 makes 500 faces over 10 bodies.
constexpr int kTrianglesPerFace = 20000;
constexpr int kFacesPerBody = 50;

// A strip of quads (two triangles each) on a wavy surface, starting at row `row`.
model::Face stripFace(int triangles, int row) {
  model::Face face;
  const int columns = 100;
  // Two triangles per quad, rounded up to whole rows: 20,000 triangles give 100 rows of 100 quads,
  // on a grid of 101 x 101 vertices.
  const int rows = (triangles / 2 + columns - 1) / columns;
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c <= columns; ++c) {
      const float x = c * 0.001f, y = (row + r) * 0.001f, z = 0.002f * std::sin(x * 50 + y * 30);
      face.positions.insert(face.positions.end(), {x, y, z});
      // The normal is (-dz/dx, -dz/dy, 1) of the surface z = 0.002 sin(50x + 30y), scaled to unit
      // length.
      const float nx = -0.1f * std::cos(x * 50 + y * 30), ny = -0.06f * std::cos(x * 50 + y * 30);
      const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
      face.normals.insert(face.normals.end(), {nx / length, ny / length, 1.0f / length});
    }
  }
  int made = 0;
  for (int r = 0; r < rows && made < triangles; ++r) {
    for (int c = 0; c < columns && made < triangles; ++c) {
      const std::uint32_t a = std::uint32_t(r * (columns + 1) + c), b = a + 1,
                          d = a + std::uint32_t(columns + 1), e = d + 1;
      face.indices.insert(face.indices.end(), {a, b, e});
      // An odd count leaves the last quad with only its first triangle.
      if (++made < triangles) face.indices.insert(face.indices.end(), {a, e, d});
      ++made;
    }
  }
  return face;
}

}  // namespace

model::Scene tiledScene(long triangles) {
  model::Scene scene;
  scene.header = {"ProEngineer - bench", "Vexpub Version : 8.0", "BuildCode: 10.3.0.102"};
  model::Configuration config;
  config.name = "Default";
  long left = triangles;
  int row = 0;
  while (left > 0) {
    model::Body body;
    for (int f = 0; f < kFacesPerBody && left > 0; ++f) {
      const int count = int(std::min<long>(left, kTrianglesPerFace));
      body.faces.push_back(stripFace(count, row));
      // A full face takes 100 rows plus one, so the next strip starts above this one's top row of
      // vertices.
      row += count / 200 + 1;
      left -= count;
    }
    model::Node part;
    part.name = "PART_" + std::to_string(scene.nodes.size());
    part.configuration = 0;
    // Node and body are pushed together, so the node's index and its body's index are the same.
    part.bodies = {model::Index(scene.bodies.size())};
    config.roots.push_back(model::Index(scene.nodes.size()));
    scene.nodes.push_back(part);
    scene.bodies.push_back(std::move(body));
  }
  scene.configurations.push_back(config);
  return scene;
}

}  // namespace vexbench
