// Scene arrays of one surface's triangles: shared vertices, or unrolled triangles with their
// texture coordinates.
#include "FaceArrays.h"

#include <cstddef>

namespace {

// Normals are required as well as vertices and facets, since both fill methods copy them per
// vertex.
bool usable(const ProSurfaceTessellationData& e) {
  return e.n_vertices > 0 && e.n_facets > 0 && e.vertices && e.normals && e.facets;
}

}  // namespace

// Coordinates are cleared first, so shared-vertex arrays never carry texture coordinates left from
// an earlier element. Vertices are multiplied by factor in double before narrowing; normals are
// not scaled.
bool FaceArrays::fill(const ProSurfaceTessellationData& e, double factor) {
  coordinates.clear();
  if (!usable(e)) return false;
  size_t n = static_cast<size_t>(e.n_vertices), m = static_cast<size_t>(e.n_facets);
  vertices.resize(3 * n);
  normals.resize(3 * n);
  list.resize(4 * m);
  for (size_t v = 0; v < n; ++v) {
    for (int k = 0; k < 3; ++k) {
      vertices[3 * v + k] = static_cast<float>(e.vertices[v][k] * factor);
      normals[3 * v + k] = static_cast<float>(e.normals[v][k]);
    }
  }
  // Each triangle becomes the count 3 and its corners reversed, so host facet (0, 1, 2) gives 3,
  // 2, 1, 0.
  for (size_t f = 0; f < m; ++f) {
    list[4 * f] = 3;
    list[4 * f + 1] = e.facets[f][2];
    list[4 * f + 2] = e.facets[f][1];
    list[4 * f + 3] = e.facets[f][0];
  }
  return true;
}

bool FaceArrays::fillUnrolled(const ProSurfaceTessellationData& e, double factor,
                              const float (*uv)[2]) {
  // All four arrays are cleared, so an unusable element returns false with nothing in them.
  vertices.clear();
  normals.clear();
  list.clear();
  coordinates.clear();
  if (!usable(e)) return false;
  size_t m = static_cast<size_t>(e.n_facets);
  // Each triangle takes 9 floats of vertices and of normals (3 corners × 3), 4 list ints and 6
  // texture floats.
  vertices.reserve(9 * m);
  normals.reserve(9 * m);
  list.reserve(4 * m);
  if (uv) coordinates.reserve(6 * m);
  for (size_t k = 0; k < m; ++k) {
    for (int j = 0; j < 3; ++j) {
      int corner = e.facets[k][j];
      // Each corner indexes the host's vertex and uv arrays, so one outside 0..n_vertices−1 stops
      // the fill with false.
      if (corner < 0 || corner >= e.n_vertices) return false;
      for (int c = 0; c < 3; ++c) {
        vertices.push_back(static_cast<float>(e.vertices[corner][c] * factor));
        normals.push_back(static_cast<float>(e.normals[corner][c]));
      }
      if (uv) coordinates.insert(coordinates.end(), uv[corner], uv[corner] + 2);
    }
    // Triangle k owns vertices 3k to 3k+2, listed reversed. For k = 2 the list gets 3, 8, 7, 6.
    int first = static_cast<int>(3 * k);
    list.insert(list.end(), {3, first + 2, first + 1, first});
  }
  return true;
}
