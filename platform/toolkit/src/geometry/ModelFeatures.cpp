// The features of a part model file: solids built from primitives, holes, imported shapes,
// quilts, datums and curves, each with its place in the file for the faults.
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Pln.hxx>

#include "Colors.h"
#include "FileShapes.h"
#include "ModelReader.h"
#include "OcctVectors.h"

namespace vexhost::modelfile {
namespace {

// The feature types readFeatureHeader accepts; each one has a branch in readFeature, so a feature
// past the header is always read by one of them.
const std::set<std::string> kFeatureTypes = {"protrusion",  "cut",        "hole", "import", "quilt",
                                             "datum_plane", "datum_axis", "csys", "curve"};

}  // namespace

// Keeps the colours of only those listed faces found among `within`'s faces, in list order;
// `index` maps each kept face to its colour's position in `rgb`, so the first kept face gets 0.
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

// A cylinder from `point` along `direction` (down the z axis when none is given) with radius
// diameter / 2. "depth" must be present; any text other than "through" reaches kernelSize and
// fails as not a number.
TopoDS_Shape Reader::readHole(const json& v, const Ptr& at) {
  allowOnly(v, at, {"point", "direction", "diameter", "depth"});
  Vec3 p = vec3(v, at, "point");
  Vec3 d = direction(v, at, "direction", Vec3{0, 0, -1});
  double diameter = kernelSize(v, at, "diameter");
  double depth = 0;
  const json& dv = member(v, at, "depth");
  if (dv.is_string() && dv.get<std::string>() == "through") {
    // A through hole is sized from solidBox_, which holds nothing until a protrusion or solid
    // import has been read.
    if (solid_.shape.IsNull()) fail(at, "a hole with no solid before it");
    // Twice the box's diagonal plus one: a diagonal of 10 gives 21, so a hole starting within the
    // box runs out past its far side in any direction.
    depth = 2 * std::sqrt(solidBox_.SquareExtent()) + 1;
  } else {
    depth = kernelSize(v, at, "depth");
  }
  return BRepPrimAPI_MakeCylinder(gp_Ax2(pnt(p), dir(d)), diameter / 2, depth).Shape();
}

// Cuts every hole read since the last other feature in one call; when the batch fails, the first
// hole whose own cut fails raises the fault at its place. When each hole cuts on its own, the body
// keeps those cuts and nothing fails.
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
  // Emptied so the next run of holes does not cut these again.
  holes_.clear();
}

// A relative file name is taken from folder_, an absolute one as it is. A reading fault is placed
// at the feature's "file" member; content the translation lost only adds a warning to the part.
ShapeFile Reader::readFile(const json& f, const Ptr& at) {
  std::string name = text(f, at, "file");
  std::filesystem::path path = name;
  if (path.is_relative()) path = folder_ / path;
  ShapeFile sf;
  std::string fault;
  // A STEP file's geometry is translated straight into the model's unit.
  if (!readShapeFile(path.string(), &sf, &fault, &part_.lengthUnit)) fail(at / "file", fault);
  if (std::string lost = untranslatedWarning(path.string(), sf); !lost.empty())
    part_.warnings.push_back(lost);
  return sf;
}

// A missing key takes the next free number from nextId_. A given id must be positive and does not
// advance nextId_.
int Reader::itemId(const json& f, const Ptr& at, const char* key) {
  if (!f.is_object() || !f.contains(key)) return nextId_++;
  int id = integer(f, at, key);
  if (id <= 0) fail(at / key, "an id that is not positive");
  return id;
}

// An item may name at most one kind of curve; one naming none is passed to readCurve as it is.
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
    // hostColorCode's negative result marks a name it does not know.
    c->color = hostColorCode(name);
    if (c->color < 0) fail(at / "color", "an unknown colour \"" + name + "\"");
  }
  if (v.contains("line_style")) {
    // The style is the name's position in this list: "solid" is 0 and "phantom" is 3.
    static const char* styles[] = {"solid", "dotted", "centreline", "phantom", "dashed"};
    std::string s = text(v, at, "line_style");
    auto it = std::find(std::begin(styles), std::end(styles), s);
    if (it == std::end(styles)) fail(at / "line_style", "an unknown line style \"" + s + "\"");
    c->lineStyle = int(it - std::begin(styles));
  }
  return c;
}

// Every feature that is not a hole cuts the pending holes first, a non-object included, before it
// fails.
void Reader::readFeature(const json& f, const Ptr& at, int index) {
  // Holes read so far are cut before any other feature is read, so that its faults come after
  // theirs; within a run of holes, a hole's reading fault comes before an earlier hole's cut.
  if (!f.is_object() || !f.contains("type") || f["type"] != "hole") cutPendingHoles();
  if (!f.is_object()) fail(at, "a feature (an object) is needed here");
  Feature* fe = readFeatureHeader(f, at, index);
  // A suppressed feature has no geometry, nor has one that the active representation excludes.
  if (fe->status == kFeatureSuppressed || exclude_.count(fe->id)) return;

  const std::string& t = fe->type;
  if (t == "protrusion" || t == "cut" || t == "hole" || t == "import")
    readBodyFeature(f, at, fe);
  else if (t == "quilt")
    readQuiltFeature(f, at, fe);
  else if (t == "datum_plane")
    readDatumPlane(f, at, fe);
  else if (t == "datum_axis")
    readDatumAxis(f, at, fe);
  else if (t == "csys")
    readCsys(f, at, fe);
  else if (t == "curve")
    readCurveFeature(f, at, fe);
}

// The members every feature has; the feature joins the part.
Feature* Reader::readFeatureHeader(const json& f, const Ptr& at, int index) {
  // The part owns the feature through its unique_ptr; `fe` stays valid after the move into
  // part_.features, since moving the pointer does not move the feature.
  auto feature = std::make_unique<Feature>();
  Feature* fe = feature.get();
  // The members of all feature types together, so a member belonging to another type, such as
  // "plane" on a protrusion, passes here.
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
  // Without "number" a feature counts from 1 by its position: index 2 gives 3.
  fe->number = integer(f, at, "number", index + 1);
  // For example, type "hole" with id 7 is named "hole_7" by default.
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
  return fe;
}

// A feature that adds to or cuts the solid, or an imported shape (a quilt when it has no solid).
void Reader::readBodyFeature(const json& f, const Ptr& at, Feature* fe) {
  // member fails when the object named by the type, "add", "cut" or "hole", is absent.
  const std::string& t = fe->type;
  std::string fault;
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
    // An imported file with no solid in it becomes a quilt with item id 0 and does not touch the
    // body or its box.
    if (!TopExp_Explorer(tool, TopAbs_SOLID).More()) {
      quilts_.push_back({tool, fe->id, 0, colours});
      return;
    }
  }
  // Consecutive holes are cut together when the next feature needs the body.
  if (t == "hole") {
    // The hole waits for cutPendingHoles; it never grows solidBox_.
    holes_.push_back({{tool, fe->id}, at});
    return;
  }
  bool cut = t == "cut";
  // Only an import passes face colours here; for other features `colours` is empty.
  if (!combineBody(solid_, tool, fe->id, cut, &fault, &colours)) fail(at, fault);
  // The box grows only with added material; cuts do not shrink it.
  if (!cut) BRepBndLib::Add(tool, solidBox_);
}

// A quilt: surfaces of a file, a plane, or primitives' surfaces.
void Reader::readQuiltFeature(const json& f, const Ptr& at, Feature* fe) {
  TopoDS_Shape s;
  FaceColours colours;
  // A file wins over "plane", and "plane" over "surfaces"; with none of them, member fails at
  // "surfaces".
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
    // A rectangle centred on the origin, width along the x direction and height across it.
    s = BRepBuilderAPI_MakeFace(gp_Pln(ax), -w / 2, w / 2, -h / 2, h / 2).Face();
  } else {
    s = readPrimitive(member(f, at, "surfaces"), at / "surfaces");
  }
  quilts_.push_back({s, fe->id, itemId(f, at, "item_id"), colours});
}

void Reader::readDatumPlane(const json& f, const Ptr& at, Feature* fe) {
  auto s = std::make_unique<SurfaceItem>();
  Vec3 o = vec3(f, at, "origin", Vec3{0, 0, 0});
  Vec3 n = direction(f, at, "normal", Vec3{0, 0, 1});
  // The default x direction is the y axis when the normal lies near the x axis, so the two are
  // never close to parallel. A normal of (1, 1, 0) / √2 has 0.707 in x, takes (1, 0, 0) and fails
  // the check below unless an x direction is given.
  Vec3 x = direction(f, at, "x_direction", std::abs(n[0]) > 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0});
  if (std::fabs(dir(n).Dot(dir(x))) > 1e-9)
    fail(at / "x_direction", "not at right angles to the normal");
  // A datum plane without "size" is 100 by 100.
  double w = 100, h = 100;
  if (f.contains("size")) {
    const json& sz = f["size"];
    if (!sz.is_array() || sz.size() != 2) fail(at / "size", "two numbers are needed here");
    w = number(sz[0], at / "size" / 0);
    h = number(sz[1], at / "size" / 1);
    // The fault names the first bad value: a negative width is placed at size/0.
    if (w < 0 || h < 0) fail(at / "size" / (w < 0 ? 0 : 1), "a negative size");
    if (w == 0 || h == 0) fail(at / "size" / (w == 0 ? 0 : 1), "a size of zero");
  }
  s->face =
      BRepBuilderAPI_MakeFace(gp_Pln(gp_Ax3(pnt(o), dir(n), dir(x))), -w / 2, w / 2, -h / 2, h / 2)
          .Face();
  s->datumPlane = true;
  s->id = itemId(f, at, "item_id");
  s->feature = fe;
  later_.push_back(std::move(s));
}

void Reader::readDatumAxis(const json& f, const Ptr& at, Feature* fe) {
  auto a = std::make_unique<AxisItem>();
  a->from = vec3(f, at, "from");
  a->to = vec3(f, at, "to");
  // Only exactly equal end points fail; points a hair apart pass.
  if (a->from == a->to) fail(at / "to", "an axis of length zero");
  a->id = itemId(f, at, "item_id");
  a->feature = fe;
  later_.push_back(std::move(a));
}

void Reader::readCsys(const json& f, const Ptr& at, Feature* fe) {
  auto c = std::make_unique<CsysItem>();
  c->origin = vec3(f, at, "origin", Vec3{0, 0, 0});
  c->x = direction(f, at, "x_direction", Vec3{1, 0, 0});
  Vec3 y = direction(f, at, "y_direction", Vec3{0, 1, 0});
  gp_Dir xd = dir(c->x), yd = dir(y);
  if (std::fabs(xd.Dot(yd)) > 1e-9)
    fail(at / "y_direction", "not at right angles to the x direction");
  // z is x cross y, so the frame is right-handed; both inputs are unit length and at right angles,
  // so z is too.
  gp_Dir zd = xd.Crossed(yd);
  c->y = y;
  c->z = vec(zd);
  c->id = itemId(f, at, "item_id");
  c->feature = fe;
  later_.push_back(std::move(c));
}

// A curve feature: one curve, or a composite of component curves.
void Reader::readCurveFeature(const json& f, const Ptr& at, Feature* fe) {
  if (f.contains("composite")) {
    const json& parts = f["composite"];
    Ptr in = at / "composite";
    // An empty list fails as well as a non-list.
    if (!parts.is_array() || parts.empty()) fail(in, "a list of component curves is needed here");
    auto comp = std::make_unique<CurveItem>();
    comp->geom.entity = kCurveComposite;
    comp->id = itemId(f, at, "item_id");
    comp->feature = fe;
    comp->inactive = flag(f, at, "inactive", false);
    // Each component is a CurveItem marked as a component and owned by later_, pushed ahead of the
    // composite, which keeps only raw pointers to them.
    for (size_t i = 0; i < parts.size(); ++i) {
      auto c = curveItem(parts[i], in / i, fe, true);
      comp->components.push_back(c.get());
      later_.push_back(std::move(c));
    }
    later_.push_back(std::move(comp));
  } else {
    auto c = curveItem(member(f, at, "curve"), at / "curve", fe, false);
    // The feature's "item_id" replaces the curve's own id, which may already have taken a number
    // from nextId_.
    if (f.contains("item_id")) c->id = itemId(f, at, "item_id");
    // The curve is inactive when either the feature or the curve item says so.
    c->inactive = c->inactive || flag(f, at, "inactive", false);
    later_.push_back(std::move(c));
  }
}

}  // namespace vexhost::modelfile
