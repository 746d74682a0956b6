// Where a drawing view's parts lie along the view's direction in core glTF. Our viewer looks at
// a sheet orthographically, so the depth the view gives its parts only orders them; a client
// with a depth buffer and perspective needs them right behind the sheet's lines instead.
#pragma once

#include <optional>
#include <vector>

#include "file/LineDashes.h"
#include "model/SceneModel.h"

namespace vexcore::file {

// How far behind the sheet a view's parts lie at their nearest point (metres, towards -z):
// behind its hidden edges too, so that every line of the sheet stays in front of them.
inline constexpr double kPartsBehindSheet = 2 * kHiddenDepth;

// The nearest point on the sheet (the largest z) of what the scene nodes `roots` and the nodes
// below them draw when `placement` places the roots, only what lies inside `clip` when there is
// one; none when they draw nothing.
std::optional<double> nearestOnSheet(const model::Scene& scene,
                                     const std::vector<model::Index>& roots,
                                     const model::Transform& placement,
                                     const std::optional<model::ClipRectangle>& clip);

}  // namespace vexcore::file
