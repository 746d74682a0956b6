// A surface's triangles as a scene face takes them: vertices and normals as floats, four ints
// per triangle (the count 3 and the corners in the reverse of the host's order), either on the
// host's shared vertices or unrolled, three vertices of its own per triangle.
#pragma once

#include <ProTessellation.h>

#include <vector>

struct FaceArrays {
  std::vector<float> vertices;
  std::vector<float> normals;
  std::vector<int> list;
  std::vector<float> coordinates;  // unrolled with texture coordinates: two per vertex

  int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int listLength() const { return static_cast<int>(list.size()); }

  // The host's vertices (times `factor`, in double precision, then as floats) and triangles.
  // False for an element without vertices, triangles or arrays.
  bool fill(const ProSurfaceTessellationData& element, double factor);
  // Triangle k's corners in the host's order, each with its vertex (times `factor`), its normal
  // and, when `uv` is given (one pair per host vertex), its texture coordinates; the list gets
  // 3, 3k+2, 3k+1, 3k. False as fill, and for a corner past the host's vertices.
  bool fillUnrolled(const ProSurfaceTessellationData& element, double factor, const float (*uv)[2]);
};
