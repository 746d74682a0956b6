// The part model file's members other than its features: units, material, appearances,
// layers, surface appearances, family table and simplified representations, and the order in
// which the whole file is read.
#include "ModelReader.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <Bnd_BoundSortBox.hxx>
#include <Bnd_HArray1OfBox.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "OcctVectors.h"

namespace vexhost::modelfile {
namespace {

// Default stream formatting is used, so {1, 2.5, 0} shows as "[1, 2.5, 0]" with up to six
// significant digits.
std::string show(const Vec3& v) {
  std::ostringstream s;
  s << "[" << v[0] << ", " << v[1] << ", " << v[2] << "]";
  return s.str();
}

// The file a relative texture name (either separator) names in `folder`, when there is one.
std::optional<std::string> fileBeside(const std::filesystem::path& folder,
                                      const std::string& name) {
  // Names such as "C:x.png", "/x.png" or "\x.png" are refused; only names relative to `folder` are
  // looked up.
  bool drive =
      name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  if (name.empty() || drive || name[0] == '/' || name[0] == '\\') return std::nullopt;
  std::string relative = name;
  // Backslashes become slashes, so "tex\wood.png" resolves to tex/wood.png beside the file.
  std::replace(relative.begin(), relative.end(), '\\', '/');
  std::error_code error;
  std::filesystem::path file = std::filesystem::absolute(folder / relative, error);
  // The error_code overloads do not throw; a missing file gives no file rather than a fault.
  if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  // Normalising collapses steps such as "a/../b.png" into "b.png".
  return file.lexically_normal().string();
}

}  // namespace

void Reader::readUnits(const json& root) {
  if (!root.contains("units")) {
    // Only the system name is set here; lengthUnit and massUnit keep their defaults.
    part_.unitSystem = "millimeter Kilogram Sec (mmKs)";
    return;
  }
  Ptr at = Ptr("/units");
  const json& u = root["units"];
  allowOnly(u, at, {"length", "mass", "system"});
  // Length has no default here, unlike mass, which falls back to "kg".
  std::string len = text(u, at, "length");
  auto l = findLengthUnit(len);
  // `fail` must not return, since `*l` is dereferenced just below.
  if (!l) fail(at / "length", "an unknown length unit \"" + len + "\"");
  std::string mass = text(u, at, "mass", std::string("kg"));
  auto m = findMassUnit(mass);
  if (!m) fail(at / "mass", "an unknown mass unit \"" + mass + "\"");
  part_.lengthUnit = *l;
  part_.massUnit = *m;
  // The default system is built from the two unit names and " s".
  part_.unitSystem = text(u, at, "system", l->name + " " + m->name + " s");
}

Appearance Reader::readAppearance(const json& v, const Ptr& at) {
  if (v.is_string()) {
    // A name resolves only against entries already in named_, which read() fills from
    // "appearances".
    auto it = named_.find(v.get<std::string>());
    if (it == named_.end()) fail(at, "no appearance is named \"" + v.get<std::string>() + "\"");
    return it->second;
  }
  if (!v.is_object()) fail(at, "an appearance (an object or a name) is needed here");
  allowOnly(v, at,
            {"ambient", "diffuse", "highlight", "shininess", "transparency", "reflection", "color",
             "highlight_color", "texture"});
  Appearance a;
  // An absent factor keeps the Appearance default; a present one must pass checkUnitRange.
  auto factor = [&](const char* key, double& field) {
    if (v.contains(key)) {
      field = number(v[key], at / key);
      checkUnitRange(field, at / key);
    }
  };
  factor("ambient", a.ambient);
  factor("diffuse", a.diffuse);
  factor("highlight", a.highlight);
  factor("shininess", a.shininess);
  factor("transparency", a.transparency);
  factor("reflection", a.reflection);
  auto colour = [&](const char* key, std::array<double, 3>& field) {
    if (!v.contains(key)) return;
    Vec3 c = vec3(v[key], at / key);
    // Each channel is checked on its own, so a fault points at, for example,
    // "/appearance/color/1".
    for (int i = 0; i < 3; ++i) checkUnitRange(c[i], at / key / i);
    field = c;
  };
  colour("color", a.color);
  colour("highlight_color", a.highlightColor);
  if (v.contains("texture")) {
    Ptr t = at / "texture";
    const json& tx = v["texture"];
    allowOnly(tx, t,
              {"name", "type", "placement_kind", "placement", "offset", "scale", "angle", "flip"});
    a.textureName = text(tx, t, "name");
    // A texture file that cannot be found leaves textureFile empty; that is not a fault.
    a.textureFile = fileBeside(folder_, *a.textureName);
    a.textureType = integer(tx, t, "type", 2);
    a.texturePlacementKind = integer(tx, t, "placement_kind", 0);
    if (tx.contains("placement")) {
      const json& p = tx["placement"];
      // The placement must be exactly twelve numbers, each read in order.
      if (!p.is_array() || p.size() != 12) fail(t / "placement", "twelve numbers are needed here");
      for (int i = 0; i < 12; ++i) a.texturePlacement[i] = number(p[i], t / "placement" / i);
    }
    auto pair = [&](const char* key, std::array<float, 2>& field, float def) {
      // The default is set before the presence check, so an absent offset gives {0, 0} and an
      // absent scale {1, 1}.
      field = {def, def};
      if (!tx.contains(key)) return;
      const json& p = tx[key];
      if (!p.is_array() || p.size() != 2) fail(t / key, "two numbers are needed here");
      field = {float(number(p[0], t / key / 0)), float(number(p[1], t / key / 1))};
    };
    pair("offset", a.textureOffset, 0.0f);
    pair("scale", a.textureScale, 1.0f);
    a.textureAngle = float(number(tx, t, "angle", 0.0));
    if (tx.contains("flip")) {
      const json& p = tx["flip"];
      if (!p.is_array() || p.size() != 2 || !p[0].is_boolean() || !p[1].is_boolean())
        fail(t / "flip", "two truth values are needed here");
      // Each flip flag is stored as 0 or 1.
      a.textureFlip = {p[0].get<bool>() ? 1 : 0, p[1].get<bool>() ? 1 : 0};
    }
  }
  return a;
}

void Reader::readLayers(const json& root) {
  if (!root.contains("layers")) return;
  const json& ls = root["layers"];
  Ptr at = Ptr("/layers");
  if (!ls.is_array()) fail(at, "a list of layers is needed here");
  static const std::pair<const char*, int> statuses[] = {{"normal", kLayerNormal},
                                                         {"displayed", kLayerDisplayed},
                                                         {"blank", kLayerBlank},
                                                         {"isolated", kLayerIsolated},
                                                         {"hidden", kLayerHidden}};
  for (size_t i = 0; i < ls.size(); ++i) {
    Ptr la = at / i;
    Layer layer;
    allowOnly(ls[i], la, {"name", "status", "items"});
    layer.name = text(ls[i], la, "name");
    std::string st = text(ls[i], la, "status", std::string("normal"));
    // Zero marks "no status matched", which relies on every kLayer value being non-zero.
    layer.status = 0;
    for (const auto& s : statuses)
      if (st == s.first) layer.status = s.second;
    if (!layer.status) fail(la / "status", "an unknown layer status \"" + st + "\"");
    if (ls[i].contains("items")) {
      const json& items = ls[i]["items"];
      if (!items.is_array()) fail(la / "items", "a list of ids is needed here");
      for (size_t k = 0; k < items.size(); ++k) {
        if (!items[k].is_number_integer()) fail(la / "items" / k, "a whole number is needed here");
        int id = items[k].get<int>();
        // Item ids already exist here because read() calls readLayers after indexing the geometry;
        // reserved ids pass as well.
        if (!part_.feature(id) && !part_.item(id) && !reserved_.count(id))
          fail(la / "items" / k,
               "the layer item " + std::to_string(id) + " names no feature or item");
        layer.ids.push_back(id);
      }
    }
    part_.layers.push_back(std::move(layer));
  }
}

void Reader::readSurfaceAppearances(const json& root) {
  if (!root.contains("surface_appearances")) return;
  const json& list = root["surface_appearances"];
  Ptr at = Ptr("/surface_appearances");
  if (!list.is_array()) fail(at, "a list is needed here");
  // The tolerance scales with the part's size but never drops below 1e-7; a diagonal of 200 gives
  // 2e-4.
  double tol = std::max(1e-7, diagonal_ * 1e-6);
  // Only the surfaces whose box holds the point are measured exactly.
  std::vector<SurfaceItem*> surfaces;
  for (auto* s : part_.itemsOf<SurfaceItem>(ItemType::Surface))
    if (!s->datumPlane) surfaces.push_back(s);
  Bnd_BoundSortBox sorted;
  // Boxes are built only when there is something to match; Bnd_BoundSortBox indexes from 1, hence
  // k + 1 here and Value() - 1 below.
  if (!list.empty() && !surfaces.empty()) {
    Handle(Bnd_HArray1OfBox) boxes = new Bnd_HArray1OfBox(1, int(surfaces.size()));
    for (size_t k = 0; k < surfaces.size(); ++k) {
      Bnd_Box& b = boxes->ChangeValue(int(k) + 1);
      BRepBndLib::Add(surfaces[k]->face, b, false);
      // Enlarging by the tolerance keeps a point lying within tolerance of a face inside that
      // face's box.
      b.Enlarge(tol);
    }
    sorted.Initialize(boxes);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    Ptr ia = at / i;
    allowOnly(list[i], ia, {"at", "appearance"});
    Vec3 p = vec3(list[i], ia, "at");
    Appearance a = readAppearance(member(list[i], ia, "appearance"), ia / "appearance");
    TopoDS_Vertex v = BRepBuilderAPI_MakeVertex(pnt(p));
    bool found = false;
    Bnd_Box around;
    around.Set(pnt(p));
    TColStd_ListOfInteger none;
    // An uninitialised sorter is never asked: with no surfaces, an empty list stands in.
    const TColStd_ListOfInteger& near = surfaces.empty() ? none : sorted.Compare(around);
    for (TColStd_ListOfInteger::Iterator k(near); k.More(); k.Next()) {
      SurfaceItem* s = surfaces[k.Value() - 1];
      BRepExtrema_DistShapeShape d(v, s->face);
      // Every surface within tolerance takes the appearance, so a point on an edge shared by two
      // faces colours both.
      if (d.IsDone() && d.Value() <= tol) {
        s->appearance = a;
        found = true;
      }
    }
    if (!found) fail(ia / "at", "no surface passes through " + show(p));
  }
}

void Reader::read(const json& root) {
  if (!root.is_object()) fail(Ptr(), "a part model (an object) is needed");
  std::string type = text(root, Ptr(), "type", std::string("part"));
  // The type defaults to "part", so only an explicit other type is refused.
  if (type != "part") fail(Ptr("/type"), "a model of type \"" + type + "\" where a part is needed");
  allowOnly(root, Ptr(),
            {"type", "units", "material", "appearances", "appearance", "view", "features",
             "surface_appearances", "layers", "family_table", "simplified_reps"});
  readUnits(root);
  if (root.contains("material")) {
    Ptr at = Ptr("/material");
    Material m;
    allowOnly(root["material"], at, {"name", "density"});
    m.name = text(root["material"], at, "name");
    m.density = number(root["material"], at, "density", 1.0);
    if (m.density <= 0) fail(at / "density", "a density that is not positive");
    part_.material = m;
  }
  if (root.contains("appearances")) {
    const json& ap = root["appearances"];
    if (!ap.is_object()) fail(Ptr("/appearances"), "an object of named appearances is needed here");
    for (auto it = ap.begin(); it != ap.end(); ++it)
      named_[it.key()] = readAppearance(it.value(), Ptr("/appearances") / it.key());
  }
  // The part's appearance is read after the named ones, so it may name one of them.
  if (root.contains("appearance"))
    part_.appearance = readAppearance(root["appearance"], Ptr("/appearance"));
  if (root.contains("view")) part_.viewMatrix = matrix4(root["view"], Ptr("/view"));

  // Ids: features and explicit item ids first, so that the ids given out after them are free.
  const json& fs = member(root, Ptr(), "features");
  if (!fs.is_array()) fail(Ptr("/features"), "a list of features is needed here");
  // Non-integer ids are skipped here; a repeated id anywhere among features, item ids, composite
  // entries or curves is a fault.
  auto claim = [&](const json& v, const Ptr& at) {
    if (!v.is_number_integer()) return;
    int id = v.get<int>();
    if (!ids_.insert(id).second) fail(at, "the id " + std::to_string(id) + " is used twice");
    // nextId_ ends one past the largest claimed id; claims of 3 and 7 leave it at least 8.
    nextId_ = std::max(nextId_, id + 1);
  };
  for (size_t i = 0; i < fs.size(); ++i) {
    if (!fs[i].is_object()) continue;
    Ptr at = Ptr("/features") / i;
    if (fs[i].contains("id")) claim(fs[i]["id"], at / "id");
    if (fs[i].contains("item_id")) claim(fs[i]["item_id"], at / "item_id");
    if (fs[i].contains("composite") && fs[i]["composite"].is_array())
      for (size_t k = 0; k < fs[i]["composite"].size(); ++k)
        if (fs[i]["composite"][k].is_object() && fs[i]["composite"][k].contains("id"))
          claim(fs[i]["composite"][k]["id"], at / "composite" / k / "id");
    if (fs[i].contains("curve") && fs[i]["curve"].is_object() && fs[i]["curve"].contains("id"))
      claim(fs[i]["curve"]["id"], at / "curve" / "id");
  }
  for (size_t i = 0; i < fs.size(); ++i) readFeature(fs[i], Ptr("/features") / i, int(i));

  // Pending holes are cut before indexing, so the indexed geometry includes them.
  cutPendingHoles();
  indexGeometry(part_, solid_, quilts_, &nextId_);
  // Items held back during feature reading join their feature and the part only after indexing has
  // handed out ids.
  for (auto& item : later_) {
    if (item->feature) item->feature->items.push_back(item.get());
    part_.addItem(std::move(item));
  }
  for (auto& f : part_.features)
    std::sort(f->items.begin(), f->items.end(), [](Item* a, Item* b) { return a->id < b->id; });
  if (!part_.shape.IsNull()) {
    Bnd_Box box;
    BRepBndLib::Add(part_.shape, box);
    // The diagonal is needed by readSurfaceAppearances, which is why it is measured before that
    // call.
    if (!box.IsVoid()) diagonal_ = std::sqrt(box.SquareExtent());
  }
  // These come last because they need the indexed surfaces, item ids and features read above.
  readSurfaceAppearances(root);
  readLayers(root);
  readFamilyTable(root);
  readSimpReps(root);
}

void Reader::readFamilyTable(const json& root) {
  if (!root.contains("family_table")) return;
  Ptr at = Ptr("/family_table");
  allowOnly(root["family_table"], at, {"instances"});
  const json& list = member(root["family_table"], at, "instances");
  if (!list.is_array()) fail(at / "instances", "a list of instances is needed here");
  for (size_t i = 0; i < list.size(); ++i) {
    Ptr ia = at / "instances" / i;
    allowOnly(list[i], ia, {"name", "features"});
    FamilyInstance fi;
    fi.name = text(list[i], ia, "name");
    if (fi.name.empty()) fail(ia / "name", "an empty instance name");
    // Instance names must be unique; the lookup sees instances added by earlier iterations.
    if (part_.familyInstance(fi.name))
      fail(ia / "name", "the instance \"" + fi.name + "\" is named twice");
    json changes = json::object();
    if (list[i].contains("features")) {
      changes = list[i]["features"];
      if (!changes.is_object())
        fail(ia / "features", "an object of feature changes is needed here");
      for (auto it = changes.begin(); it != changes.end(); ++it) {
        char* end = nullptr;
        // A key must be a whole decimal string naming a feature: "12" passes, but "12a" and ""
        // fail.
        long id = std::strtol(it.key().c_str(), &end, 10);
        if (it.key().empty() || *end || !part_.feature(int(id)))
          fail(ia / "features" / it.key(),
               "the instance changes \"" + it.key() + "\", which names no feature");
        if (!it.value().is_object())
          fail(ia / "features" / it.key(), "an object of changes is needed here");
        // buildFamilyInstance matches changes to features by id and merges them, so changing an id
        // or a type would break that match.
        if (it.value().contains("id") || it.value().contains("type"))
          fail(ia / "features" / it.key(), "an instance cannot change a feature's id or type");
      }
    }
    // The changes are held in a shared const JSON, so copies of the part share one table.
    fi.features = std::make_shared<const json>(std::move(changes));
    part_.addFamilyInstance(std::move(fi));
  }
}

void Reader::readSimpReps(const json& root) {
  if (!root.contains("simplified_reps")) return;
  Ptr at = Ptr("/simplified_reps");
  const json& list = root["simplified_reps"];
  if (!list.is_array()) fail(at, "a list of representations is needed here");
  std::set<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    Ptr ia = at / i;
    allowOnly(list[i], ia, {"name", "exclude"});
    SimpRep rep;
    // Ids are positions counted from 1, which keeps them apart from -1, the master in
    // buildRepresentation.
    rep.id = int(i) + 1;
    rep.name = text(list[i], ia, "name");
    std::string upper = rep.name;
    // Upper-casing makes names compare without regard to case: "Master Rep" is refused, and
    // "Light" clashes with "LIGHT".
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    if (rep.name.empty() || upper == "MASTER REP")
      fail(ia / "name", "a representation needs a name of its own");
    if (!names.insert(upper).second)
      fail(ia / "name", "the representation \"" + rep.name + "\" is named twice");
    if (list[i].contains("exclude")) {
      const json& ex = list[i]["exclude"];
      if (!ex.is_array()) fail(ia / "exclude", "a list of feature ids is needed here");
      for (size_t k = 0; k < ex.size(); ++k) {
        // Each exclusion must be an integer that names an existing feature.
        if (!ex[k].is_number_integer() || !part_.feature(ex[k].get<int>()))
          fail(ia / "exclude" / k, "the exclusion names no feature");
        rep.exclude.push_back(ex[k].get<int>());
      }
    }
    part_.simpreps.push_back(std::move(rep));
  }
}

}  // namespace vexhost::modelfile
