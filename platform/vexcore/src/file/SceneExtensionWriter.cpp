// Emitter of the VEXTRA_scene extension: what glTF has no place for (export parameters, header
// texts, bills of materials, mass properties, holes, visibility, stamps, drawing sheets and
// views, the exact data of edges, transforms and appearances), pointing at the glTF objects.
#include <cmath>

#include "file/GltfWriter.h"

namespace vexcore::file {
namespace {

// Builds the place name used in refusals. For example, at("configurations", 2) gives
// "configurations[2]", and nesting calls gives names such as "configurations[2].boms[0]".
std::string at(const std::string& list, std::size_t index) {
  return list + "[" + std::to_string(index) + "]";
}

// Both ends and the diameter are checked for finiteness, so a bad value throws WriteRefusal with a
// place such as "drawing.sheets[0].views[1].holes[3].diameter".
Json holeToJson(const model::HoleRecord& hole, const std::string& where) {
  return {{"end1", vecToJson(hole.end1, where + ".end1")},
          {"end2", vecToJson(hole.end2, where + ".end2")},
          {"diameter", finite(hole.diameter, where + ".diameter")}};
}

Json holesToJson(const std::vector<model::HoleRecord>& holes, const std::string& where) {
  Json out = Json::array();
  for (std::size_t i = 0; i < holes.size(); ++i) out.push_back(holeToJson(holes[i], at(where, i)));
  return out;
}

// The key is left out when the list is empty (or null), so readers cannot tell an empty list from
// an absent one. The list is taken by value and moved in.
void putList(Json* out, const char* key, Json list) {
  if (!list.empty()) (*out)[key] = std::move(list);
}

Json exportParamsToJson(const model::ExportSettings& p) {
  // Only the view transform is checked here, under the place "exportParams.viewTransform";
  // exportParamsJson copies the other export parameters as they are.
  return exportParamsJson(p, transformToJson(p.viewTransform, "exportParams.viewTransform"));
}

// Only the scale is checked for finiteness; column headers, widths, rows and the published value
// are copied as they are.
Json bomToJson(const model::Bom& bom, const std::string& where) {
  Json columns = Json::array();
  for (const auto& c : bom.columns) columns.push_back({{"header", c.header}, {"width", c.width}});
  Json out;
  out["columns"] = std::move(columns);
  out["scale"] = finite(bom.scale, where + ".scale");
  out["rows"] = bom.rows;
  out["published"] = bom.published;
  return out;
}

// A configuration's record as text: its frames, holes and visibility grow with the instances.
ChunkedText configurationText(const WriteContext& ctx, std::size_t c) {
  const model::Configuration& config = ctx.scene.configurations[c];
  const std::string where = at("configurations", c);
  JsonObjectText out;
  out.add("name", config.name);
  // sceneOf, previewImageOf and animationOf run parallel to the scene's configurations (and
  // animations). A negative entry means there is no glTF object, so its key is left out.
  out.add("scene", ctx.sceneOf[c]);
  if (!config.previewPath.empty()) out.add("previewPath", config.previewPath);
  out.add("previewWidth", config.previewWidth);
  out.add("previewHeight", config.previewHeight);
  if (ctx.previewImageOf[c] >= 0) out.add("preview", ctx.previewImageOf[c]);
  if (!config.roots.empty()) out.add("roots", config.roots);
  // The same buffer serves every record. Each loop clears it, writes one object through a fresh
  // JsonTextWriter, and passes the text to pushText before the next record starts.
  std::string item;  // the text of one frame, hole or visibility record
  JsonArrayText animations;
  for (std::size_t a = 0; a < config.animations.size(); ++a) {
    const model::Animation& animation = config.animations[a];
    JsonArrayText frames;
    for (std::size_t f = 0; f < animation.frames.size(); ++f) {
      item.clear();
      JsonTextWriter w(&item);
      w.beginObject();
      w.key("node");
      w.value(animation.frames[f].node);
      w.key("transform");
      // The place name, such as "configurations[0].animations[1].frames[4]", is built only if the
      // transform refuses. With many frames this saves building a string for each one.
      writeTransform(&w, animation.frames[f].transform,
                     [&] { return at(at(where + ".animations", a) + ".frames", f); });
      w.endObject();
      frames.pushText(item);
    }
    JsonObjectText json;
    json.add("exploded", animation.exploded);
    json.addText("frames", frames.take());
    if (ctx.animationOf[c][a] >= 0) json.add("animation", ctx.animationOf[c][a]);
    animations.pushText(json.take());
  }
  out.addList("animations", &animations);
  Json boms = Json::array();
  for (std::size_t b = 0; b < config.boms.size(); ++b) {
    boms.push_back(bomToJson(config.boms[b], at(where + ".boms", b)));
  }
  if (!boms.empty()) out.add("boms", boms);
  JsonArrayText masses;
  for (std::size_t m = 0; m < config.massProperties.size(); ++m) {
    const model::MassRecord& r = config.massProperties[m];
    // Unlike frames and holes, this prefix is built for every record, because finite takes the
    // place name as a string rather than as a callback.
    const std::string w = at(where + ".massProperties", m);
    masses.push_back({{"mass", finite(r.mass, w + ".mass")},
                      {"volume", finite(r.volume, w + ".volume")},
                      {"area", finite(r.area, w + ".area")},
                      {"density", finite(r.density, w + ".density")},
                      {"centreOfGravity", vecToJson(r.centreOfGravity, w + ".centreOfGravity")},
                      {"text", r.text}});
  }
  out.addList("massProperties", &masses);
  JsonArrayText holes;
  for (std::size_t i = 0; i < config.holes.size(); ++i) {
    const model::HoleRecord& hole = config.holes[i];
    // The lambda is created for each hole but called only on a fault. For example,
    // holeWhere(".end2") gives "configurations[0].holes[7].end2".
    auto holeWhere = [&](const char* member) { return at(where + ".holes", i) + member; };
    item.clear();
    JsonTextWriter w(&item);
    w.beginObject();
    w.key("end1");
    writeVec(&w, hole.end1, [&] { return holeWhere(".end1"); });
    w.key("end2");
    writeVec(&w, hole.end2, [&] { return holeWhere(".end2"); });
    // The call runs only for a non-finite diameter, so it always throws and its result goes
    // unused. This keeps a bad diameter out of the writer and names the member in the error.
    if (!std::isfinite(hole.diameter)) finite(hole.diameter, holeWhere(".diameter"));
    w.key("diameter");
    w.value(hole.diameter);
    w.endObject();
    holes.pushText(item);
  }
  out.addList("holes", &holes);
  JsonArrayText visibility;
  // Visibility records hold only a node index and a flag, so nothing in this loop can refuse.
  for (const auto& v : config.visibility) {
    item.clear();
    JsonTextWriter w(&item);
    w.beginObject();
    w.key("node");
    w.value(v.node);
    w.key("visible");
    w.value(v.visible);
    w.endObject();
    visibility.pushText(item);
  }
  out.addList("visibility", &visibility);
  return out.take();
}

// kind is written as its integer value. transform appears only when the body has one, and mesh
// only when meshOf holds a non-negative glTF index. faces and edges come prebuilt from the context
// and are dropped when empty.
Json bodyToJson(const WriteContext& ctx, std::size_t b) {
  const model::Body& body = ctx.scene.bodies[b];
  Json out;
  if (!body.name.empty()) out["name"] = body.name;
  if (!body.alias.empty()) out["alias"] = body.alias;
  if (body.flag) out["flag"] = true;
  out["kind"] = static_cast<int>(body.kind);
  if (body.transform) {
    out["transform"] = transformToJson(*body.transform, at("bodies", b) + ".transform");
  }
  if (ctx.meshOf[b] >= 0) out["mesh"] = ctx.meshOf[b];
  putList(&out, "faces", ctx.bodyFaces[b]);
  putList(&out, "edges", ctx.bodyEdges[b]);
  return out;
}

Json textureToJson(const WriteContext& ctx, std::size_t t) {
  const model::Texture& texture = ctx.scene.textures[t];
  Json out = {{"name", texture.name},
              {"scale", texture.scale},
              {"tiling", texture.tiling},
              {"nearestFilter", texture.nearestFilter}};
  // A negative textureOf entry means there is no glTF texture for this record, so the key is left
  // out.
  if (ctx.textureOf[t] >= 0) out["texture"] = ctx.textureOf[t];
  return out;
}

Json drawingToJson(const model::Drawing& drawing) {
  Json sheets = Json::array();
  for (std::size_t s = 0; s < drawing.sheets.size(); ++s) {
    const model::Sheet& sheet = drawing.sheets[s];
    const std::string where = at("drawing.sheets", s);
    Json views = Json::array();
    for (std::size_t v = 0; v < sheet.views.size(); ++v) {
      const model::View& view = sheet.views[v];
      const std::string w = at(where + ".views", v);
      Json json;
      json["name"] = view.name;
      json["corner1"] = vecToJson(view.corner1, w + ".corner1");
      json["corner2"] = vecToJson(view.corner2, w + ".corner2");
      json["transform"] = transformToJson(view.transform, w + ".transform");
      // The scale is checked, then rounded to float precision. So 0.1 is written as
      // 0.10000000149011612, the value a float holds.
      json["scale"] = double(float(finite(view.scale, w + ".scale")));
      json["backgroundColor"] = view.backgroundColor;
      if (view.flag) json["flag"] = true;
      // The clip is optional. Its four values go through floatsToJson, which names a bad one by
      // index; for example, a bad x2 is reported at ".clip[2]".
      if (view.clip) {
        json["clip"] =
            floatsToJson({view.clip->x1, view.clip->y1, view.clip->x2, view.clip->y2}, w + ".clip");
      }
      // Empty roots, bodies or hole lists are left out of the view object.
      putList(&json, "roots", Json(view.roots));
      putList(&json, "bodies", Json(view.bodies));
      putList(&json, "holes", holesToJson(view.holes, w + ".holes"));
      views.push_back(std::move(json));
    }
    Json json;
    json["name"] = sheet.name;
    json["transform"] = transformToJson(sheet.transform, where + ".transform");
    putList(&json, "views", std::move(views));
    putList(&json, "bodies", Json(sheet.bodies));
    sheets.push_back(std::move(json));
  }
  // out starts as an explicit object, so a drawing with no sheets is written as {} and not as
  // null.
  Json out = Json::object();
  putList(&out, "sheets", std::move(sheets));
  return out;
}

Json stampToJson(const WriteContext& ctx, std::size_t s) {
  const model::Stamp& stamp = ctx.scene.stamps[s];
  Json out = {{"name", stamp.name},
              {"imagePath", stamp.imagePath},
              {"alignment", stamp.alignment},
              {"doNotResize", stamp.doNotResize},
              {"maintainAspectRatio", stamp.maintainAspectRatio}};
  // A negative stampImageOf entry means the stamp has no glTF image, so "image" is left out.
  if (ctx.stampImageOf[s] >= 0) out["image"] = ctx.stampImageOf[s];
  return out;
}

}  // namespace

// Writes one node's record straight into the caller's writer; index is not range-checked here.
// Members at their default are left out: an empty alias, flags when the first two are false, each
// index equal to kNone, and an absent transform or appearance.
void writeNodeExtension(JsonTextWriter* w, const WriteContext& ctx, int index) {
  const model::Node& node = ctx.scene.nodes[std::size_t(index)];
  w->beginObject();
  w->key("kind");
  w->value(static_cast<int>(node.kind));
  if (!node.alias.empty()) {
    w->key("alias");
    w->value(node.alias);
  }
  if (node.flags[0] || node.flags[1]) {
    w->key("flags");
    w->array(node.flags.data(), node.flags.size());
  }
  const std::pair<const char*, model::Index> indices[] = {{"parent", node.parent},
                                                          {"configuration", node.configuration},
                                                          {"sheet", node.sheet},
                                                          {"view", node.view}};
  // Walking this table writes the four optional indices in a fixed key order and skips each one
  // set to kNone.
  for (const auto& [name, value] : indices) {
    if (value == model::kNone) continue;
    w->key(name);
    w->value(value);
  }
  if (node.transform) {
    w->key("transform");
    writeTransform(w, *node.transform,
                   [index] { return "nodes[" + std::to_string(index) + "].transform"; });
  }
  if (node.appearance) {
    w->key("appearance");
    writeAppearance(w, *node.appearance,
                    [index] { return "nodes[" + std::to_string(index) + "].appearance"; });
  }
  if (node.appearanceOverride) {
    w->key("appearanceOverride");
    w->value(true);
  }
  if (!node.bodies.empty()) {
    w->key("bodies");
    w->array(node.bodies.data(), node.bodies.size());
  }
  w->endObject();
}

// Builds the whole extension object in a fixed key order. Any WriteRefusal from a record escapes
// from here, and nothing is returned.
ChunkedText writeSceneExtension(const WriteContext& ctx) {
  const model::Scene& scene = ctx.scene;
  JsonObjectText out;
  // This is the extension's own format number, separate from the header's version text.
  out.add("version", 1);
  out.add("header", {{"title", scene.header.title},
                     {"version", scene.header.version},
                     {"build", scene.header.build}});
  if (!scene.displayFileName.empty()) out.add("displayFileName", scene.displayFileName);
  out.add("exportParams", exportParamsToJson(scene.exportSettings));
  // Only the number of nodes goes here, not their records.
  out.add("nodeCount", scene.nodes.size());
  // One list is filled and handed to addList for each section in turn: configurations, bodies,
  // textures and stamps.
  JsonArrayText list;
  for (std::size_t c = 0; c < scene.configurations.size(); ++c) {
    list.pushText(configurationText(ctx, c));
  }
  out.addList("configurations", &list);
  for (std::size_t b = 0; b < scene.bodies.size(); ++b) list.push_back(bodyToJson(ctx, b));
  out.addList("bodies", &list);
  for (std::size_t t = 0; t < scene.textures.size(); ++t) list.push_back(textureToJson(ctx, t));
  out.addList("textures", &list);
  // The "drawing" key is present only when the scene has a drawing.
  if (scene.drawing) out.add("drawing", drawingToJson(*scene.drawing));
  for (std::size_t s = 0; s < scene.stamps.size(); ++s) list.push_back(stampToJson(ctx, s));
  out.addList("stamps", &list);
  return out.take();
}

}  // namespace vexcore::file
