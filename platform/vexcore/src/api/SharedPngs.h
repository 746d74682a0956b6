// The PNGs of a scene's previews: a picture that repeats (instances that look alike) is encoded
// once and its bytes held once.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/SceneModel.h"

namespace vexcore {

class SharedPngs {
 public:
  // The image as a PNG, sharing the bytes of an earlier image of the same size and pixels.
  model::EncodedImage encode(const model::Image& image);

 private:
  std::map<std::string, std::shared_ptr<const std::string>> byPixels_;  // digest -> PNG
};

}  // namespace vexcore
