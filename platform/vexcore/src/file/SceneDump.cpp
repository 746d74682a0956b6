// The full JSON dump of a scene. Floats are printed as the doubles they hold, so two dumps are
// equal exactly when the scenes are.
#include "file/SceneDump.h"

#include <sodium.h>

#include "file/ImageCodec.h"
#include "file/SceneJson.h"

namespace vexcore::file {
namespace {

// Printed as a three-number array in x, y, z order.
Json vec(const model::Vec3& v) {
  return {v.x, v.y, v.z};
}

// Each float widens to a double exactly, so the printed number reads back as the same float.
Json floats(const std::vector<float>& values) {
  Json out = Json::array();
  for (float v : values) out.push_back(double(v));
  return out;
}

Json transform(const model::Transform& t) {
  return {{"rotation", t.rotation},
          {"translation", vec(t.translation)},
          {"scale", t.scale},
          {"flags", t.flags}};
}

// An absent value prints as null, which keeps it apart from a present value whose fields hold
// defaults.
template <typename T, typename F>
Json optional(const std::optional<T>& value, F convert) {
  return value ? convert(*value) : Json(nullptr);
}

// The colour arrays are copied into float vectors so that they print through floats.
Json appearance(const model::Appearance& a) {
  return {{"flags", a.flags},
          {"specular", floats({a.specular.begin(), a.specular.end()})},
          {"diffuse", floats({a.diffuse.begin(), a.diffuse.end()})},
          {"shininess", double(a.shininess)},
          {"transparency", double(a.transparency)}};
}

// crypto_generichash with a 32-byte output and no key gives BLAKE2b-256. Its 64 hex digits need 65
// chars with the terminator. libsodium must already be initialised, which dumpScene does first.
std::string blake2bHex(const unsigned char* bytes, std::size_t size) {
  unsigned char digest[32];
  crypto_generichash(digest, sizeof digest, bytes, size, nullptr, 0);
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

Json image(const model::Image& image) {
  // Null only when both image.empty() and the pixel buffer are empty; otherwise the size and a
  // digest of the pixels are printed.
  if (image.empty() && image.rgba.empty()) return nullptr;
  return {{"width", image.width},
          {"height", image.height},
          {"rgbaBlake2b", blake2bHex(image.rgba.data(), image.rgba.size())}};
}

// An encoded image is told by its pixels, as a raw one is; bytes that are no image by themselves.
Json image(const model::EncodedImage& encoded) {
  if (encoded.empty()) return nullptr;
  model::Image decoded;
  // A decodable image prints exactly as a raw image with those pixels would. A scene that stores a
  // picture encoded and one that stores it raw therefore dump alike.
  if (decodeImage(encoded, &decoded)) return image(decoded);
  // Otherwise the stored bytes are hashed under a key of their own, so bytes that fail to decode
  // never match decoded pixels.
  const auto* bytes = reinterpret_cast<const unsigned char*>(encoded.png->data());
  return {{"width", encoded.width},
          {"height", encoded.height},
          {"undecodedBlake2b", blake2bHex(bytes, encoded.png->size())}};
}

Json holes(const std::vector<model::HoleRecord>& list) {
  Json out = Json::array();
  for (const auto& h : list) {
    out.push_back({{"end1", vec(h.end1)}, {"end2", vec(h.end2)}, {"diameter", h.diameter}});
  }
  return out;
}

Json face(const model::Face& f) {
  return {{"name", f.name},
          {"flag", f.flag},
          {"positions", floats(f.positions)},
          {"normals", floats(f.normals)},
          {"indices", f.indices},
          {"appearance", optional(f.appearance, appearance)},
          {"textureName", f.textureName},
          {"textureScale", f.textureScale},
          {"uv", floats(f.uv)},
          {"textureTransform", transform(f.textureTransform)}};
}

// kind prints as its integer value. Every field prints for every edge, whatever its kind, so two
// edges that differ only in fields their kind does not use still dump differently.
Json edge(const model::Edge& e) {
  Json points = Json::array();
  for (const auto& p : e.points) points.push_back(vec(p));
  Json out = {{"name", e.name},
              {"flag", e.flag},
              {"kind", static_cast<int>(e.kind)},
              {"hasColor", e.hasColor},
              {"color", e.color},
              {"pattern", e.pattern},
              {"points", points},
              {"fullCircle", e.fullCircle},
              {"centre", vec(e.centre)},
              {"axis1", vec(e.axis1)},
              {"axis2", vec(e.axis2)},
              {"startAngle", double(e.startAngle)},
              {"endAngle", double(e.endAngle)},
              {"degree", e.degree},
              {"controlPoints", floats(e.controlPoints)},
              {"weights", floats(e.weights)},
              {"knots", floats(e.knots)},
              {"polygon", floats(e.polygon)},
              {"closed", e.closed}};
  // Only a polyline set has runs; other edges print as they always have.
  if (!e.runs.empty()) out["runs"] = e.runs;
  return out;
}

// Faces and edges keep their order in the body, so a reordering shows as a difference.
Json body(const model::Body& b) {
  Json faces = Json::array(), edges = Json::array();
  for (const auto& f : b.faces) faces.push_back(face(f));
  for (const auto& e : b.edges) edges.push_back(edge(e));
  return {{"name", b.name},
          {"alias", b.alias},
          {"flag", b.flag},
          {"kind", static_cast<int>(b.kind)},
          {"transform", optional(b.transform, transform)},
          {"faces", faces},
          {"edges", edges}};
}

// Index fields, parent and children among them, print as the numbers stored, so links between
// nodes compare by position in scene.nodes.
Json node(const model::Node& n) {
  return {{"kind", static_cast<int>(n.kind)},
          {"name", n.name},
          {"alias", n.alias},
          {"flags", n.flags},
          {"parent", n.parent},
          {"configuration", n.configuration},
          {"sheet", n.sheet},
          {"view", n.view},
          {"transform", optional(n.transform, transform)},
          {"appearance", optional(n.appearance, appearance)},
          {"appearanceOverride", n.appearanceOverride},
          {"bodies", n.bodies},
          {"children", n.children}};
}

// Animation frames, bill-of-materials tables, mass records and visibility entries each print in
// stored order, one JSON object per entry.
Json configuration(const model::Configuration& c) {
  Json animations = Json::array();
  for (const auto& a : c.animations) {
    Json frames = Json::array();
    for (const auto& f : a.frames) {
      frames.push_back({{"node", f.node}, {"transform", transform(f.transform)}});
    }
    animations.push_back({{"exploded", a.exploded}, {"frames", frames}});
  }
  Json boms = Json::array();
  for (const auto& b : c.boms) {
    Json columns = Json::array();
    for (const auto& col : b.columns)
      columns.push_back({{"header", col.header}, {"width", col.width}});
    boms.push_back(
        {{"columns", columns}, {"scale", b.scale}, {"rows", b.rows}, {"published", b.published}});
  }
  Json masses = Json::array();
  for (const auto& m : c.massProperties) {
    masses.push_back({{"mass", m.mass},
                      {"volume", m.volume},
                      {"area", m.area},
                      {"density", m.density},
                      {"centreOfGravity", vec(m.centreOfGravity)},
                      {"text", m.text}});
  }
  Json visibility = Json::array();
  for (const auto& v : c.visibility)
    visibility.push_back({{"node", v.node}, {"visible", v.visible}});
  return {{"name", c.name},
          {"previewPath", c.previewPath},
          {"previewWidth", c.previewWidth},
          {"previewHeight", c.previewHeight},
          {"preview", image(c.preview)},
          {"roots", c.roots},
          {"animations", animations},
          {"boms", boms},
          {"massProperties", masses},
          {"holes", holes(c.holes)},
          {"visibility", visibility}};
}

Json drawing(const model::Drawing& d) {
  Json sheets = Json::array();
  for (const auto& s : d.sheets) {
    Json views = Json::array();
    for (const auto& v : s.views) {
      Json clip = nullptr;
      // A clip prints as the four numbers x1, y1, x2, y2, or as null when the view has none.
      if (v.clip) clip = floats({v.clip->x1, v.clip->y1, v.clip->x2, v.clip->y2});
      views.push_back({{"name", v.name},
                       {"corner1", vec(v.corner1)},
                       {"corner2", vec(v.corner2)},
                       {"transform", transform(v.transform)},
                       {"scale", double(v.scale)},
                       {"backgroundColor", v.backgroundColor},
                       {"flag", v.flag},
                       {"clip", clip},
                       {"roots", v.roots},
                       {"bodies", v.bodies},
                       {"holes", holes(v.holes)}});
    }
    sheets.push_back({{"name", s.name},
                      {"transform", transform(s.transform)},
                      {"views", views},
                      {"bodies", s.bodies}});
  }
  return {{"sheets", sheets}};
}

}  // namespace

// Json is nlohmann::ordered_json, as the header declares, so keys appear in the order they are set
// below and the dump's layout stays fixed.
Json dumpScene(const model::Scene& scene) {
  // Hashing needs libsodium initialised. If that fails, the whole dump is null rather than
  // partial.
  if (sodium_init() < 0) return nullptr;
  const auto& p = scene.exportSettings;
  Json out;
  out["header"] = {{"title", scene.header.title},
                   {"version", scene.header.version},
                   {"build", scene.header.build}};
  out["displayFileName"] = scene.displayFileName;
  // The view transform is turned into JSON here and handed to exportParamsJson along with the
  // other settings.
  out["exportParams"] = exportParamsJson(p, transform(p.viewTransform));
  Json list = Json::array();
  for (const auto& c : scene.configurations) list.push_back(configuration(c));
  out["configurations"] = list;
  // The one list is reset to an empty array before each section is filled.
  list = Json::array();
  for (const auto& n : scene.nodes) list.push_back(node(n));
  out["nodes"] = list;
  list = Json::array();
  for (const auto& b : scene.bodies) list.push_back(body(b));
  out["bodies"] = list;
  list = Json::array();
  for (const auto& t : scene.textures) {
    list.push_back({{"name", t.name},
                    {"scale", t.scale},
                    {"tiling", t.tiling},
                    {"nearestFilter", t.nearestFilter},
                    {"image", image(t.image)}});
  }
  out["textures"] = list;
  // A scene without a drawing prints null rather than an empty drawing.
  out["drawing"] = scene.drawing ? drawing(*scene.drawing) : Json(nullptr);
  list = Json::array();
  for (const auto& s : scene.stamps) {
    list.push_back({{"name", s.name},
                    {"imagePath", s.imagePath},
                    {"alignment", s.alignment},
                    {"doNotResize", s.doNotResize},
                    {"maintainAspectRatio", s.maintainAspectRatio},
                    {"image", image(s.image)}});
  }
  out["stamps"] = list;
  return out;
}

}  // namespace vexcore::file
