// The nearest point of a view's parts, through the transforms their glTF nodes carry, over the
// geometry a client draws: every face vertex and every point of each edge's drawn shape, cut to
// the view's clip rectangle as the writer cuts them.
#include "file/ViewDepth.h"

#include <algorithm>
#include <utility>

#include "file/EdgeShapes.h"
#include "file/NodeTransforms.h"
#include "file/ViewClip.h"

namespace vexcore::file {
namespace {

// The largest z of the points (3 floats each) placed by `t` (a row vector p goes to
// scale * (p * rotation) + translation), or `nearest` when it is larger.
std::optional<double> nearestOf(const std::vector<float>& points, const model::Transform& t,
                                std::optional<double> nearest) {
  for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
    const double z = t.scale * (points[i] * t.rotation[2] + points[i + 1] * t.rotation[5] +
                                points[i + 2] * t.rotation[8]) +
                     t.translation.z;
    nearest = nearest ? std::max(*nearest, z) : z;
  }
  return nearest;
}

}  // namespace

std::optional<double> nearestOnSheet(const model::Scene& scene,
                                     const std::vector<model::Index>& roots,
                                     const model::Transform& placement,
                                     const std::optional<model::ClipRectangle>& clip) {
  std::optional<double> nearest;
  std::vector<std::pair<model::Index, model::Transform>> pending;
  for (model::Index root : roots) pending.push_back({root, placement});
  while (!pending.empty()) {  // the structure check has made these trees
    auto [index, above] = pending.back();
    pending.pop_back();
    const model::Node& node = scene.nodes[std::size_t(index)];
    const model::Transform toSheet = composeTransforms(carriedTransform(node.transform), above);
    for (model::Index b : node.bodies) {
      const model::Body& body = scene.bodies[std::size_t(b)];
      const model::Transform place = composeTransforms(carriedTransform(body.transform), toSheet);
      std::optional<ClipPlanes> planes;
      if (clip) planes = clipPlanesFor(*clip, place);
      for (const model::Face& face : body.faces)
        nearest =
            nearestOf(planes ? clipFace(face, *planes).positions : face.positions, place, nearest);
      for (const model::Edge& edge : body.edges) {
        const EdgeShape shape = shapeOfEdge(edge);
        nearest = nearestOf(planes ? clipShape(shape, *planes).positions : shape.positions, place,
                            nearest);
      }
    }
    for (model::Index child : node.children) pending.push_back({child, toSheet});
  }
  return nearest;
}

}  // namespace vexcore::file
