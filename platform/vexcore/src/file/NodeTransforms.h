// The scene's transforms (row vectors: scale * (p * rotation) + translation) in glTF's form:
// translation, rotation quaternion and scale, when the rotation part is a rotation or a mirror.
#pragma once

#include <array>
#include <optional>

#include "model/SceneModel.h"

namespace vexcore::file {

struct Trs {
  std::array<double, 3> translation{0, 0, 0};
  std::array<double, 4> rotation{0, 0, 0, 1};  // x, y, z, w
  double scale = 1.0;                           // uniform; negative for a mirror
};

// False when the rotation part is not a rotation or mirror times one factor (a shear or a
// non-uniform scale): glTF nodes cannot carry it, and the node then has no glTF transform.
bool decomposeTransform(const model::Transform& t, Trs* trs);

bool isIdentity(const model::Transform& t);

// The transform a glTF node carries for `transform`: the identity when there is none or glTF
// cannot say it (see decomposeTransform).
model::Transform carriedTransform(const std::optional<model::Transform>& transform);

// `first` then `second`.
model::Transform composeTransforms(const model::Transform& first, const model::Transform& second);

}  // namespace vexcore::file
