// Part models in session: the handle table, the part reader registered with the session,
// version resolution of model file names, and the summary cadhost prints.
#include "PartModel.h"

#include <vexwin/paths.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>

#include "Measure.h"
#include "ModelFile.h"
#include "host/Session.h"
#include "host/Text.h"

namespace vexhost {
namespace {

// One registered handle: the part that owns it, the object's address (which is also the key), and
// its kind.
struct HandleEntry {
  PartModel* owner;
  const void* object;
  int kind;  // ItemType, or -1 for a contour
};

// Immortal: the plug-in may still ask about handles while the process ends.
std::unordered_map<const void*, HandleEntry>& handles() {
  static auto* table = new std::unordered_map<const void*, HandleEntry>();
  return *table;
}

// The kind must match, so a surface handle cannot be used as an edge. A part no longer known to
// the session makes its handles fail even while its entries remain.
const void* lookup(const void* handle, int kind, PartModel** owner) {
  auto it = handles().find(handle);
  if (it == handles().end() || it->second.kind != kind) return nullptr;
  if (!Session::instance().model(it->second.owner->handle())) return nullptr;
  if (owner) *owner = it->second.owner;
  return it->second.object;
}

std::string fileStamp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  char text[32];
  // The whole file content is hashed and printed as 16 zero-padded hex digits, so the stamp
  // changes whenever the bytes change.
  std::snprintf(text, sizeof text, "%016zx", std::hash<std::string>{}(bytes.str()));
  return text;
}

// "plate.prt" names the highest version beside it ("plate.prt.3"), or itself when none.
std::string resolveVersion(const std::string& posixPath) {
  ModelFileName split = splitModelFileName(std::filesystem::path(posixPath).filename().string());
  // A path that already names a version is returned as given.
  if (split.version > 0) return posixPath;
  std::filesystem::path folder = std::filesystem::path(posixPath).parent_path();
  std::string base = lowerCase(std::filesystem::path(posixPath).filename().string());
  std::string best = posixPath;
  int bestVersion = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    std::string name = entry.path().filename().string();
    ModelFileName s = splitModelFileName(name);
    // Only strictly higher versions whose name and extension match, ignoring case, replace the
    // best. For example, with "plate.prt.1" and "plate.prt.3" present, the result is
    // "plate.prt.3". With no versioned file, the path comes back unchanged.
    if (s.version <= bestVersion) continue;
    if (lowerCase(s.name + "." + s.extension) != base) continue;
    best = (folder / name).string();
    bestVersion = s.version;
  }
  return best;
}

// Runs at static initialisation so the "prt" reader is known before any load; the bool itself is
// unused.
const bool kRegistered = [] {
  Session::registerModelReader("prt", readPartModel);
  return true;
}();

}  // namespace

// The geometry must be moved in before registerHandles, which walks its items.
PartModel::PartModel(std::unique_ptr<PartGeometry> part)
    : Model(PRO_MDL_PART, widen(part->name)), geometry(std::move(part)) {
  registerHandles();
  nameTextureFiles();
}

void PartModel::nameTextureFiles() {
  auto name = [](OwnAppearance& a) {
    // Only appearances that have a texture file get textureName, set to the Windows form of that
    // path.
    if (a && a->textureFile) a->textureName = vexwin::toWindowsPath(*a->textureFile);
  };
  name(geometry->appearance);
  for (const auto& f : geometry->features) name(f->appearance);
  for (SurfaceItem* s : geometry->itemsOf<SurfaceItem>(ItemType::Surface)) name(s->appearance);
}

PartModel::~PartModel() {
  // Removing the entries keeps a destroyed part's addresses from resolving.
  unregisterHandles();
}

void PartModel::registerHandles() {
  for (const auto& i : geometry->items()) {
    // Each surface's contours are registered as well, under kind -1, so contourOf can find them.
    handles()[i.get()] = {this, i.get(), int(i->type)};
    if (i->type == ItemType::Surface)
      for (const auto& c : static_cast<SurfaceItem*>(i.get())->contours)
        handles()[c.get()] = {this, c.get(), -1};
  }
}

void PartModel::unregisterHandles() {
  // This scans the whole table; erase returns the next iterator, which keeps the loop valid.
  for (auto it = handles().begin(); it != handles().end();)
    it = it->second.owner == this ? handles().erase(it) : std::next(it);
}

void PartModel::replaceGeometry(std::unique_ptr<PartGeometry> next) {
  // The old handles are unregistered first, so old addresses stop resolving. The old geometry is
  // kept alive in retired_ so pointers already handed out still refer to live memory.
  unregisterHandles();
  retired_.push_back(std::move(geometry));
  geometry = std::move(next);
  registerHandles();
  nameTextureFiles();
}

ProType proTypeOf(ItemType t) {
  switch (t) {
    case ItemType::Surface:
      return PRO_SURFACE;
    case ItemType::Edge:
      return PRO_EDGE;
    case ItemType::Curve:
      return PRO_CURVE;
    case ItemType::Quilt:
      return PRO_QUILT;
    case ItemType::Axis:
      return PRO_AXIS;
    case ItemType::Csys:
      return PRO_CSYS;
  }
  // Any value outside the six cases gives PRO_TYPE_UNUSED.
  return PRO_TYPE_UNUSED;
}

PartModel* partOf(ProMdl model) {
  // Null for unknown handles and for models that are not parts.
  return dynamic_cast<PartModel*>(Session::instance().model(model));
}

template <class T>
T* itemOf(const void* handle, PartModel** owner) {
  static_assert(std::is_base_of_v<Item, T>);
  // The kind is chosen at compile time from T; any other Item subclass maps to Csys.
  ItemType kind = std::is_same_v<T, SurfaceItem> ? ItemType::Surface
                  : std::is_same_v<T, EdgeItem>  ? ItemType::Edge
                  : std::is_same_v<T, CurveItem> ? ItemType::Curve
                  : std::is_same_v<T, QuiltItem> ? ItemType::Quilt
                  : std::is_same_v<T, AxisItem>  ? ItemType::Axis
                                                 : ItemType::Csys;
  return static_cast<T*>(const_cast<void*>(lookup(handle, int(kind), owner)));
}
// These explicit instantiations let other files link against the template defined here.
template SurfaceItem* itemOf<SurfaceItem>(const void*, PartModel**);
template EdgeItem* itemOf<EdgeItem>(const void*, PartModel**);
template CurveItem* itemOf<CurveItem>(const void*, PartModel**);
template QuiltItem* itemOf<QuiltItem>(const void*, PartModel**);
template AxisItem* itemOf<AxisItem>(const void*, PartModel**);
template CsysItem* itemOf<CsysItem>(const void*, PartModel**);

Contour* contourOf(const void* handle, PartModel** owner) {
  return static_cast<Contour*>(const_cast<void*>(lookup(handle, -1, owner)));
}

std::unique_ptr<Model> readPartModel(const std::string& posixPath, std::string* error) {
  // The version is resolved before loading, so the stored path, version and stamp describe the
  // file actually read.
  std::string path = resolveVersion(posixPath);
  LoadError loadError;
  std::unique_ptr<PartGeometry> part = loadPartFile(path, &loadError);
  if (!part) {
    *error = loadError.text();
    return nullptr;
  }
  return partModelOf(std::move(part), path);
}

std::unique_ptr<Model> partModelOf(std::unique_ptr<PartGeometry> part, const std::string& path) {
  // Load warnings go to the session messages before the model is built.
  for (const std::string& warning : part->warnings) Session::instance().messages().warn(warning);
  auto model = std::make_unique<PartModel>(std::move(part));
  model->file = std::filesystem::absolute(path).lexically_normal().string();
  model->version = splitModelFileName(std::filesystem::path(path).filename().string()).version;
  model->stamp = fileStamp(path);
  return model;
}

std::string modelSummary(const Model& model) {
  // Assemblies delegate to assemblySummary; other models that are not parts give the empty string.
  if (model.type == PRO_MDL_ASSEMBLY) return assemblySummary(model);
  auto* p = dynamic_cast<const PartModel*>(&model);
  if (!p) return "";
  const PartGeometry& g = *p->geometry;
  std::ostringstream out;
  out.precision(10);
  out << "part " << g.name << ": units " << g.lengthUnit.name << " " << g.massUnit.name;
  if (g.material) out << ", material " << g.material->name << " density " << g.material->density;
  out << "\n";
  // The counts are indexed by ItemType value, so its six values must be 0 to 5.
  int counts[6] = {};
  for (const auto& i : g.items()) ++counts[int(i->type)];
  out << "  items: " << counts[int(ItemType::Surface)] << " surfaces, "
      << counts[int(ItemType::Edge)] << " edges, " << counts[int(ItemType::Curve)] << " curves, "
      << counts[int(ItemType::Quilt)] << " quilts, " << counts[int(ItemType::Axis)] << " axes, "
      << counts[int(ItemType::Csys)] << " coordinate systems\n";
  for (const auto& f : g.features) {
    out << "  feature " << f->id << " #" << f->number << " " << f->type << " \"" << f->name << "\"";
    // Only a status other than active is printed.
    if (f->status != kFeatureActive) out << " status " << f->status;
    if (!f->visible) out << " not shown";
    if (f->hidden) out << " hidden";
    if (!f->group.empty()) out << " group " << f->group;
    out << ": " << f->items.size() << " items\n";
  }
  for (const auto& l : g.layers) {
    out << "  layer \"" << l.name << "\" status " << l.status << ":";
    for (int id : l.ids) out << " " << id;
    out << "\n";
  }
  MassProps m = massProperties(g);
  out << "  mass properties: volume " << m.volume << " area " << m.area << " mass " << m.mass
      << " centre " << m.centre[0] << " " << m.centre[1] << " " << m.centre[2] << "\n";
  Vec3 lo, hi;
  // The outline line appears only when outlineBox reports a box.
  if (outlineBox(g, &lo, &hi))
    out << "  outline: " << lo[0] << " " << lo[1] << " " << lo[2] << " to " << hi[0] << " " << hi[1]
        << " " << hi[2] << "\n";
  return out.str();
}

}  // namespace vexhost
