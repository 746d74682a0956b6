// Reading image files for the scene (textures, previews, stamps) and turning them into the
// scene's images.
#pragma once

#include "model/SceneModel.h"
#include "vexcore/ImageData.h"
#include "vexcore/Outcome.h"

namespace vexcore {

// Reads `path` (Windows form or POSIX) into `data`; failures are logged under `call`.
OUTCOME readImageFile(const char* path, ImageData* data, bool flipVertical, const char* call);

model::Image toModelImage(const ImageData& data);

}  // namespace vexcore
