// ProEInplace: an assembly level's own geometry, collected while the assembly is walked
// (surfaces, quilt surfaces and curves of in-place features, datum surfaces, the harnesses the
// level draws, the ids not to draw) and the scene bodies and hole records written from it. The
// writing half is defined with the scene creators (scene/InplaceGeometry.cpp).
#pragma once

#include <ProCurve.h>
#include <ProHarness.h>
#include <ProSurface.h>
#include <vexcore/Transform3d.h>

#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "ProEHoleProps.h"
#include "ProESurfaceProps.h"

class ProEAssembly;
class ProESurface;
class VXAssembly;
class VXBody;
class VXConfiguration;
class VXPart;
class VXScene;
class VXView;

class ProEInplace {
 public:
  void addCurve(ProCurve curve);
  void addSurface(ProSurface surface);
  void addHarness(ProHarness harness);
  void addDatumSurface(ProSurface surface);
  void addInvisibleFeature(int id);
  bool isFeatureVisible(int id) const;
  bool hasContent() const { return hasContent_; }

  // Writes the in-place body (placed with `placement`) and the datum body, and finds the
  // level's holes.
  void populate(VXScene* scene, ProEAssembly* assembly, Transform3d placement);
  void addDatumBody(VXPart* part);
  void createInPlaceFeature(VXAssembly* assembly);
  void createDatumFeature(VXAssembly* assembly);
  void addHoles(VXConfiguration* configuration, ProEAssembly* assembly);
  void addHoles(VXView* view, ProEAssembly* assembly);

  VXBody* getBody() const { return body_; }
  VXBody* getDatumBody() const { return datumBody_; }
  const std::vector<ProEHoleProps>& getHoles() const { return holes_; }

 private:
  // `textures`: the host option "texture", none when the host would not tell it.
  void populateSurfaces(VXScene* scene, ProEAssembly* assembly, std::optional<bool> textures);
  void populateCurves(ProEAssembly* assembly);
  void populateHarness(ProEAssembly* assembly);
  void populateDatumSurfaces(ProEAssembly* assembly, const Transform3d& placement);
  static void getSurfaceColor(ProEAssembly* assembly, ProESurfaceProps& props, ProESurface* surface);

  std::vector<ProCurve> curves_;
  std::vector<ProSurface> surfaces_;
  std::vector<ProHarness> harnesses_;
  std::vector<ProSurface> datumSurfaces_;
  std::set<int> invisibleFeatures_;
  bool hasContent_ = false;
  VXBody* body_ = nullptr;
  VXBody* datumBody_ = nullptr;
  std::vector<ProEHoleProps> holes_;
  bool hasGeometry_ = false;
  Transform3d placement_;  // the level's placement, for its hole records
};
