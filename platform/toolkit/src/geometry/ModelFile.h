// Loading a part: a native part model file "name.prt" (optionally "name.prt.N"), a JSON
// description (platform/toolkit/README-models.md), or a STEP file opened directly. A file that
// fails loads nothing and reports the file, the place in it and the fault.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "PartGeometry.h"
#include "ShapeFiles.h"

namespace vexhost {

struct LoadError {
  std::string file;
  std::string place;  // a JSON pointer ("/features/2/add/box/size/0"), "line L, column C", or empty
  std::string fault;
  std::string text() const;  // "file: place: fault"
};

// Builds the family table instance `name` of a part read from a model file: the generic's
// file with the instance's feature changes, named after the instance, without a family table.
std::unique_ptr<PartGeometry> buildFamilyInstance(const PartGeometry& generic,
                                                  const std::string& name, LoadError* error);

// Builds the part again with the simplified representation `repId` active (-1: the master):
// the representation's excluded features make no geometry.
std::unique_ptr<PartGeometry> buildRepresentation(const PartGeometry& part, int repId,
                                                  LoadError* error);

// A part of one STEP shape (its first solid, its free shells and faces as quilts) in `unit`,
// with the file's colours.
std::unique_ptr<PartGeometry> partFromShape(const std::string& name, const ShapeFile& file,
                                            const UnitDef& unit);

// The own features, layers and appearances of a model other than a part (an assembly's in-place
// geometry), given as a part model file's members; `reserved` ids belong to other objects of
// the model (components): they are not handed out and may stand on layers.
std::unique_ptr<PartGeometry> loadOwnGeometry(std::shared_ptr<const nlohmann::json> root,
                                              const std::string& path,
                                              const std::set<int>& reserved, LoadError* error);

// An appearance value of a model file (an object or a name of the file's "appearances"); throws
// the file fault of JsonValues.h.
Appearance readAppearanceIn(const nlohmann::json& root, const nlohmann::json& value,
                            const nlohmann::json::json_pointer& at);

// Loads a part model file or a STEP/BREP file; null with `error` filled on failure.
std::unique_ptr<PartGeometry> loadPartFile(const std::string& path, LoadError* error);

// Loads the JSON text of a part model file; `path` names it in errors and anchors the
// relative paths of STEP and BREP files it names.
std::unique_ptr<PartGeometry> loadPartText(const std::string& text, const std::string& path,
                                           LoadError* error);

}  // namespace vexhost
