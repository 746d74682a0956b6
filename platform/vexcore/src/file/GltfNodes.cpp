// Emitters of nodes, scenes and animations. Scene node i is glTF node i; after them come the
// helper nodes: one per placed body of a node that no configuration hides, and per drawing sheet
// one for the sheet, one per view and one placing each view's parts. The bodies of a view with a
// clip rectangle are drawn cut to it.
#include <cmath>
#include <optional>
#include <set>

#include "file/GltfWriter.h"
#include "file/NodeTransforms.h"
#include "file/ViewDepth.h"

namespace vexcore::file {
namespace {

std::string nodeName(int index) { return "nodes[" + std::to_string(index) + "]"; }

void checkIndex(model::Index index, std::size_t size, const std::string& where) {
  if (index < 0 || std::size_t(index) >= size) {
    throw WriteRefusal(where + " refers to " + std::to_string(index) + " of " +
                       std::to_string(size));
  }
}

void checkOptionalIndex(model::Index index, std::size_t size, const std::string& where) {
  if (index != model::kNone) checkIndex(index, size, where);
}

// Places the node being written by `transform` when glTF can say it (see decomposeTransform).
void placeNode(JsonTextWriter* w, const model::Transform& transform) {
  Trs trs;
  if (isIdentity(transform) || !decomposeTransform(transform, &trs)) return;
  if (trs.translation != std::array<double, 3>{0, 0, 0}) {
    w->key("translation");
    w->array(trs.translation.data(), trs.translation.size());
  }
  if (trs.rotation != std::array<double, 4>{0, 0, 0, 1}) {
    w->key("rotation");
    w->array(trs.rotation.data(), trs.rotation.size());
  }
  if (trs.scale != 1.0) {
    const double scale[3] = {trs.scale, trs.scale, trs.scale};
    w->key("scale");
    w->array(scale, 3);
  }
}

void addChildren(JsonTextWriter* w, const std::vector<int>& children) {
  if (children.empty()) return;
  w->key("children");
  w->array(children.data(), children.size());
}

// A helper node: its name (none when empty), its place, its children and its mesh (-1: none).
int addNode(WriteContext* ctx, const std::string& name, const model::Transform* transform,
            const std::vector<int>& children, int mesh) {
  std::string text;
  JsonTextWriter w(&text);
  w.beginObject();
  if (!name.empty()) {
    w.key("name");
    w.value(name);
  }
  if (transform) placeNode(&w, *transform);
  addChildren(&w, children);
  if (mesh >= 0) {
    w.key("mesh");
    w.value(mesh);
  }
  w.endObject();
  return addHelperNode(ctx, text);
}

// A view's clip rectangle and where a node of the view lies on the sheet.
struct Clipping {
  model::ClipRectangle rect;
  model::Transform toSheet;
};

// The mesh drawing `body` in the look of the scene node `owner` (-1: none): its nearest
// appearance colours the faces that have none. -1 when the body has nothing to draw.
int meshInLookOf(WriteContext* ctx, model::Index body, int owner) {
  const int from = owner >= 0 ? ctx->appearanceFrom[std::size_t(owner)] : -1;
  const model::Node* look = from >= 0 ? &ctx->scene.nodes[std::size_t(from)] : nullptr;
  return meshForBody(ctx, body, look ? &*look->appearance : nullptr,
                     look && look->appearanceOverride, look ? nodeName(from) + ".appearance" : "");
}

// A helper node drawing `body` under the scene node `owner` (-1: none) in the owner's look, or
// -1 when the body has nothing to draw. In a clipped view it draws the body cut to the view's
// rectangle, in the materials of its mesh in that look.
int addBodyNode(WriteContext* ctx, model::Index body, int owner, const Clipping* clipping) {
  int mesh = meshInLookOf(ctx, body, owner);
  const model::Body& b = ctx->scene.bodies[std::size_t(body)];
  if (mesh >= 0 && clipping) {
    const model::Transform toSheet =
        composeTransforms(carriedTransform(b.transform), clipping->toSheet);
    mesh = writeClippedMesh(ctx, body, clipPlanesFor(clipping->rect, toSheet), mesh);
  }
  if (mesh < 0) return -1;
  return addNode(ctx, b.name, b.transform ? &*b.transform : nullptr, {}, mesh);
}

std::vector<int> bodyNodes(WriteContext* ctx, const std::vector<model::Index>& bodies,
                           int owner, const Clipping* clipping) {
  std::vector<int> out;
  for (model::Index body : bodies) {
    const int node = addBodyNode(ctx, body, owner, clipping);
    if (node >= 0) out.push_back(node);
  }
  return out;
}

// Where a view's parts (in metres) go on the sheet: turned as the view, at the view's scale, at
// the view's place (its translation, in sheet units, taken to metres by the sheet's transform),
// the view's depth behind. None when the sheet's scale gives no metres.
std::optional<model::Transform> viewPlacement(const model::View& view,
                                              const model::Transform& sheet) {
  if (!(sheet.scale != 0.0) || !std::isfinite(sheet.scale)) return std::nullopt;
  model::Transform first = view.transform;
  first.scale = double(view.scale) / sheet.scale;
  return composeTransforms(first, sheet);
}

// For each scene node under a view with a clip rectangle: the rectangle and the node's place
// on the sheet, through the transforms its glTF nodes carry.
std::vector<std::optional<Clipping>> clippingOfNodes(const model::Scene& scene) {
  std::vector<std::optional<Clipping>> out(scene.nodes.size());
  if (!scene.drawing) return out;
  for (const model::Sheet& sheet : scene.drawing->sheets) {
    for (const model::View& view : sheet.views) {
      if (!view.clip) continue;
      const model::Transform placed = carriedTransform(viewPlacement(view, sheet.transform));
      std::vector<std::pair<model::Index, model::Transform>> pending;
      for (model::Index root : view.roots) pending.push_back({root, placed});
      while (!pending.empty()) {  // the structure check has made these trees
        auto [index, above] = pending.back();
        pending.pop_back();
        const model::Node& node = scene.nodes[std::size_t(index)];
        const model::Transform toSheet = composeTransforms(carriedTransform(node.transform), above);
        out[std::size_t(index)] = Clipping{*view.clip, toSheet};
        for (model::Index child : node.children) pending.push_back({child, toSheet});
      }
    }
  }
  return out;
}

// The scene nodes that a configuration hides, with everything below them.
std::vector<bool> hiddenNodes(const model::Scene& scene) {
  std::vector<bool> hidden(scene.nodes.size(), false);
  for (const model::Configuration& config : scene.configurations)
    for (const model::PartVisibility& v : config.visibility)
      if (!v.visible) hidden[std::size_t(v.node)] = true;
  // The structure check has made the nodes a forest: walk down from the hidden ones.
  std::vector<model::Index> pending;
  for (std::size_t i = 0; i < hidden.size(); ++i)
    if (hidden[i]) pending.push_back(model::Index(i));
  while (!pending.empty()) {
    const model::Node& node = scene.nodes[std::size_t(pending.back())];
    pending.pop_back();
    for (model::Index child : node.children) {
      if (hidden[std::size_t(child)]) continue;
      hidden[std::size_t(child)] = true;
      pending.push_back(child);
    }
  }
  return hidden;
}

}  // namespace

void checkSceneStructure(const model::Scene& scene) {
  const std::size_t nodeCount = scene.nodes.size(), bodyCount = scene.bodies.size();
  // The glTF parent of each scene node: its tree parent, or the drawing view it is a root of.
  std::vector<int> parent(nodeCount, -1);
  auto claim = [&](model::Index child, int owner, const std::string& where) {
    checkIndex(child, nodeCount, where);
    if (parent[std::size_t(child)] != -1) {
      throw WriteRefusal(where + ": " + nodeName(child) + " has more than one parent");
    }
    parent[std::size_t(child)] = owner;
  };
  for (std::size_t i = 0; i < nodeCount; ++i) {
    const model::Node& node = scene.nodes[i];
    const std::string where = nodeName(int(i));
    checkOptionalIndex(node.parent, nodeCount, where + ".parent");
    checkOptionalIndex(node.configuration, scene.configurations.size(),
                       where + ".configuration");
    for (model::Index body : node.bodies) checkIndex(body, bodyCount, where + ".bodies");
    for (model::Index child : node.children) {
      claim(child, int(i), where + ".children");
      if (scene.nodes[std::size_t(child)].parent != model::Index(i)) {
        throw WriteRefusal(where + ".children: " + nodeName(child) +
                           " names another parent");
      }
    }
  }
  if (scene.drawing) {
    const auto& sheets = scene.drawing->sheets;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
      const std::string where = "drawing.sheets[" + std::to_string(s) + "]";
      for (model::Index body : sheets[s].bodies) checkIndex(body, bodyCount, where + ".bodies");
      for (std::size_t v = 0; v < sheets[s].views.size(); ++v) {
        const model::View& view = sheets[s].views[v];
        const std::string viewWhere = where + ".views[" + std::to_string(v) + "]";
        for (model::Index body : view.bodies) checkIndex(body, bodyCount, viewWhere + ".bodies");
        for (model::Index root : view.roots) claim(root, -2, viewWhere + ".roots");
      }
    }
  }
  for (std::size_t i = 0; i < nodeCount; ++i) {
    const model::Node& node = scene.nodes[i];
    if (node.parent != model::kNone && parent[i] != node.parent) {
      throw WriteRefusal(nodeName(int(i)) + " is missing from its parent's children");
    }
    if (node.sheet != model::kNone || node.view != model::kNone) {
      const bool known = scene.drawing && node.sheet >= 0 &&
                         std::size_t(node.sheet) < scene.drawing->sheets.size() &&
                         node.view >= 0 &&
                         std::size_t(node.view) <
                             scene.drawing->sheets[std::size_t(node.sheet)].views.size();
      if (!known) throw WriteRefusal(nodeName(int(i)) + " names a drawing view that is missing");
    }
    // With one parent each, a walk up that takes more steps than there are nodes is a cycle.
    int up = int(i);
    for (std::size_t steps = 0; up >= 0; ++steps) {
      if (steps > nodeCount) throw WriteRefusal(nodeName(int(i)) + " is its own ancestor");
      up = parent[std::size_t(up)];
    }
  }
  for (std::size_t c = 0; c < scene.configurations.size(); ++c) {
    const model::Configuration& config = scene.configurations[c];
    const std::string where = "configurations[" + std::to_string(c) + "]";
    for (model::Index root : config.roots) {
      checkIndex(root, nodeCount, where + ".roots");
      if (parent[std::size_t(root)] != -1) {
        throw WriteRefusal(where + ".roots: " + nodeName(root) + " is not a root");
      }
    }
    for (const auto& animation : config.animations) {
      for (const auto& frame : animation.frames) {
        checkIndex(frame.node, nodeCount, where + ".animations.frames.node");
      }
    }
    for (const auto& v : config.visibility) {
      checkIndex(v.node, nodeCount, where + ".visibility.node");
    }
  }
}

int addHelperNode(WriteContext* ctx, std::string_view node) {
  ctx->helperNodes.pushText(node);
  return static_cast<int>(ctx->scene.nodes.size() + ctx->helperNodes.size()) - 1;
}

void writeNodes(WriteContext* ctx) {
  const model::Scene& scene = ctx->scene;
  const std::size_t count = scene.nodes.size();
  // Each node's nearest node, itself or above, with an appearance (-1: none). The structure is
  // checked, so parents lead to roots; each walk stops at a node already settled.
  ctx->appearanceFrom.assign(count, -2);
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::size_t> path;
    int at = int(i);
    while (at >= 0 && ctx->appearanceFrom[std::size_t(at)] == -2) {
      const model::Node& n = scene.nodes[std::size_t(at)];
      if (n.appearance) {
        ctx->appearanceFrom[std::size_t(at)] = at;
        break;
      }
      path.push_back(std::size_t(at));
      at = n.parent;
    }
    const int found = at >= 0 ? ctx->appearanceFrom[std::size_t(at)] : -1;
    for (std::size_t p : path) ctx->appearanceFrom[p] = found;
  }
  const std::vector<std::optional<Clipping>> clipping = clippingOfNodes(scene);
  const std::vector<bool> hidden = hiddenNodes(scene);
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    const model::Node& node = scene.nodes[i];
    std::vector<int> children(node.children.begin(), node.children.end());
    if (hidden[i]) {
      // Clients that read core glTF alone know no visibility, so a hidden part draws nothing
      // there; our reader still finds its meshes, in its look, through the extension.
      for (model::Index body : node.bodies) meshInLookOf(ctx, body, int(i));
    } else {
      const Clipping* clip = clipping[i] ? &*clipping[i] : nullptr;
      for (int helper : bodyNodes(ctx, node.bodies, int(i), clip)) children.push_back(helper);
    }
    text.clear();
    JsonTextWriter w(&text);
    w.beginObject();
    if (!node.name.empty()) {
      w.key("name");
      w.value(node.name);
    }
    if (node.transform) placeNode(&w, *node.transform);
    addChildren(&w, children);
    w.key("extensions");
    w.beginObject();
    w.key(kExtension);
    writeNodeExtension(&w, *ctx, int(i));
    w.endObject();
    w.endObject();
    ctx->sceneNodes.pushText(text);
  }
}

void writeScenes(WriteContext* ctx) {
  const model::Scene& scene = ctx->scene;
  ctx->sceneOf.clear();
  for (const model::Configuration& config : scene.configurations) {
    Json json = Json::object();
    if (!config.name.empty()) json["name"] = config.name;
    std::vector<int> roots;
    std::set<int> seen;
    for (model::Index root : config.roots) {
      if (seen.insert(root).second) roots.push_back(root);
    }
    if (!roots.empty()) json["nodes"] = roots;
    ctx->sceneOf.push_back(static_cast<int>(ctx->scenes.size()));
    ctx->scenes.push_back(std::move(json));
  }
  if (!scene.drawing) return;
  for (const model::Sheet& sheet : scene.drawing->sheets) {
    // The sheet filler hands 2D content over in metres: neither the sheet's transform nor a
    // view's 3D placement moves it.
    std::vector<int> sheetChildren;
    for (const model::View& view : sheet.views) {
      std::vector<int> children;
      if (!view.roots.empty()) {
        std::optional<model::Transform> placement = viewPlacement(view, sheet.transform);
        if (placement) {
          // Moved along the view's direction only, so that x and y on the sheet stay.
          Trs trs;
          const std::optional<double> nearest =
              decomposeTransform(*placement, &trs)
                  ? nearestOnSheet(scene, view.roots, *placement, view.clip)
                  : std::nullopt;
          if (nearest) placement->translation.z -= *nearest + kPartsBehindSheet;
        }
        children.push_back(addNode(ctx, view.name + " 3D", placement ? &*placement : nullptr,
                                   std::vector<int>(view.roots.begin(), view.roots.end()), -1));
      }
      // 2D content lies on the sheet as it is.
      const std::optional<Clipping> clip =
          view.clip ? std::optional<Clipping>(Clipping{*view.clip, model::Transform{}})
                    : std::nullopt;
      for (int helper : bodyNodes(ctx, view.bodies, -1, clip ? &*clip : nullptr))
        children.push_back(helper);
      sheetChildren.push_back(addNode(ctx, view.name, nullptr, children, -1));
    }
    for (int helper : bodyNodes(ctx, sheet.bodies, -1, nullptr)) sheetChildren.push_back(helper);
    const int sheetIndex = addNode(ctx, sheet.name, nullptr, sheetChildren, -1);
    Json json = Json::object();
    if (!sheet.name.empty()) json["name"] = sheet.name;
    json["nodes"] = {sheetIndex};
    ctx->scenes.push_back(std::move(json));
  }
}

void writeAnimations(WriteContext* ctx) {
  const model::Scene& scene = ctx->scene;
  ctx->animationOf.assign(scene.configurations.size(), {});
  const float times[2] = {0.0f, 1.0f};
  for (std::size_t c = 0; c < scene.configurations.size(); ++c) {
    const auto& animations = scene.configurations[c].animations;
    for (std::size_t a = 0; a < animations.size(); ++a) {
      const model::Animation& animation = animations[a];
      JsonArrayText channels, samplers;
      std::string item;
      std::set<model::Index> animated;
      for (std::size_t i = 0; i < animation.frames.size(); ++i) {
        const model::AnimationFrame& frame = animation.frames[i];
        if (!animated.insert(frame.node).second) continue;  // glTF moves a node once per clip
        const model::Node& node = scene.nodes[std::size_t(frame.node)];
        const model::Transform placed = node.transform.value_or(model::Transform{});
        Trs from, to;
        if (!decomposeTransform(placed, &from) ||
            !decomposeTransform(composeTransforms(placed, frame.transform), &to)) {
          continue;
        }
        const int input = ctx->buffer.addFloats(times, 2, 1, true, kTargetNone);
        auto channel = [&](const char* path, std::vector<float> values, int width) {
          // A finite double beyond the float range would be written as an infinity.
          for (float v : values)
            if (!std::isfinite(v))
              throw WriteRefusal("configurations[" + std::to_string(c) + "].animations[" +
                                 std::to_string(a) + "].frames[" + std::to_string(i) + "]." + path +
                                 " does not fit a float");
          const int output = ctx->buffer.addFloats(values.data(), 2, width, false, kTargetNone);
          // Written by hand: three of each per instance, numbers and fixed names only.
          item.assign("{\"sampler\":");
          appendInteger(&item, static_cast<long long>(samplers.size()));
          item += ",\"target\":{\"node\":";
          appendInteger(&item, frame.node);
          item += ",\"path\":\"";
          item += path;
          item += "\"}}";
          channels.pushText(item);
          item.assign("{\"input\":");
          appendInteger(&item, input);
          item += ",\"output\":";
          appendInteger(&item, output);
          item += '}';
          samplers.pushText(item);
        };
        auto f = [](double v) { return static_cast<float>(v); };
        channel("translation",
                {f(from.translation[0]), f(from.translation[1]), f(from.translation[2]),
                 f(to.translation[0]), f(to.translation[1]), f(to.translation[2])},
                3);
        channel("rotation",
                {f(from.rotation[0]), f(from.rotation[1]), f(from.rotation[2]),
                 f(from.rotation[3]), f(to.rotation[0]), f(to.rotation[1]), f(to.rotation[2]),
                 f(to.rotation[3])},
                4);
        channel("scale",
                {f(from.scale), f(from.scale), f(from.scale), f(to.scale), f(to.scale),
                 f(to.scale)},
                3);
      }
      if (channels.empty()) {
        ctx->animationOf[c].push_back(-1);
        continue;
      }
      ctx->animationOf[c].push_back(static_cast<int>(ctx->animations.size()));
      JsonObjectText json;
      json.add("name", "explode");
      json.addText("channels", channels.take());
      json.addText("samplers", samplers.take());
      ctx->animations.pushText(json.take());
    }
  }
}

}  // namespace vexcore::file
