// A part model in the host's session: the kernel's part behind a vexhost::Model, and the
// table that turns item handles (surfaces, edges, curves, quilts, axes, contours) back into
// items of a part in session.
#pragma once

#include <ProGeomitem.h>

#include <memory>
#include <string>
#include <vector>

#include "PartGeometry.h"
#include "host/Model.h"
#include "part/ModelSummary.h"

namespace vexhost {

struct PartModel : Model {
  explicit PartModel(std::unique_ptr<PartGeometry> part);
  ~PartModel() override;

  // Puts new geometry (another representation) in place: the old items' handles are refused
  // from then on, while their memory stays until the model goes.
  void replaceGeometry(std::unique_ptr<PartGeometry> next);

  std::unique_ptr<PartGeometry> geometry;
  std::string stamp;  // version stamp: changes whenever the file's bytes do

 private:
  void registerHandles();
  void unregisterHandles();
  // Texture names that name a file beside the model file become that file's full path.
  void nameTextureFiles();
  std::vector<std::unique_ptr<PartGeometry>> retired_;
};

// The host's item type of a kernel item type.
ProType proTypeOf(ItemType type);

// The part of a model handle; null when the handle is no part in session.
PartModel* partOf(ProMdl model);
inline PartModel* partOf(ProSolid solid) {
  return partOf(static_cast<ProMdl>(solid));
}

// The item behind a handle and its part; null when the handle is no live item of that type.
template <class T>
T* itemOf(const void* handle, PartModel** owner = nullptr);
Contour* contourOf(const void* handle, PartModel** owner = nullptr);

// Reads a part model file or STEP file (POSIX path; "name.prt" without a version takes the
// highest "name.prt.N" beside it). Null and *error ("file: place: fault") on failure.
std::unique_ptr<Model> readPartModel(const std::string& posixPath, std::string* error);
// The part or assembly (`type`) a name or path names: the model in session of that name, else
// the file loaded (a bare name from the working directory). The host's status on failure.
ProError solidInSessionOrLoaded(const wchar_t* name, ProMdlType type, Model** out);

// The part model in session of a part read from the file at `path` (its warnings reported).
std::unique_ptr<Model> partModelOf(std::unique_ptr<PartGeometry> part, const std::string& path);


}  // namespace vexhost
