// ProEComponent: a part or assembly that can sit in an assembly tree, with its placement pair,
// its parent, and the model queries on solids (appearance, outline, SI mass properties).
#pragma once

#include <ProSolid.h>
#include <vexcore/MassProperties.h>

#include <array>
#include <utility>
#include <vector>

#include "ProEDocument.h"
#include "ProESurfaceProps.h"

class ProEAssembly;

class ProEComponent : public ProEDocument {
 public:
  explicit ProEComponent(const ProEObjectKey& key) : ProEDocument(key) {}
  ~ProEComponent() override = default;

  // Registry first, then by host model type: a part a ProEPart, an assembly a ProEAssembly,
  // anything else null.
  static ProEComponent* create(const ProEObjectKey& key);
  // The same choice, but always a new wrapper on the key (one per component occurrence).
  static ProEComponent* createByType(const ProEObjectKey& key);

  ProEComponent* getParent() const { return parent_; }
  void setParent(ProEComponent* parent) { parent_ = parent; }

  // placement := placement then first; exploded placement := exploded placement then second.
  void addTransform(const std::pair<Transform3d, Transform3d>& transforms);
  Transform3d getExplodeTransform() const { return explodedPlacement_; }
  // The own placement (exploded with the flag) followed by the parent's, up to the top.
  Transform3d getTransform(bool exploded) const;
  // The top of the parent chain; null when it is not an assembly.
  ProEAssembly* getRoot();

  // Where the component's appearance comes from: 1 its own, 2 given by its parent, 3 by the
  // root level above; 0 none.
  int getProps(ProESurfaceProps& props);
  // The outline box corners (minimum x, y, z, then maximum x, y, z) in model units.
  std::array<double, 6> getBoundary();
  // The host's mass properties in SI units (metres, kilograms). A unit the model names but
  // the tables do not know scales what depends on it to 0 (never to an infinite or NaN value).
  // False, with the record zeroed, when the host gives none.
  bool getMassProps(ProMassProperty& props);
  // A part's mass properties in SI units with its material name, as its body records carry
  // them (PartMassProps.cpp). Always true.
  bool getPartMassProps(MassProperties& value);
  // Appends the component ids from the root down to this component.
  void getComponentPath(std::vector<int>& ids) const;
  // The component's placement in its root assembly, as the host gives it. The identity for a
  // component without a root assembly, a path deeper than the host's table, or a path the host
  // does not know.
  Transform3d getAsmTransform();

 private:
  Transform3d placement_;
  Transform3d explodedPlacement_;
  ProEComponent* parent_ = nullptr;
};

// Chord height (model units) and angle control (radians) of the export quality, held to
// 0..100, over the model's outline diagonal.
std::pair<double, double> tessellationParamsOf(ProEComponent& component);

template <>
ProEComponent* ProEObject::getObject<ProEComponent>(const ProEObjectKey& key);
