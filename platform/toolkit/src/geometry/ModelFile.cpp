// The part model file reader: JSON to features, primitives and booleans, imported STEP/BREP
// geometry, datums, curves, layers and appearances, with errors located by JSON pointer.
#include "ModelFile.h"

#include <strings.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Bnd_BoundSortBox.hxx>
#include <Bnd_Box.hxx>
#include <Bnd_HArray1OfBox.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gp_Pln.hxx>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "Colors.h"
#include "FileShapes.h"
#include "JsonValues.h"
#include "ModelText.h"
#include "ShapeFiles.h"
#include "Topology.h"

namespace vexhost {
namespace {

std::string show(const Vec3& v) {
  std::ostringstream s;
  s << "[" << v[0] << ", " << v[1] << ", " << v[2] << "]";
  return s.str();
}

const std::set<std::string> kFeatureTypes = {"protrusion",  "cut",        "hole", "import", "quilt",
                                             "datum_plane", "datum_axis", "csys", "curve"};

// The coloured faces that lie in `within`, as face colours of a body.
FaceColours coloursWithin(const std::vector<std::pair<TopoDS_Shape, Rgb>>& faces,
                          const TopoDS_Shape& within) {
  FaceColours out;
  TopTools_IndexedMapOfShape inside;
  TopExp::MapShapes(within, TopAbs_FACE, inside);
  for (const auto& [face, rgb] : faces) {
    if (!inside.Contains(face)) continue;
    out.index.Bind(face, int(out.rgb.size()));
    out.rgb.push_back(rgb);
  }
  return out;
}

// The file a relative texture name (either separator) names in `folder`, when there is one.
std::optional<std::string> fileBeside(const std::filesystem::path& folder,
                                      const std::string& name) {
  bool drive =
      name.size() > 1 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
  if (name.empty() || drive || name[0] == '/' || name[0] == '\\') return std::nullopt;
  std::string relative = name;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  std::error_code error;
  std::filesystem::path file = std::filesystem::absolute(folder / relative, error);
  if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file.lexically_normal().string();
}

class Reader {
 public:
  Reader(const std::string& path, PartGeometry& part, const std::set<int>& exclude)
      : folder_(std::filesystem::path(path).parent_path()), part_(part), exclude_(exclude) {}

  void read(const json& root);
  // Ids other objects of the model hold (an assembly's components): taken, and valid layer items.
  // An appearance value of the file (an object, or a name of its "appearances").
  Appearance appearanceIn(const json& root, const json& v, const Ptr& at) {
    if (root.contains("appearances") && root["appearances"].is_object())
      for (auto it = root["appearances"].begin(); it != root["appearances"].end(); ++it)
        named_[it.key()] = readAppearance(it.value(), Ptr("/appearances") / it.key());
    return readAppearance(v, at);
  }
  void reserve(const std::set<int>& ids) {
    reserved_ = ids;
    ids_.insert(ids.begin(), ids.end());
    if (!ids.empty()) nextId_ = std::max(nextId_, *ids.rbegin() + 1);
  }

 private:
  // ---- parts of the file ----
  void readUnits(const json& root);
  Appearance readAppearance(const json& v, const Ptr& at);
  void readFeature(const json& f, const Ptr& at, int index);
  TopoDS_Shape readHole(const json& v, const Ptr& at);
  void cutPendingHoles();
  ShapeFile readFile(const json& f, const Ptr& at);
  std::unique_ptr<CurveItem> curveItem(const json& v, const Ptr& at, Feature* feature,
                                       bool component);
  void readLayers(const json& root);
  void readSurfaceAppearances(const json& root);
  int itemId(const json& f, const Ptr& at, const char* key);

  void readFamilyTable(const json& root);
  void readSimpReps(const json& root);

  std::filesystem::path folder_;
  PartGeometry& part_;
  std::set<int> exclude_;  // features of the active simplified representation's exclusions
  std::map<std::string, Appearance> named_;
  OwnedBody solid_;
  // Covers the body: grown by each tool that adds material, kept through cuts (which never
  // grow the body), so a through hole needs no pass over the whole body.
  Bnd_Box solidBox_;
  std::vector<QuiltPiece> quilts_;
  // Hole features read but not yet cut, with their places in the file.
  struct PendingHole {
    BodyTool tool;
    Ptr at;
  };
  std::vector<PendingHole> holes_;
  std::vector<std::unique_ptr<Item>> later_;  // datums and curves, added after the B-rep items
  std::set<int> ids_;
  std::set<int> reserved_;
  int nextId_ = 1;
  double diagonal_ = 0;
};

void Reader::readUnits(const json& root) {
  if (!root.contains("units")) {
    part_.unitSystem = "millimeter Kilogram Sec (mmKs)";
    return;
  }
  Ptr at = Ptr("/units");
  const json& u = root["units"];
  allowOnly(u, at, {"length", "mass", "system"});
  std::string len = text(u, at, "length");
  auto l = findLengthUnit(len);
  if (!l) fail(at / "length", "an unknown length unit \"" + len + "\"");
  std::string mass = text(u, at, "mass", std::string("kg"));
  auto m = findMassUnit(mass);
  if (!m) fail(at / "mass", "an unknown mass unit \"" + mass + "\"");
  part_.lengthUnit = *l;
  part_.massUnit = *m;
  part_.unitSystem = text(u, at, "system", l->name + " " + m->name + " s");
}

Appearance Reader::readAppearance(const json& v, const Ptr& at) {
  if (v.is_string()) {
    auto it = named_.find(v.get<std::string>());
    if (it == named_.end()) fail(at, "no appearance is named \"" + v.get<std::string>() + "\"");
    return it->second;
  }
  if (!v.is_object()) fail(at, "an appearance (an object or a name) is needed here");
  allowOnly(v, at,
            {"ambient", "diffuse", "highlight", "shininess", "transparency", "reflection", "color",
             "highlight_color", "texture"});
  Appearance a;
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
    a.textureFile = fileBeside(folder_, *a.textureName);
    a.textureType = integer(tx, t, "type", 2);
    a.texturePlacementKind = integer(tx, t, "placement_kind", 0);
    if (tx.contains("placement")) {
      const json& p = tx["placement"];
      if (!p.is_array() || p.size() != 12) fail(t / "placement", "twelve numbers are needed here");
      for (int i = 0; i < 12; ++i) a.texturePlacement[i] = number(p[i], t / "placement" / i);
    }
    auto pair = [&](const char* key, std::array<float, 2>& field, float def) {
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
      a.textureFlip = {p[0].get<bool>() ? 1 : 0, p[1].get<bool>() ? 1 : 0};
    }
  }
  return a;
}

TopoDS_Shape Reader::readHole(const json& v, const Ptr& at) {
  allowOnly(v, at, {"point", "direction", "diameter", "depth"});
  Vec3 p = vec3(v, at, "point");
  Vec3 d = direction(v, at, "direction", Vec3{0, 0, -1});
  double diameter = positive(v, at, "diameter");
  double depth = 0;
  const json& dv = member(v, at, "depth");
  if (dv.is_string() && dv.get<std::string>() == "through") {
    if (solid_.shape.IsNull()) fail(at, "a hole with no solid before it");
    depth = 2 * std::sqrt(solidBox_.SquareExtent()) + 1;
  } else {
    depth = positive(v, at, "depth");
  }
  return BRepPrimAPI_MakeCylinder(gp_Ax2(pnt(p), dir(d)), diameter / 2, depth).Shape();
}

void Reader::cutPendingHoles() {
  if (holes_.empty()) return;
  std::vector<BodyTool> tools;
  for (const PendingHole& h : holes_) tools.push_back(h.tool);
  std::string fault;
  // A failing batch is cut again hole by hole (from the body as it was) to name the hole at
  // fault.
  if (!cutBody(solid_, tools, &fault))
    for (const PendingHole& h : holes_)
      if (!combineBody(solid_, h.tool.shape, h.tool.featureId, true, &fault)) fail(h.at, fault);
  holes_.clear();
}

ShapeFile Reader::readFile(const json& f, const Ptr& at) {
  std::string name = text(f, at, "file");
  std::filesystem::path path = name;
  if (path.is_relative()) path = folder_ / path;
  ShapeFile sf;
  std::string fault;
  if (!readShapeFile(path.string(), &sf, &fault)) fail(at / "file", fault);
  if (std::string lost = untranslatedWarning(path.string(), sf); !lost.empty())
    part_.warnings.push_back(lost);
  double factor = sf.unit ? sf.unit->siFactor / part_.lengthUnit.siFactor : 1.0;
  return scaledFile(sf, factor);
}

int Reader::itemId(const json& f, const Ptr& at, const char* key) {
  if (!f.is_object() || !f.contains(key)) return nextId_++;
  int id = integer(f, at, key);
  if (id <= 0) fail(at / key, "an id that is not positive");
  return id;
}

std::unique_ptr<CurveItem> Reader::curveItem(const json& v, const Ptr& at, Feature* feature,
                                             bool component) {
  allowOnly(v, at,
            {"point", "line", "arc", "circle", "ellipse", "spline", "polygon", "id", "color",
             "line_style", "inactive"});
  int kinds = 0;
  for (const char* k : {"point", "line", "arc", "circle", "ellipse", "spline", "polygon"})
    kinds += v.contains(k);
  if (kinds > 1) fail(at, "more than one curve in one item");
  auto c = std::make_unique<CurveItem>();
  c->geom = readCurve(v, at);
  c->id = itemId(v, at, "id");
  c->feature = feature;
  c->component = component;
  c->inactive = flag(v, at, "inactive", false);
  if (v.contains("color")) {
    std::string name = text(v, at, "color");
    c->color = hostColorCode(name);
    if (c->color < 0) fail(at / "color", "an unknown colour \"" + name + "\"");
  }
  if (v.contains("line_style")) {
    static const char* styles[] = {"solid", "dotted", "centreline", "phantom", "dashed"};
    std::string s = text(v, at, "line_style");
    auto it = std::find(std::begin(styles), std::end(styles), s);
    if (it == std::end(styles)) fail(at / "line_style", "an unknown line style \"" + s + "\"");
    c->lineStyle = int(it - std::begin(styles));
  }
  return c;
}

void Reader::readFeature(const json& f, const Ptr& at, int index) {
  // Holes read so far are cut before anything else is read, so that faults come in file order.
  if (!f.is_object() || !f.contains("type") || f["type"] != "hole") cutPendingHoles();
  if (!f.is_object()) fail(at, "a feature (an object) is needed here");
  auto feature = std::make_unique<Feature>();
  Feature* fe = feature.get();
  allowOnly(f, at,
            {"id",    "type",       "number",  "name",      "status",      "visible",     "hidden",
             "group", "appearance", "item_id", "add",       "cut",         "hole",        "file",
             "plane", "surfaces",   "origin",  "normal",    "x_direction", "y_direction", "size",
             "from",  "to",         "curve",   "composite", "inactive"});
  fe->id = integer(f, at, "id");
  if (fe->id <= 0) fail(at / "id", "an id that is not positive");
  fe->type = text(f, at, "type");
  if (!kFeatureTypes.count(fe->type))
    fail(at / "type", "an unknown feature type \"" + fe->type + "\"");
  fe->number = integer(f, at, "number", index + 1);
  fe->name = text(f, at, "name", fe->type + "_" + std::to_string(fe->id));
  std::string status = text(f, at, "status", std::string("active"));
  if (status == "active")
    fe->status = kFeatureActive;
  else if (status == "suppressed")
    fe->status = kFeatureSuppressed;
  else if (status == "failed")
    fe->status = kFeatureFailed;
  else
    fail(at / "status", "an unknown feature status \"" + status + "\"");
  fe->visible = flag(f, at, "visible", true);
  fe->hidden = flag(f, at, "hidden", false);
  fe->group = text(f, at, "group", std::string());
  if (f.contains("appearance")) fe->appearance = readAppearance(f["appearance"], at / "appearance");
  part_.features.push_back(std::move(feature));
  // A suppressed feature has no geometry, nor has one that the active representation excludes.
  if (fe->status == kFeatureSuppressed || exclude_.count(fe->id)) return;

  std::string fault;
  const std::string& t = fe->type;
  if (t == "protrusion" || t == "cut" || t == "hole" || t == "import") {
    TopoDS_Shape tool;
    if (t == "protrusion") tool = readPrimitive(member(f, at, "add"), at / "add");
    if (t == "cut") tool = readPrimitive(member(f, at, "cut"), at / "cut");
    if (t == "hole") tool = readHole(member(f, at, "hole"), at / "hole");
    FaceColours colours;
    if (t == "import") {
      ShapeFile sf = readFile(f, at);
      tool = sf.shape;
      colours = coloursWithin(sf.faceColours, tool);
      // The file's colour of the whole shape is the feature's, unless the model file gives one.
      if (sf.colour && !fe->appearance) {
        fe->appearance = appearanceOfFileColour(*sf.colour);
      }
      if (!TopExp_Explorer(tool, TopAbs_SOLID).More()) {
        quilts_.push_back({tool, fe->id, 0, colours});
        return;
      }
    }
    // Consecutive holes are cut together when the next feature needs the body.
    if (t == "hole") {
      holes_.push_back({{tool, fe->id}, at});
      return;
    }
    bool cut = t == "cut";
    if (!combineBody(solid_, tool, fe->id, cut, &fault, &colours)) fail(at, fault);
    if (!cut) BRepBndLib::Add(tool, solidBox_);
  } else if (t == "quilt") {
    TopoDS_Shape s;
    FaceColours colours;
    if (f.contains("file")) {
      ShapeFile sf = readFile(f, at);
      s = sf.shape;
      colours = coloursWithin(sf.faceColours, s);
    } else if (f.contains("plane")) {
      Ptr in = at / "plane";
      const json& p = f["plane"];
      allowOnly(p, in, {"origin", "normal", "x_direction", "width", "height"});
      gp_Ax3 ax(pnt(vec3(p, in, "origin")), dir(direction(p, in, "normal", Vec3{0, 0, 1})),
                dir(direction(p, in, "x_direction", Vec3{1, 0, 0})));
      double w = positive(p, in, "width"), h = positive(p, in, "height");
      s = BRepBuilderAPI_MakeFace(gp_Pln(ax), -w / 2, w / 2, -h / 2, h / 2).Face();
    } else {
      s = readPrimitive(member(f, at, "surfaces"), at / "surfaces");
    }
    quilts_.push_back({s, fe->id, itemId(f, at, "item_id"), colours});
  } else if (t == "datum_plane") {
    auto s = std::make_unique<SurfaceItem>();
    Vec3 o = vec3(f, at, "origin", Vec3{0, 0, 0});
    Vec3 n = direction(f, at, "normal", Vec3{0, 0, 1});
    Vec3 x = direction(f, at, "x_direction", std::abs(n[0]) > 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0});
    if (std::fabs(dir(n).Dot(dir(x))) > 1e-9)
      fail(at / "x_direction", "not at right angles to the normal");
    double w = 100, h = 100;
    if (f.contains("size")) {
      const json& sz = f["size"];
      if (!sz.is_array() || sz.size() != 2) fail(at / "size", "two numbers are needed here");
      w = number(sz[0], at / "size" / 0);
      h = number(sz[1], at / "size" / 1);
      if (w < 0 || h < 0) fail(at / "size" / (w < 0 ? 0 : 1), "a negative size");
      if (w == 0 || h == 0) fail(at / "size" / (w == 0 ? 0 : 1), "a size of zero");
    }
    s->face = BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(pnt(o), dir(n), dir(x))), -w / 2, w / 2, -h / 2,
                                      h / 2)
                  .Face();
    s->datumPlane = true;
    s->id = itemId(f, at, "item_id");
    s->feature = fe;
    later_.push_back(std::move(s));
  } else if (t == "datum_axis") {
    auto a = std::make_unique<AxisItem>();
    a->from = vec3(f, at, "from");
    a->to = vec3(f, at, "to");
    if (a->from == a->to) fail(at / "to", "an axis of length zero");
    a->id = itemId(f, at, "item_id");
    a->feature = fe;
    later_.push_back(std::move(a));
  } else if (t == "csys") {
    auto c = std::make_unique<CsysItem>();
    c->origin = vec3(f, at, "origin", Vec3{0, 0, 0});
    c->x = direction(f, at, "x_direction", Vec3{1, 0, 0});
    Vec3 y = direction(f, at, "y_direction", Vec3{0, 1, 0});
    gp_Dir xd = dir(c->x), yd = dir(y);
    if (std::fabs(xd.Dot(yd)) > 1e-9)
      fail(at / "y_direction", "not at right angles to the x direction");
    gp_Dir zd = xd.Crossed(yd);
    c->y = y;
    c->z = vec(zd);
    c->id = itemId(f, at, "item_id");
    c->feature = fe;
    later_.push_back(std::move(c));
  } else if (t == "curve") {
    if (f.contains("composite")) {
      const json& parts = f["composite"];
      Ptr in = at / "composite";
      if (!parts.is_array() || parts.empty()) fail(in, "a list of component curves is needed here");
      auto comp = std::make_unique<CurveItem>();
      comp->geom.entity = kCurveComposite;
      comp->id = itemId(f, at, "item_id");
      comp->feature = fe;
      comp->inactive = flag(f, at, "inactive", false);
      for (size_t i = 0; i < parts.size(); ++i) {
        auto c = curveItem(parts[i], in / i, fe, true);
        comp->components.push_back(c.get());
        later_.push_back(std::move(c));
      }
      later_.push_back(std::move(comp));
    } else {
      auto c = curveItem(member(f, at, "curve"), at / "curve", fe, false);
      if (f.contains("item_id")) c->id = itemId(f, at, "item_id");
      c->inactive = c->inactive || flag(f, at, "inactive", false);
      later_.push_back(std::move(c));
    }
  }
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
  double tol = std::max(1e-7, diagonal_ * 1e-6);
  // Only the surfaces whose box holds the point are measured exactly.
  std::vector<SurfaceItem*> surfaces;
  for (auto* s : part_.itemsOf<SurfaceItem>(ItemType::Surface))
    if (!s->datumPlane) surfaces.push_back(s);
  Bnd_BoundSortBox sorted;
  if (!list.empty() && !surfaces.empty()) {
    Handle(Bnd_HArray1OfBox) boxes = new Bnd_HArray1OfBox(1, int(surfaces.size()));
    for (size_t k = 0; k < surfaces.size(); ++k) {
      Bnd_Box& b = boxes->ChangeValue(int(k) + 1);
      BRepBndLib::Add(surfaces[k]->face, b, false);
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
    const TColStd_ListOfInteger& near = surfaces.empty() ? none : sorted.Compare(around);
    for (TColStd_ListOfInteger::Iterator k(near); k.More(); k.Next()) {
      SurfaceItem* s = surfaces[k.Value() - 1];
      BRepExtrema_DistShapeShape d(v, s->face);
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
  if (root.contains("appearance"))
    part_.appearance = readAppearance(root["appearance"], Ptr("/appearance"));
  if (root.contains("view")) part_.viewMatrix = matrix4(root["view"], Ptr("/view"));

  // Ids: features and explicit item ids first, so that the ids given out after them are free.
  const json& fs = member(root, Ptr(), "features");
  if (!fs.is_array()) fail(Ptr("/features"), "a list of features is needed here");
  auto claim = [&](const json& v, const Ptr& at) {
    if (!v.is_number_integer()) return;
    int id = v.get<int>();
    if (!ids_.insert(id).second) fail(at, "the id " + std::to_string(id) + " is used twice");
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

  cutPendingHoles();
  indexGeometry(part_, solid_, quilts_, &nextId_);
  for (auto& item : later_) {
    if (item->feature) item->feature->items.push_back(item.get());
    part_.addItem(std::move(item));
  }
  for (auto& f : part_.features)
    std::sort(f->items.begin(), f->items.end(), [](Item* a, Item* b) { return a->id < b->id; });
  if (!part_.shape.IsNull()) {
    Bnd_Box box;
    BRepBndLib::Add(part_.shape, box);
    if (!box.IsVoid()) diagonal_ = std::sqrt(box.SquareExtent());
  }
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
  std::set<std::string> names;
  for (size_t i = 0; i < list.size(); ++i) {
    Ptr ia = at / "instances" / i;
    allowOnly(list[i], ia, {"name", "features"});
    FamilyInstance fi;
    fi.name = text(list[i], ia, "name");
    if (fi.name.empty()) fail(ia / "name", "an empty instance name");
    std::string upper = fi.name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    if (!names.insert(upper).second)
      fail(ia / "name", "the instance \"" + fi.name + "\" is named twice");
    json changes = json::object();
    if (list[i].contains("features")) {
      changes = list[i]["features"];
      if (!changes.is_object())
        fail(ia / "features", "an object of feature changes is needed here");
      for (auto it = changes.begin(); it != changes.end(); ++it) {
        char* end = nullptr;
        long id = std::strtol(it.key().c_str(), &end, 10);
        if (it.key().empty() || *end || !part_.feature(int(id)))
          fail(ia / "features" / it.key(),
               "the instance changes \"" + it.key() + "\", which names no feature");
        if (!it.value().is_object())
          fail(ia / "features" / it.key(), "an object of changes is needed here");
        if (it.value().contains("id") || it.value().contains("type"))
          fail(ia / "features" / it.key(), "an instance cannot change a feature's id or type");
      }
    }
    fi.features = std::make_shared<const json>(std::move(changes));
    part_.instances.push_back(std::move(fi));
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
    rep.id = int(i) + 1;
    rep.name = text(list[i], ia, "name");
    std::string upper = rep.name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    if (rep.name.empty() || upper == "MASTER REP")
      fail(ia / "name", "a representation needs a name of its own");
    if (!names.insert(upper).second)
      fail(ia / "name", "the representation \"" + rep.name + "\" is named twice");
    if (list[i].contains("exclude")) {
      const json& ex = list[i]["exclude"];
      if (!ex.is_array()) fail(ia / "exclude", "a list of feature ids is needed here");
      for (size_t k = 0; k < ex.size(); ++k) {
        if (!ex[k].is_number_integer() || !part_.feature(ex[k].get<int>()))
          fail(ia / "exclude" / k, "the exclusion names no feature");
        rep.exclude.push_back(ex[k].get<int>());
      }
    }
    part_.simpreps.push_back(std::move(rep));
  }
}

void defaultView(PartGeometry& part) {
  // An isometric view: the model seen from (1, 1, 1) with z up; row i holds where axis i goes.
  const double r[3] = {-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
  const double u[3] = {-1 / std::sqrt(6.0), -1 / std::sqrt(6.0), 2 / std::sqrt(6.0)};
  const double b[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
  for (int i = 0; i < 3; ++i) part.viewMatrix[i] = {r[i], u[i], b[i], 0};
  part.viewMatrix[3] = {0, 0, 0, 1};
}

// "plate.prt.3" gives "plate", "prt" and 3; "plate.prt" gives "plate", "prt" and 0.
void splitFileName(const std::string& path, std::string* name, std::string* type, int* version) {
  std::string file = std::filesystem::path(path).filename().string();
  *version = 0;
  size_t dot = file.rfind('.');
  if (dot != std::string::npos && dot + 1 < file.size() && file.size() - dot <= 10 &&
      std::all_of(file.begin() + dot + 1, file.end(),
                  [](unsigned char c) { return std::isdigit(c); })) {
    *version = std::atoi(file.c_str() + dot + 1);
    file.resize(dot);
  }
  dot = file.rfind('.');
  *type = dot == std::string::npos ? "" : file.substr(dot + 1);
  *name = dot == std::string::npos ? file : file.substr(0, dot);
}

std::string kernelFault(const Standard_Failure& f) {
  std::string what = f.GetMessageString() ? f.GetMessageString() : "";
  if (what.empty()) what = f.DynamicType()->Name();
  return "the geometry kernel failed: " + what;
}

// Runs one step of a load; whatever it throws becomes the load error, so that no fault of a
// file leaves the host's load calls as an exception.
template <class Step>
std::unique_ptr<PartGeometry> guardedLoad(LoadError* error, Step step) {
  try {
    return step();
  } catch (const FileFault& f) {
    error->place = f.place;
    error->fault = f.fault;
  } catch (const Standard_Failure& f) {
    error->fault = kernelFault(f);
  } catch (const std::exception& e) {
    error->fault = std::string("the host cannot read it: ") + e.what();
  }
  return nullptr;
}

// Builds the part a model file describes; `name` replaces the file's name when not empty.
std::unique_ptr<PartGeometry> buildPart(std::shared_ptr<const json> root, const std::string& path,
                                        const std::set<int>& exclude, const std::string& name,
                                        int activeRep, LoadError* error) {
  auto part = std::make_unique<PartGeometry>();
  std::string type;
  int version;
  splitFileName(path, &part->name, &type, &version);
  if (!name.empty()) part->name = name;
  defaultView(*part);
  part->source = root;
  part->sourcePath = path;
  part->activeRep = activeRep;
  return guardedLoad(error, [&] {
    Reader(path, *part, exclude).read(*root);
    return std::move(part);
  });
}

}  // namespace

std::string LoadError::text() const {
  std::string s = file + ": ";
  if (!place.empty()) s += place + ": ";
  return s + fault;
}

std::unique_ptr<PartGeometry> loadPartText(const std::string& text, const std::string& path,
                                           LoadError* error) {
  *error = LoadError{path, "", ""};
  json root;
  if (!parseModelText(text, &root, &error->place, &error->fault)) return nullptr;
  return buildPart(std::make_shared<const json>(std::move(root)), path, {}, "", -1, error);
}

std::unique_ptr<PartGeometry> buildFamilyInstance(const PartGeometry& generic,
                                                  const std::string& name, LoadError* error) {
  *error = LoadError{generic.sourcePath, "", ""};
  const FamilyInstance* instance = nullptr;
  for (const auto& fi : generic.instances)
    if (strcasecmp(fi.name.c_str(), name.c_str()) == 0) instance = &fi;
  if (!instance || !generic.source) {
    error->fault = "the part has no instance \"" + name + "\"";
    return nullptr;
  }
  return guardedLoad(error, [&] {
    json root = *generic.source;
    root.erase("family_table");
    for (auto& f : root["features"])
      if (f.is_object() && f.contains("id") && f["id"].is_number_integer()) {
        std::string key = std::to_string(f["id"].get<int>());
        if (instance->features->contains(key)) f.merge_patch((*instance->features)[key]);
      }
    return buildPart(std::make_shared<const json>(std::move(root)), generic.sourcePath, {},
                     instance->name, -1, error);
  });
}

std::unique_ptr<PartGeometry> buildRepresentation(const PartGeometry& part, int repId,
                                                  LoadError* error) {
  *error = LoadError{part.sourcePath, "", ""};
  std::set<int> exclude;
  if (repId != -1) {
    auto rep = std::find_if(part.simpreps.begin(), part.simpreps.end(),
                            [&](const SimpRep& r) { return r.id == repId; });
    if (rep == part.simpreps.end()) {
      error->fault = "the part has no representation " + std::to_string(repId);
      return nullptr;
    }
    exclude.insert(rep->exclude.begin(), rep->exclude.end());
  }
  if (!part.source) {
    error->fault = "the part was not read from a model file";
    return nullptr;
  }
  return buildPart(part.source, part.sourcePath, exclude, part.name, repId, error);
}

std::unique_ptr<PartGeometry> partFromShape(const std::string& name, const ShapeFile& sf,
                                            const UnitDef& unit) {
  auto part = std::make_unique<PartGeometry>();
  part->name = name;
  if (sf.colour) {
    part->appearance = appearanceOfFileColour(*sf.colour);
  }
  part->lengthUnit = unit;
  part->unitSystem = unit.name + " kg s";
  defaultView(*part);
  auto feature = std::make_unique<Feature>();
  feature->id = 1;
  feature->number = 1;
  feature->type = "import";
  feature->name = name;
  part->features.push_back(std::move(feature));
  OwnedBody solid;
  std::vector<QuiltPiece> quilts;
  TopExp_Explorer ex(sf.shape, TopAbs_SOLID);
  if (ex.More()) {
    solid.shape = ex.Current();
    for (TopExp_Explorer f(solid.shape, TopAbs_FACE); f.More(); f.Next())
      solid.owner.Bind(f.Current(), 1);
    solid.colours = coloursWithin(sf.faceColours, solid.shape);
  }
  for (TopExp_Explorer sh(sf.shape, TopAbs_SHELL, TopAbs_SOLID); sh.More(); sh.Next())
    quilts.push_back({sh.Current(), 1, 0, coloursWithin(sf.faceColours, sh.Current())});
  for (TopExp_Explorer f(sf.shape, TopAbs_FACE, TopAbs_SHELL); f.More(); f.Next())
    quilts.push_back({f.Current(), 1, 0, coloursWithin(sf.faceColours, f.Current())});
  int next = 2;
  indexGeometry(*part, solid, quilts, &next);
  return part;
}

Appearance readAppearanceIn(const nlohmann::json& root, const nlohmann::json& value,
                            const nlohmann::json::json_pointer& at) {
  PartGeometry scratch;
  return Reader("", scratch, {}).appearanceIn(root, value, at);
}

std::unique_ptr<PartGeometry> loadOwnGeometry(std::shared_ptr<const json> root,
                                              const std::string& path,
                                              const std::set<int>& reserved, LoadError* error) {
  *error = LoadError{path, "", ""};
  auto part = std::make_unique<PartGeometry>();
  std::string type;
  int version;
  splitFileName(path, &part->name, &type, &version);
  defaultView(*part);
  part->source = root;
  part->sourcePath = path;
  return guardedLoad(error, [&] {
    Reader reader(path, *part, {});
    reader.reserve(reserved);
    reader.read(*root);
    return std::move(part);
  });
}

std::unique_ptr<PartGeometry> loadPartFile(const std::string& path, LoadError* error) {
  *error = LoadError{path, "", ""};
  std::string name, type;
  int version;
  splitFileName(path, &name, &type, &version);
  if (isStepPath(path)) {
    return guardedLoad(error, [&]() -> std::unique_ptr<PartGeometry> {
      ShapeFile sf;
      std::string fault;
      if (!readShapeFile(path, &sf, &fault)) {
        error->fault = fault;
        return nullptr;
      }
      int solids = 0;
      for (TopExp_Explorer ex(sf.shape, TopAbs_SOLID); ex.More(); ex.Next()) ++solids;
      if (solids > 1) {
        error->fault = "it holds " + std::to_string(solids) + " solids, not one part";
        return nullptr;
      }
      auto part = partFromShape(name, sf, *sf.unit);
      if (std::string lost = untranslatedWarning(path, sf); !lost.empty())
        part->warnings.push_back(lost);
      return part;
    });
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error->fault = "the file does not exist";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error->fault = "the file cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  return loadPartText(text.str(), path, error);
}

}  // namespace vexhost
