// ProEPartSceneCreator: the scene side of the part translation: faces of a whole-part
// tessellation grouped by appearance, the host's texture coordinates of a surface, the curve
// body, and the hand-over of a translated part to its scene part.
#pragma once

#include <ProTessellation.h>

#include <utility>
#include <vector>

#include "ProEArray.h"

class ProEPart;
class VXBody;
class VXConfiguration;
class VXPart;

// The input of populateFaces: the part's tessellation (vertices in metres), the part, and the
// index of its face body.
struct ProEPartTessellation {
  ProEArray<ProSurfaceTessellationData> tessellation;
  ProEPart* part;
  int bodyIndex;
};

class ProEPartSceneCreator {
 public:
  // Gives the scene part the part's appearance, hole records and bodies, and adds the face
  // body's mass properties to the total. False when the scene part did not take a body.
  static bool populatePart(ProEPart* part, VXConfiguration* configuration, VXPart* scenePart);

  // One scene face per colour index: surfaces with equal own appearances share a face, all
  // surfaces without one share the face of index -1. `same` false keeps the part's
  // appearance and textures off the faces. False when the scene did not make a face or take
  // its triangles.
  static bool populateFaces(const ProEPartTessellation& tessellation, VXBody* body,
                            const std::pair<double, double>& params, bool same);

  // The host's texture coordinates of one surface at the same parameters, one (u, v) pair per
  // vertex of the element. Left empty when the host gives none, or not one per vertex.
  static void tessellateSurface(ProEPart* part, const ProSurfaceTessellationData& element,
                                const std::pair<double, double>& params, std::vector<float>& uv);

  // One scene edge per visible curve of the part, in metres. Always true.
  static bool populateCurves(ProEPart* part, VXBody* curveBody);
};
