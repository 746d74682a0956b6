// A generated scene of a given number of triangles, as a host tessellation would deliver it: a
// tiled wavy surface cut into faces of 20,000 triangles, over bodies of 50 faces. Shared by the
// benchmarks that write viewer files.
#pragma once

#include "model/SceneModel.h"

namespace vexbench {

vexcore::model::Scene tiledScene(long triangles);

}  // namespace vexbench
