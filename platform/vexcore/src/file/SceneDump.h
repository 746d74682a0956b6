// Everything a scene holds as JSON, field by field, for `vexdump` and for tests that compare a
// scene read back with the scene written. Pixels are summarised by size and a BLAKE2b digest.
#pragma once

#include <nlohmann/json.hpp>

#include "model/SceneModel.h"

namespace vexcore::file {

nlohmann::ordered_json dumpScene(const model::Scene& scene);

}  // namespace vexcore::file
