// The tessellation requests the host received, for tests that check the chord height and angle
// a caller asked for. Host-internal; holds no geometry kernel types.
#pragma once

#include <vector>

namespace vexhost {

struct TessellationRequest {
  void* model = nullptr;
  int surfaceId = -1;  // -1: the whole part
  double chord = 0, angle = 0;
  bool quilts = false;
};

std::vector<TessellationRequest> tessellationRequests();
void clearTessellationRequests();
void recordTessellationRequest(const TessellationRequest& request);

}  // namespace vexhost
