// Loading a part: a part model file (read by modelfile::Reader), a family-table instance or a
// simplified representation built again from the file, or a STEP file opened directly; the
// faults of every step become the load error.
#include "ModelFile.h"

#include <strings.h>

#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ModelReader.h"
#include "ModelText.h"

namespace vexhost {
namespace {

using modelfile::coloursWithin;
using modelfile::Reader;

void defaultView(PartGeometry& part) {
  // An isometric view: the model seen from (1, 1, 1) with z up; row i holds where axis i goes.
  const double r[3] = {-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
  const double u[3] = {-1 / std::sqrt(6.0), -1 / std::sqrt(6.0), 2 / std::sqrt(6.0)};
  const double b[3] = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
  // Row i is model axis i in screen terms (right, up, toward the viewer); for example the z axis
  // (i = 2) maps to (0, 2/√6, 1/√3), so it points straight up on the screen and partly toward the
  // viewer.
  for (int i = 0; i < 3; ++i) part.viewMatrix[i] = {r[i], u[i], b[i], 0};
  // The last row is left without translation, so only the rotation above applies.
  part.viewMatrix[3] = {0, 0, 0, 1};
}

// "plate.prt.3" gives "plate", "prt" and 3; "plate.prt" gives "plate", "prt" and 0.
void splitFileName(const std::string& path, std::string* name, std::string* type, int* version) {
  // Directories are dropped, so only the file name itself is split.
  std::string file = std::filesystem::path(path).filename().string();
  *version = 0;
  size_t dot = file.rfind('.');
  // A trailing part counts as a version only when it is one to nine digits, so atoi stays within
  // int; "plate.prt.12345678901" has no version and splits into "plate.prt" and type
  // "12345678901".
  if (dot != std::string::npos && dot + 1 < file.size() && file.size() - dot <= 10 &&
      std::all_of(file.begin() + dot + 1, file.end(),
                  [](unsigned char c) { return std::isdigit(c); })) {
    *version = std::atoi(file.c_str() + dot + 1);
    // Removing ".3" here lets the second rfind find the type's dot.
    file.resize(dot);
  }
  // A name with no dot left gets an empty type and keeps the whole name.
  dot = file.rfind('.');
  *type = dot == std::string::npos ? "" : file.substr(dot + 1);
  *name = dot == std::string::npos ? file : file.substr(0, dot);
}

std::string kernelFault(const Standard_Failure& f) {
  std::string what = f.GetMessageString() ? f.GetMessageString() : "";
  // With no message, the exception's dynamic type name is reported instead.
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
  // A step may also set `error->fault` itself and return null; that fault is kept, because nothing
  // is thrown.
  return nullptr;
}

// Builds the part a model file describes; `name` replaces the file's name when not empty.
std::unique_ptr<PartGeometry> buildPart(std::shared_ptr<const json> root, const std::string& path,
                                        const std::set<int>& exclude, const std::string& name,
                                        int activeRep, LoadError* error) {
  auto part = std::make_unique<PartGeometry>();
  std::string type;
  int version;
  // Only the name is used; the type and version are discarded.
  splitFileName(path, &part->name, &type, &version);
  if (!name.empty()) part->name = name;
  defaultView(*part);
  part->source = root;
  part->sourcePath = path;
  part->activeRep = activeRep;
  // `part` is captured by reference and moved out only on success; if the Reader throws, the
  // half-built part is destroyed and null is returned.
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
  // A parse failure fills place and fault directly, without going through guardedLoad.
  if (!parseModelText(text, &root, &error->place, &error->fault)) return nullptr;
  // activeRep -1 is the master, with nothing excluded.
  return buildPart(std::make_shared<const json>(std::move(root)), path, {}, "", -1, error);
}

std::unique_ptr<PartGeometry> buildFamilyInstance(const PartGeometry& generic,
                                                  const std::string& name, LoadError* error) {
  *error = LoadError{generic.sourcePath, "", ""};
  const FamilyInstance* instance = generic.familyInstance(name);
  // Both checks come before any copying; an instance cannot be built without the generic's source
  // JSON.
  if (!instance || !generic.source) {
    error->fault = "the part has no instance \"" + name + "\"";
    return nullptr;
  }
  return guardedLoad(error, [&] {
    // The generic without its table: a copy of the whole table per instance would make a
    // table of many instances cost the square of its length.
    json root = json::object();
    // Every member except "family_table" is copied, so the built instance has no instances of its
    // own.
    for (auto it = generic.source->begin(); it != generic.source->end(); ++it)
      if (it.key() != "family_table") root[it.key()] = it.value();
    for (auto& f : root["features"])
      if (f.is_object() && f.contains("id") && f["id"].is_number_integer()) {
        std::string key = std::to_string(f["id"].get<int>());
        // merge_patch follows JSON Merge Patch: members in the change replace those of the
        // feature, and a null member removes one.
        if (instance->features->contains(key)) f.merge_patch((*instance->features)[key]);
      }
    // buildPart wraps the Reader in its own guardedLoad, so reader faults land in `error` with
    // their place.
    return buildPart(std::make_shared<const json>(std::move(root)), generic.sourcePath, {},
                     instance->name, -1, error);
  });
}

std::unique_ptr<PartGeometry> buildRepresentation(const PartGeometry& part, int repId,
                                                  LoadError* error) {
  *error = LoadError{part.sourcePath, "", ""};
  std::set<int> exclude;
  // -1 asks for the master, so no representation is looked up and nothing is excluded.
  if (repId != -1) {
    auto rep = std::find_if(part.simpreps.begin(), part.simpreps.end(),
                            [&](const SimpRep& r) { return r.id == repId; });
    if (rep == part.simpreps.end()) {
      error->fault = "the part has no representation " + std::to_string(repId);
      return nullptr;
    }
    exclude.insert(rep->exclude.begin(), rep->exclude.end());
  }
  // A missing representation is reported before a missing source, because of the order of these
  // checks.
  if (!part.source) {
    error->fault = "the part was not read from a model file";
    return nullptr;
  }
  // The rebuilt part keeps the current name, which may be an instance name, and records repId as
  // active.
  return buildPart(part.source, part.sourcePath, exclude, part.name, repId, error);
}

std::unique_ptr<PartGeometry> partFromShape(const std::string& name, const ShapeFile& sf,
                                            const UnitDef& unit) {
  auto part = std::make_unique<PartGeometry>();
  part->name = name;
  // Without a file colour, the part keeps the Appearance defaults.
  if (sf.colour) {
    part->appearance = appearanceOfFileColour(*sf.colour);
  }
  part->lengthUnit = unit;
  part->unitSystem = unit.name + " kg s";
  defaultView(*part);
  // One "import" feature with id 1 owns all geometry of the shape.
  auto feature = std::make_unique<Feature>();
  feature->id = 1;
  feature->number = 1;
  feature->type = "import";
  feature->name = name;
  part->features.push_back(std::move(feature));
  OwnedBody solid;
  std::vector<QuiltPiece> quilts;
  TopExp_Explorer ex(sf.shape, TopAbs_SOLID);
  // Only the first solid is taken; loadPartFile refuses shapes with more than one solid.
  if (ex.More()) {
    solid.shape = ex.Current();
    for (TopExp_Explorer f(solid.shape, TopAbs_FACE); f.More(); f.Next())
      solid.owner.Bind(f.Current(), 1);
    solid.colours = coloursWithin(sf.faceColours, solid.shape);
  }
  // Shells inside a solid are skipped, so only free shells become quilts.
  for (TopExp_Explorer sh(sf.shape, TopAbs_SHELL, TopAbs_SOLID); sh.More(); sh.Next())
    quilts.push_back({sh.Current(), 1, 0, coloursWithin(sf.faceColours, sh.Current())});
  // Faces inside a shell are skipped, so only loose faces become quilts of their own.
  for (TopExp_Explorer f(sf.shape, TopAbs_FACE, TopAbs_SHELL); f.More(); f.Next())
    quilts.push_back({f.Current(), 1, 0, coloursWithin(sf.faceColours, f.Current())});
  // Id 1 is held by the import feature, so the counter indexGeometry advances starts at 2.
  int next = 2;
  indexGeometry(*part, solid, quilts, &next);
  return part;
}

Appearance readAppearanceIn(const nlohmann::json& root, const nlohmann::json& value,
                            const nlohmann::json::json_pointer& at) {
  PartGeometry scratch;
  // No guardedLoad wraps this call, so faults reach the caller as thrown.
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
    // Reserving before read lets readLayers accept the reserved ids as layer items.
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
  // STEP files go through readShapeFile, not the JSON reader; a fault set inside the lambda
  // survives because guardedLoad only changes `error` on a throw.
  if (isStepPath(path)) {
    return guardedLoad(error, [&]() -> std::unique_ptr<PartGeometry> {
      ShapeFile sf;
      std::string fault;
      if (!readShapeFile(path, &sf, &fault)) {
        error->fault = fault;
        return nullptr;
      }
      int solids = 0;
      // Every solid is counted: zero solids still loads (quilts only), while 3 gives "it holds 3
      // solids, not one part".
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
  // The error_code overload does not throw; a missing path and a directory both report that the
  // file does not exist.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error->fault = "the file does not exist";
    return nullptr;
  }
  // Binary mode passes the bytes through unchanged to the text parser.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error->fault = "the file cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The part's name then comes from `path` inside buildPart.
  return loadPartText(text.str(), path, error);
}

}  // namespace vexhost
