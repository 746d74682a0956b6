// An assembly model in the host's session: components (each a model in session, placed in the
// assembly's units, with an explode offset), the assembly's own in-place features and layers
// (kept as a part geometry, so the part calls answer for them), harnesses and simplified
// representations that exclude components. Readers of ".asm" files and STEP assemblies.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "part/PartModel.h"

namespace vexhost {

using Matrix4 = std::array<std::array<double, 4>, 4>;  // rows 0-2 axes, row 3 origin

Matrix4 identityMatrix();
// a then b: p * a * b (row vectors).
Matrix4 then(const Matrix4& a, const Matrix4& b);

struct AssemblyComponent {
  int id = 0;
  Model* model = nullptr;
  Feature* feature = nullptr;  // its feature in the assembly (status, number, name, group)
  Matrix4 placement{};  // the component's frame in the assembly, in assembly units
  Vec3 explode{};       // added to the origin while the assembly is exploded
  OwnAppearance appearance;
};

// A cable harness: a tube along a polyline, kept as a model of its own (type, id, units and
// appearance answer the model calls); its points are in its own units, in its owner's frame.
struct HarnessModel : PartModel {
  explicit HarnessModel(std::unique_ptr<PartGeometry> g) : PartModel(std::move(g)) {}
  Model* owner = nullptr;
  std::vector<Vec3> points;
  double radius = 1;
};

struct AssemblyModel : PartModel {
  explicit AssemblyModel(std::unique_ptr<PartGeometry> own);

  std::vector<AssemblyComponent> components;  // in file order; each also a feature "component"
  std::vector<HarnessModel*> harnesses;  // models in session
  bool exploded = false;
  int depth = 1;  // levels of components below and including this one

  const AssemblyComponent* component(int id) const;
  void indexComponents();
  std::vector<Model*> uses() const override;
  // True when the active representation keeps the component.
  bool included(int componentId) const;

 private:
  std::map<int, size_t> index_;  // component id -> place in `components`
};

AssemblyModel* assemblyOf(ProMdl model);

// The placement of a component path in the root, in the root's units, exploded while the root
// is; false when an id names no component.
bool pathPlacement(AssemblyModel* root, const int* ids, int count, Matrix4* out);

// Mass properties over the active components, placed, in the assembly's units.
MassProps assemblyMass(const AssemblyModel& assembly);
// The outline box over the placed components and the own geometry; false when empty.
bool assemblyOutline(const AssemblyModel& assembly, Vec3* lo, Vec3* hi);

// Readers registered with the session: ".asm" files, and STEP files (a part, or an assembly
// when the file holds a product tree or several solids).
std::unique_ptr<Model> readAssemblyModel(const std::string& posixPath, std::string* error);
std::unique_ptr<Model> readStepModel(const std::string& posixPath, std::string* error);

}  // namespace vexhost
