// The part model file reader's state and steps, shared by the files that hold them:
// ModelReader.cpp (the file's members: units, appearances, layers, family table,
// representations) and ModelFeatures.cpp (the features). ModelFile.cpp drives it.
#pragma once

#include <Bnd_Box.hxx>
#include <TopoDS_Shape.hxx>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Appearance.h"
#include "JsonValues.h"
#include "PartGeometry.h"
#include "ShapeFiles.h"
#include "Topology.h"

namespace vexhost::modelfile {

// The coloured faces that lie in `within`, as face colours of a body.
FaceColours coloursWithin(const std::vector<std::pair<TopoDS_Shape, Rgb>>& faces,
                          const TopoDS_Shape& within);

// Reads a part model file's JSON into a part; throws FileFault at the first fault.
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
  Feature* readFeatureHeader(const json& f, const Ptr& at, int index);
  void readBodyFeature(const json& f, const Ptr& at, Feature* fe);
  void readQuiltFeature(const json& f, const Ptr& at, Feature* fe);
  void readDatumPlane(const json& f, const Ptr& at, Feature* fe);
  void readDatumAxis(const json& f, const Ptr& at, Feature* fe);
  void readCsys(const json& f, const Ptr& at, Feature* fe);
  void readCurveFeature(const json& f, const Ptr& at, Feature* fe);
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

}  // namespace vexhost::modelfile
