// VXFace: a triangle mesh of a body with its appearance and texture mapping. Facets and texture
// coordinates are appended call by call (one face gathers many host surfaces).
#pragma once

#include "vexcore/FloatAppearance.h"
#include "vexcore/Outcome.h"
#include "vexcore/Transform3d.h"

class VXScene;

namespace vexcore {
struct SceneState;
}

class VXFace {
 public:
  // Appends `vertexCount` vertices (3 floats each in `vertices` and `normals`) and the facets of
  // `list` (`listLength` ints): per facet its corner count n (3 or more; more is split into a
  // fan) and then n vertex indices, local to this call (0 is the first vertex passed here).
  // `options` must be 0. Bad input (null arrays, negative counts, an index out of range, a
  // non-finite number, a truncated facet) gives VX_BAD_ARGUMENT and appends nothing.
  OUTCOME setFacets(int vertexCount, const float* vertices, const float* normals, int listLength,
                    const int* list, int options);
  // Names the face's texture and appends texture coordinates (2 floats per vertex) for the last
  // `vertexCount` vertices given to setFacets; earlier vertices without coordinates get (0, 0).
  // The transform maps them in the texture's unit square; the last one given is kept. A face has
  // one texture: another name gives VX_FAILURE and changes nothing.
  OUTCOME setTextureParams(const char* textureName, double scale, int vertexCount,
                           const float* uv, const Transform3d& transform);
  // Replaces the appearance.
  OUTCOME setAppearance(const FloatAppearance& appearance);

  VXScene* getScene() const { return scene_; }

  VXFace(const VXFace&) = delete;
  VXFace& operator=(const VXFace&) = delete;

 private:
  friend struct vexcore::SceneState;
  VXFace(VXScene* scene, int body, int face) : scene_(scene), body_(body), face_(face) {}
  VXScene* scene_;
  int body_;
  int face_;
};
