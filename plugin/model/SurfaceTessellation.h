// One surface's tessellation read from the host with its texture coordinates: the texture record
// built from the surface's appearance, and the host's arrays owned until the reader is done.
#pragma once

#include <ProArray.h>
#include <ProTessellation.h>
#include <prodb.h>

#include <utility>

#include "CleanupStep.h"
#include "ProESurfaceProps.h"

class ProEComponent;

// A toolkit array the host handed out, freed with ProArrayFree when it goes.
template <class T>
class HostArray {
 public:
  HostArray() = default;
  ~HostArray() {
    if (!array_) return;
    ProArray plain = array_;
    runCleanupStep("ProArrayFree", [&plain] { ProArrayFree(&plain); });
  }
  HostArray(const HostArray&) = delete;
  HostArray& operator=(const HostArray&) = delete;

  T** out() { return &array_; }
  T* get() const { return array_; }

 private:
  T* array_ = nullptr;
};

// The host's arrays of one surface, in model units; `coordinates` is null when the host gave none.
struct HostSurfaceMesh {
  int vertexCount = 0;
  int facetCount = 0;
  HostArray<Pro3dPnt> vertices;
  HostArray<ProVector> normals;
  HostArray<float[2]> coordinates;
  HostArray<int[3]> facets;

  // True when the host gave exactly one (u, v) pair per vertex.
  bool hasCoordinatesPerVertex() const;
  // The arrays as one element of a part tessellation (still owned here).
  ProSurfaceTessellationData asElement(ProSurface surface) const;
};

// prodb_surface_tessellation of the surface `id` of the model (a part, or an assembly for its
// in-place surfaces) at {chord height, angle control}, with the texture record of `props` (its
// placement kind, and its twelve placement values unless the kind is 4). Returns the host's
// status; the arrays are filled only on 0.
int readSurfaceTessellation(ProEComponent* model, int id, const std::pair<double, double>& params,
                            const ProESurfaceProps& props, HostSurfaceMesh* mesh);
