// Reading assemblies: ".asm" model files (components loaded into session, own features read as
// a part's) and STEP files holding a product tree or several solids. A file that fails leaves
// the session as it was.
#include <ProAsmcomppath.h>

#include <TopExp_Explorer.hxx>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "AssemblyModel.h"
#include "JsonValues.h"
#include "ModelFile.h"
#include "ModelText.h"
#include "ShapeFiles.h"
#include "host/Session.h"
#include "host/Text.h"

namespace vexhost {
namespace {

// Harness names longer than this fail, and uniqueName cuts generated names to it, a "_N" suffix
// included.
constexpr size_t kNameLength = 31;          // the host's model names
// An assembly holding only parts has depth 1, and each level of sub-assembly adds one; any depth
// above this value is refused.
constexpr int kMaxDepth = PRO_MAX_ASSEM_LEVEL - 1;  // ids a component path holds
// The same text ends the fault of every level that fails for depth, so loadComponentModel can
// match it with ends_with and report it once.
const std::string kTooDeep = "components nested deeper than " + std::to_string(kMaxDepth) +
                             " levels, more than a component path holds";

// Assembly files being read, outermost first (a file met again is refused by the session).
std::vector<std::string>& reading() {
  // One list for the process, pushed and popped around each readAssemblyJson call in
  // readAssemblyModel; its size is the current nesting of assembly files.
  static std::vector<std::string> files;
  return files;
}

// Models a failed read took into session go again, users first.
class SessionChanges {
 public:
  // The snapshot must be taken before anything loads, since undo erases every model not present
  // here.
  SessionChanges() {
    for (Model* m : Session::instance().models()) before_.insert(m);
  }
  void undo() {
    // A copy of the session's list, so eraseModel can change the session while the loop still
    // walks it.
    auto all = Session::instance().models();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (!before_.count(*it)) Session::instance().eraseModel(*it, false);
  }

 private:
  // Models are compared by address only.
  std::set<Model*> before_;
};

// Parts and other non-assembly models count as depth 0, so a component adds 1 + its model's depth.
int depthOf(const Model* m) {
  auto* a = dynamic_cast<const AssemblyModel*>(m);
  return a ? a->depth : 0;
}

// Rows 0 to 2 of the result are the x, y and z axes and row 3 is the origin. With no placement the
// result is the identity. Otherwise y loses its part along x and is normalised, and z = x × y,
// giving a right-handed frame. Example: x=(1,0,0) and y=(1,1,0) give d=1, y=(0,1,0), n=1 and
// z=(0,0,1).
Matrix4 readPlacement(const json& c, const Ptr& at) {
  Matrix4 m{};
  m[3][3] = 1;
  if (!c.contains("placement")) {
    for (int i = 0; i < 3; ++i) m[i][i] = 1;
    return m;
  }
  const json& p = c["placement"];
  Ptr pa = at / "placement";
  allowOnly(p, pa, {"origin", "x_direction", "y_direction"});
  Vec3 o = vec3(p, pa, "origin", Vec3{0, 0, 0});
  Vec3 x = direction(p, pa, "x_direction", Vec3{1, 0, 0});
  Vec3 y = vec3(p, pa, "y_direction", Vec3{0, 1, 0});
  double d = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
  for (int k = 0; k < 3; ++k) y[k] -= d * x[k];
  double n = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
  // A y_direction that is parallel to x_direction has nothing left after the projection, so it
  // fails rather than dividing by almost zero.
  if (n < 1e-9) fail(pa / "y_direction", "a direction along x_direction");
  for (double& v : y) v /= n;
  Vec3 z{x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
  for (int k = 0; k < 3; ++k) {
    m[0][k] = x[k];
    m[1][k] = y[k];
    m[2][k] = z[k];
    m[3][k] = o[k];
  }
  return m;
}

// The feature is owned by the assembly's features vector through a unique_ptr, so the returned
// pointer stays valid after later push_backs; callers store it in the component's feature field.
Feature* addComponentFeature(AssemblyModel& a, int id, int number, const std::string& name,
                             int status, bool visible, const std::string& group) {
  auto f = std::make_unique<Feature>();
  f->id = id;
  f->number = number;
  f->type = "component";
  f->name = name;
  f->status = status;
  f->visible = visible;
  f->group = group;
  Feature* out = f.get();
  a.geometry->features.push_back(std::move(f));
  return out;
}

// Harnesses: models of their own in session, owned by the assembly that lists them.
void readHarnesses(const json& root, AssemblyModel& a, const std::string& path) {
  // With no "harnesses" key there are none. With a "harnesses" key, any entry that fails throws,
  // and the session models added by earlier entries stay until the caller undoes them.
  if (!root.contains("harnesses")) return;
  const json& list = root["harnesses"];
  Ptr at("/harnesses");
  if (!list.is_array()) fail(at, "a list of harnesses is needed here");
  for (size_t i = 0; i < list.size(); ++i) {
    Ptr ha = at / i;
    const json& h = list[i];
    allowOnly(h, ha, {"name", "units", "appearance", "radius", "points"});
    auto g = std::make_unique<PartGeometry>();
    g->name = text(h, ha, "name");
    if (g->name.empty() || g->name.size() > kNameLength)
      fail(ha / "name", "a name of 1 to 31 characters is needed here");
    // A harness without its own "units" takes the assembly's length unit.
    g->lengthUnit = a.geometry->lengthUnit;
    if (h.contains("units")) {
      std::string unit = text(h, ha, "units");
      auto found = findLengthUnit(unit);
      if (!found) fail(ha / "units", "an unknown length unit \"" + unit + "\"");
      g->lengthUnit = *found;
    }
    g->unitSystem = g->lengthUnit.name + " kg s";
    if (h.contains("appearance")) g->appearance = readAppearanceIn(root, h["appearance"], ha / "appearance");
    for (int k = 0; k < 4; ++k) g->viewMatrix[k][k] = 1;
    std::wstring name = widen(g->name);
    // A harness name clashes only with a part already in session. Because each harness is added to
    // the session as soon as it is read, a repeated name in the same list also fails.
    if (Session::instance().findModel(PRO_MDL_PART, name))
      fail(ha / "name", "a model named \"" + g->name + "\" is in session already");
    auto harness = std::make_unique<HarnessModel>(std::move(g));
    harness->radius = positive(h, ha, "radius");
    const json& points = member(h, ha, "points");
    // A harness path needs at least two points, so there is at least one segment.
    if (!points.is_array() || points.size() < 2)
      fail(ha / "points", "a list of two or more points is needed here");
    for (size_t k = 0; k < points.size(); ++k) harness->points.push_back(vec3(points[k], ha / "points" / k));
    // The session owns the harness after addModel; the assembly keeps only the raw pointer, found
    // again through the handle addModel returns.
    harness->owner = &a;
    harness->file = path;
    a.harnesses.push_back(static_cast<HarnessModel*>(
        Session::instance().model(Session::instance().addModel(std::move(harness)))));
  }
}

// One component as its entry reads, before the assembly that holds it is made.
struct ReadComponent {
  // Held until the AssemblyModel exists, because the component feature can only be added to its
  // geometry after that.
  AssemblyComponent c;
  int number, status;
  bool visible;
  std::string name, group;
};

// The model a component's "file" names, loaded into session (or found there).
Model* loadComponentModel(const json& c, const Ptr& at, const std::filesystem::path& folder) {
  // The file is resolved against the folder of the assembly file, not the working directory.
  std::string file = text(c, at, "file");
  std::filesystem::path full = folder / file;
  std::error_code ec;
  bool exists = std::filesystem::is_regular_file(full, ec);
  // Only an unversioned name is searched for among versions, matched case-insensitively. Example:
  // "bolt.prt" is accepted when "BOLT.prt.3" exists.
  if (!exists && splitModelFileName(full.filename().string()).version == 0) {
    // "name.prt" also names its versions "name.prt.N".
    std::string base = lowerCase(full.filename().string());
    for (const auto& e : std::filesystem::directory_iterator(
             full.parent_path().empty() ? "." : full.parent_path(), ec)) {
      ModelFileName s = splitModelFileName(e.path().filename().string());
      if (s.version > 0 && lowerCase(s.name + "." + s.extension) == base) exists = true;
    }
  }
  if (!exists) fail(at / "file", "the file \"" + full.string() + "\" does not exist");
  std::string fault;
  // An ".asm" file loads back through readAssemblyModel, which is registered for that extension,
  // so the depth check and the reading stack apply to every nested level.
  Model* model = Session::instance().loadModel(full.lexically_normal().string(), &fault);
  // Nesting too deep is told once, not wrapped in the path of every level.
  if (!model && fault.ends_with(kTooDeep)) fail(at / "file", kTooDeep);
  if (!model) fail(at / "file", fault);
  // Only parts and assemblies can be components; any other model type that loads is refused.
  if (model->type != PRO_MDL_PART && model->type != PRO_MDL_ASSEMBLY)
    fail(at / "file", "\"" + file + "\" is no part or assembly");
  return model;
}

// Component i of the list; its id joins `ids`, and `depth` grows to hold its model.
ReadComponent readComponent(const json& root, size_t i, const std::filesystem::path& folder,
                            std::set<int>* ids, int* depth) {
  Ptr at = Ptr("/components") / i;
  const json& c = root["components"][i];
  allowOnly(c, at,
            {"id", "number", "name", "file", "placement", "explode", "status", "visible", "group",
             "appearance"});
  ReadComponent r;
  r.c.id = integer(c, at, "id");
  // Ids must be positive and unique in the list; a repeat fails on its second use.
  if (r.c.id <= 0) fail(at / "id", "an id that is not positive");
  if (!ids->insert(r.c.id).second)
    fail(at / "id", "the id " + std::to_string(r.c.id) + " is used twice");
  // When "number" is absent it defaults to the 1-based position in the list.
  r.number = integer(c, at, "number", int(i) + 1);
  r.c.model = loadComponentModel(c, at, folder);
  *depth = std::max(*depth, 1 + depthOf(r.c.model));
  if (*depth > kMaxDepth) fail(at / "file", kTooDeep);
  // When "name" is absent it defaults to the loaded model's name.
  r.name = text(c, at, "name", narrow(r.c.model->name));
  r.c.placement = readPlacement(c, at);
  r.c.explode = vec3(c, at, "explode", Vec3{0, 0, 0});
  // Only "active" (the default) and "suppressed" are accepted.
  std::string status = text(c, at, "status", std::string("active"));
  if (status == "active")
    r.status = kFeatureActive;
  else if (status == "suppressed")
    r.status = kFeatureSuppressed;
  else
    fail(at / "status", "an unknown component status \"" + status + "\"");
  r.visible = flag(c, at, "visible", true);
  r.group = text(c, at, "group", std::string());
  if (c.contains("appearance"))
    r.c.appearance = readAppearanceIn(root, c["appearance"], at / "appearance");
  return r;
}

// The assembly's own features and layers, read as a part's; the components' ids are taken.
std::unique_ptr<PartGeometry> readOwnGeometry(const json& root, const std::string& path,
                                              const std::set<int>& ids) {
  // A separate JSON object shaped as a part model carries only the keys a part reader knows;
  // "features" defaults to an empty list.
  auto own = std::make_shared<json>(json::object());
  (*own)["type"] = "part";
  for (const char* key : {"units", "appearances", "appearance", "view", "layers"})
    if (root.contains(key)) (*own)[key] = root[key];
  (*own)["features"] = root.contains("features") ? root["features"] : json::array();
  LoadError error;
  std::unique_ptr<PartGeometry> geometry = loadOwnGeometry(own, path, ids, &error);
  // A load failure is rethrown as FileFault with its place, so readAssemblyModel reports it like
  // any other fault.
  if (!geometry) throw FileFault{error.place, error.fault};
  return geometry;
}

// The simplified representations: each excludes components by id.
void readSimplifiedReps(const json& root, const std::set<int>& ids, PartGeometry* geometry) {
  if (!root.contains("simplified_reps")) return;
  const json& list = root["simplified_reps"];
  Ptr at("/simplified_reps");
  if (!list.is_array()) fail(at, "a list of representations is needed here");
  for (size_t i = 0; i < list.size(); ++i) {
    Ptr ra = at / i;
    allowOnly(list[i], ra, {"name", "exclude"});
    SimpRep rep;
    // Representation ids are 1-based positions in the list.
    rep.id = int(i) + 1;
    rep.name = text(list[i], ra, "name");
    if (list[i].contains("exclude")) {
      const json& ex = list[i]["exclude"];
      if (!ex.is_array()) fail(ra / "exclude", "a list of component ids is needed here");
      for (size_t k = 0; k < ex.size(); ++k) {
        // Each exclusion must be an integer that is the id of a listed component; repeats are kept
        // as they stand.
        if (!ex[k].is_number_integer() || !ids.count(ex[k].get<int>()))
          fail(ra / "exclude" / k, "the exclusion names no component");
        rep.exclude.push_back(ex[k].get<int>());
      }
    }
    geometry->simpreps.push_back(std::move(rep));
  }
}

// The order matters. Components load first, which fixes the ids and depth. Own geometry is read
// next, so it can avoid those ids. Features are renumbered, the assembly is made, and component
// features are added. Simplified reps and harnesses come last, because both need the ids or the
// assembly.
std::unique_ptr<AssemblyModel> readAssemblyJson(const json& root, const std::string& path) {
  if (!root.is_object()) fail(Ptr(), "an assembly model (an object) is needed");
  // A missing "type" counts as "assembly".
  std::string type = text(root, Ptr(), "type", std::string("assembly"));
  if (type != "assembly")
    fail(Ptr("/type"), "a model of type \"" + type + "\" where an assembly is needed");
  allowOnly(root, Ptr(),
            {"type", "units", "appearances", "appearance", "view", "exploded", "components",
             "features", "layers", "harnesses", "simplified_reps"});
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const json& cs = member(root, Ptr(), "components");
  if (!cs.is_array()) fail(Ptr("/components"), "a list of components is needed here");

  std::vector<ReadComponent> read;
  std::set<int> ids;
  // The assembly itself counts as one level even with no components.
  int depth = 1;
  for (size_t i = 0; i < cs.size(); ++i)
    read.push_back(readComponent(root, i, folder, &ids, &depth));

  std::unique_ptr<PartGeometry> geometry = readOwnGeometry(root, path, ids);
  // Own features are numbered after the components. Example: with 3 components, an own feature
  // numbered 1 becomes 4.
  int offset = int(read.size());
  for (auto& f : geometry->features) f->number += offset;

  auto a = std::make_unique<AssemblyModel>(std::move(geometry));
  a->depth = depth;
  a->exploded = flag(root, Ptr(), "exploded", false);
  for (ReadComponent& r : read) {
    // Component features go after the own features in the features vector but carry the lower
    // numbers.
    r.c.feature = addComponentFeature(*a, r.c.id, r.number, r.name, r.status, r.visible, r.group);
    a->components.push_back(r.c);
  }
  // Needed before component(id) can find anything; indexComponents has to run again if components
  // change.
  a->indexComponents();
  readSimplifiedReps(root, ids, a->geometry.get());
  readHarnesses(root, *a, path);
  return a;
}

// ---- STEP assemblies -------------------------------------------------------------------------

class StepBuilder {
 public:
  // Only a reference to the ShapeFile is kept, so the builder must not outlive it.
  StepBuilder(const ShapeFile& file, const std::string& path) : file_(file), path_(path) {}

  // A single root that is an assembly has its instances placed directly in the new top model, with
  // the root's placement folded in. A single root that is not an assembly has each of its solids
  // made a component. Several roots each become one component.
  std::unique_ptr<AssemblyModel> build(const std::string& name) {
    auto root = emptyAssembly(uniqueName(name));
    if (file_.roots.size() == 1) {
      const ShapeFile::Instance& top = file_.roots.front();
      const ShapeFile::Product& p = file_.products[top.product];
      if (p.assembly)
        for (const ShapeFile::Instance& in : p.instances) add(*root, in, &top.placement);
      else
        addSolids(*root, p);
    } else {
      for (const ShapeFile::Instance& in : file_.roots) add(*root, in, nullptr);
    }
    // Sets depth and throws when it is too deep, so the caller's undo removes what was kept.
    finish(*root);
    return root;
  }

 private:
  // file_.unit is dereferenced without a check, so the file reader must have set it.
  std::unique_ptr<AssemblyModel> emptyAssembly(const std::string& name) {
    auto g = std::make_unique<PartGeometry>();
    g->name = name;
    g->lengthUnit = *file_.unit;
    g->unitSystem = file_.unit->name + " kg s";
    for (int i = 0; i < 4; ++i) g->viewMatrix[i][i] = 1;
    auto a = std::make_unique<AssemblyModel>(std::move(g));
    a->file = path_;
    return a;
  }

  // Model names are cut to the host's length and kept unique in the session.
  std::string uniqueName(const std::string& wanted) {
    // An empty wanted name becomes "unnamed".
    std::string base = wanted.empty() ? "unnamed" : wanted;
    if (base.size() > kNameLength) base.resize(kNameLength);
    std::string name = base;
    // Suffixes count up from 2 until a free name is found. The base is cut so that base plus
    // suffix stays within 31 characters. Example: a 31-character name that is taken becomes its
    // first 29 characters plus "_2".
    for (int n = 2; taken(name); ++n) {
      std::string suffix = "_" + std::to_string(n);
      name = base.substr(0, std::min(base.size(), kNameLength - suffix.size())) + suffix;
    }
    // Recorded in lower case, so later names in this build avoid it before it reaches the session.
    used_.insert(lowerCase(name));
    return name;
  }
  // The check is case-insensitive against this build's names and against parts and assemblies
  // already in session.
  bool taken(const std::string& name) const {
    std::wstring w = widen(name);
    return used_.count(lowerCase(name)) ||
           Session::instance().findModel(PRO_MDL_PART, w) ||
           Session::instance().findModel(PRO_MDL_ASSEMBLY, w);
  }

  // The session takes ownership; the pointer it hands back is what components refer to.
  Model* keep(std::unique_ptr<Model> m) {
    m->file = path_;
    return Session::instance().model(Session::instance().addModel(std::move(m)));
  }

  // Wraps one shape in its own ShapeFile, carrying the product's colours, so partFromShape can
  // make a part from it.
  Model* partOfShape(const std::string& name, const TopoDS_Shape& shape,
                     const ShapeFile::Product& p) {
    ShapeFile sf;
    sf.shape = shape;
    sf.colour = p.colour;
    sf.faceColours = p.faceColours;
    auto geometry = partFromShape(uniqueName(name), sf, *file_.unit);
    return keep(std::make_unique<PartModel>(std::move(geometry)));
  }

  // Each solid becomes its own part, named after the product (or the assembly when the product has
  // no name) plus a 1-based count, placed with the identity matrix.
  void addSolids(AssemblyModel& a, const ShapeFile::Product& p) {
    int k = 0;
    Matrix4 unit = identityMatrix();
    for (TopExp_Explorer ex(p.shape, TopAbs_SOLID); ex.More(); ex.Next()) {
      std::string name = (p.name.empty() ? a.geometry->name : p.name) + "_" + std::to_string(++k);
      AssemblyComponent c;
      c.model = partOfShape(name, ex.Current(), p);
      c.placement = unit;
      addComponent(a, c, name);
    }
  }

  int solids(const TopoDS_Shape& s) const {
    int n = 0;
    for (TopExp_Explorer ex(s, TopAbs_SOLID); ex.More(); ex.Next()) ++n;
    return n;
  }

  // Memoised by product index, so a product placed several times yields one shared model. Products
  // with at most one solid that are not assemblies become parts; the rest become sub-assemblies
  // built recursively through add.
  Model* model(int index) {
    auto known = models_.find(index);
    if (known != models_.end()) return known->second;
    const ShapeFile::Product& p = file_.products[index];
    Model* out;
    if (!p.assembly && solids(p.shape) <= 1) {
      out = partOfShape(p.name, p.shape, p);
    } else {
      auto a = emptyAssembly(uniqueName(p.name));
      if (p.colour) a->geometry->appearance = appearanceOfFileColour(*p.colour);
      if (p.assembly)
        for (const ShapeFile::Instance& in : p.instances) add(*a, in, nullptr);
      else
        addSolids(*a, p);
      finish(*a);
      out = keep(std::move(a));
    }
    // The cache entry is made only after the model is built and kept, so its children are already
    // in session.
    models_[index] = out;
    return out;
  }

  void add(AssemblyModel& a, const ShapeFile::Instance& in, const Matrix4* parent) {
    AssemblyComponent c;
    c.model = model(in.product);
    c.placement = in.placement;
    // Placed inside a top product that is not a model of its own.
    if (parent) c.placement = then(in.placement, *parent);
    if (in.colour) {
      c.appearance = appearanceOfFileColour(*in.colour);
    }
    addComponent(a, c, in.name);
  }

  // Ids run 1, 2, 3 in the order of adding, and each feature's number equals its id.
  void addComponent(AssemblyModel& a, AssemblyComponent c, const std::string& name) {
    c.id = int(a.components.size()) + 1;
    c.feature = addComponentFeature(a, c.id, c.id, name, kFeatureActive, true, "");
    a.components.push_back(c);
  }

  // The depth is taken from the components' models, each of which is already final, so it only has
  // to look one level down.
  void finish(AssemblyModel& a) {
    a.indexComponents();
    for (const AssemblyComponent& c : a.components) a.depth = std::max(a.depth, 1 + depthOf(c.model));
    if (a.depth > kMaxDepth) throw FileFault{"", kTooDeep};
  }

  const ShapeFile& file_;
  std::string path_;
  std::set<std::string> used_;
  // Product index to the model made for it, shared by every instance of that product.
  std::map<int, Model*> models_;
};

std::string faultText(const std::string& path, const FileFault& f) {
  // The place is left out when empty. Example: "a.asm: /components/0/id: the id 2 is used twice".
  return path + ": " + (f.place.empty() ? "" : f.place + ": ") + f.fault;
}

}  // namespace

std::unique_ptr<Model> readAssemblyModel(const std::string& posixPath, std::string* error) {
  // The absolute, normalised path is what goes on the stack and into the model's file field.
  std::string path = std::filesystem::absolute(posixPath).lexically_normal().string();
  auto& stack = reading();
  // An assembly read below this many others makes the outermost one too deep whatever it holds:
  // refused before its components load, so that a long chain of files cannot exhaust the stack.
  if (stack.size() > size_t(kMaxDepth)) {
    *error = path + ": " + kTooDeep;
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    *error = path + ": the file does not exist";
    return nullptr;
  }
  // Read as raw bytes and handed whole to parseModelText.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  json root;
  std::string place, fault;
  if (!parseModelText(bytes.str(), &root, &place, &fault)) {
    *error = path + ": " + (place.empty() ? "" : place + ": ") + fault;
    return nullptr;
  }
  // Taken before the read starts, so undo erases every model that components, STEP parts and
  // harnesses brought in for this file.
  SessionChanges changes;
  stack.push_back(path);
  std::unique_ptr<AssemblyModel> a;
  try {
    a = readAssemblyJson(root, path);
  } catch (const FileFault& f) {
    *error = faultText(path, f);
  }
  // The stack is popped whether the read succeeded or threw FileFault.
  stack.pop_back();
  if (!a) {
    changes.undo();
    return nullptr;
  }
  // The model's name and version come from the file name. The split separates a trailing version
  // number, as in "name.prt.N".
  ModelFileName split = splitModelFileName(std::filesystem::path(path).filename().string());
  a->name = widen(split.name);
  a->geometry->name = split.name;
  a->file = path;
  a->version = split.version;
  return a;
}

std::unique_ptr<Model> readStepModel(const std::string& posixPath, std::string* error) {
  ShapeFile file;
  std::string fault;
  if (!readShapeFile(posixPath, &file, &fault)) {
    *error = posixPath + ": " + fault;
    return nullptr;
  }
  int solids = 0;
  // Solids are counted over the whole file's shape, not per product.
  for (TopExp_Explorer ex(file.shape, TopAbs_SOLID); ex.More(); ex.Next()) ++solids;
  std::string name = splitModelFileName(std::filesystem::path(posixPath).filename().string()).name;
  // One solid (with or without free shells and faces) is a part, whatever wraps it.
  if (solids <= 1) {
    try {
      auto part = partFromShape(name, file, *file.unit);
      // A part carries any untranslated-content warning itself, while the assembly path below
      // sends it to the session's messages.
      if (std::string lost = untranslatedWarning(posixPath, file); !lost.empty())
        part->warnings.push_back(lost);
      return partModelOf(std::move(part), posixPath);
    } catch (const Standard_Failure& f) {
      *error = posixPath + ": the geometry kernel failed: " +
               (f.GetMessageString() ? f.GetMessageString() : "");
      return nullptr;
    }
  }
  if (std::string lost = untranslatedWarning(posixPath, file); !lost.empty())
    Session::instance().messages().warn(lost);
  SessionChanges changes;
  try {
    // The builder gets the absolute path, so every model it keeps records the same file.
    auto a = StepBuilder(file, std::filesystem::absolute(posixPath).lexically_normal().string())
                 .build(name);
    return a;
  } catch (const FileFault& f) {
    *error = faultText(posixPath, f);
  } catch (const Standard_Failure& f) {
    *error = posixPath + ": the geometry kernel failed: " +
             (f.GetMessageString() ? f.GetMessageString() : "");
  }
  // Reached only after a caught fault; removes every model the builder kept.
  changes.undo();
  return nullptr;
}

namespace {
// Runs once, during static initialisation of this file, registering one reader for "asm" and one
// for both STEP extensions.
const bool kRegistered = [] {
  Session::registerModelReader("asm", readAssemblyModel);
  for (const char* ext : {"stp", "step"}) Session::registerModelReader(ext, readStepModel);
  return true;
}();
}  // namespace

}  // namespace vexhost
