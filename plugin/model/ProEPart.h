// ProEPart: the wrapper of one host part model, which turns the part into scene bodies: a face
// body "body%d" of its tessellated surfaces, an optional curve body "geom%d", its datum planes,
// and a body record per body with its holes and mass properties. The members that make scene
// objects are defined with the scene creators (PartBodies, PartTexturedFaces, PartDatumPlanes).
#pragma once

#include <ProLayer.h>
#include <ProTessellation.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ProEArray.h"
#include "ProEComponent.h"
#include "ProESurfaceProps.h"

class ProECurve;
class ProEDatumSurface;
class ProEEdge;
class PartModelWork;
class VXBody;
class VXScene;

class ProEPart : public ProEComponent {
 public:
  explicit ProEPart(const ProEObjectKey& key) : ProEComponent(key) {}
  ~ProEPart() override = default;

  // Builds the part's bodies in the scene (with its datum planes when asked) and stores their
  // records in the body holder; the caller attaches them. False when the part's geometry did not
  // reach the scene whole: a body the scene did not make, a tessellation the host refused, a
  // face the scene did not take. With `work`, an occurrence of a model that an earlier
  // occurrence translated (with the same appearance choice) takes that one's bodies and
  // records and builds nothing; a first occurrence records its own there.
  bool populateScene(VXScene* scene, bool withDatumPlanes, PartModelWork* work = nullptr);

  // Gathers once the invisible item ids, the visible curves and the datum planes.
  void seed();

  // The part's own appearance: true when the host has one; the default appearance (and false)
  // when the host says the part takes the default; false otherwise.
  bool getProps(ProESurfaceProps& props);

  bool isFeatureVisible(int id) const;
  void addInvisibleFeature(int id) { seeded().invisibleIds.insert(id); }

  // Chord height (model units) and angle control (radians) from the export quality, held to
  // 0..100, and the outline's diagonal.
  std::pair<double, double> getTessellationParams();
  // The whole part's tessellation, vertices in metres; empty when the host refused it (the host's
  // status is kept for populateScene).
  ProEArray<ProSurfaceTessellationData> tessellate();
  // Multiplies every vertex of the held tessellation's `count` elements by `factor`; the count
  // is the one already read, so a second read the host refused cannot leave vertices unscaled.
  void scaleTessellation(double factor, int count);
  // False only in host mode 5 when the part's own appearance differs from its component's.
  bool compareAppearance();
  // True when the host option "texture" is "yes" and the part or one of its surfaces has an
  // appearance with a usable texture file.
  bool hasTextures();

  // The per-surface route: every surface tessellated separately, textured surfaces (when
  // `hasTextures`) at the host's finest and unrolled with their texture coordinates, their
  // images taken into the scene. A surface whose id or tessellation the host refuses is left
  // out. False when the scene did not make a face or take a surface's triangles.
  bool populateTexturedFaces(VXScene* scene, VXBody* faceBody, bool hasTextures);

  // The datum-plane faces of the part in its face body. Always true.
  static bool populateDatumPlanes(ProEPart* part, VXBody* faceBody);

  int getBodyIndex() const { return bodyIndex_; }
  int getGeometryBodyIndex() const { return geometryBodyIndex_; }
  // The visible curves and the datum planes, in the order of their host ids.
  std::vector<ProECurve*> getCurves() const {
    return seeded_ ? inIdOrder(seeded_->curves) : std::vector<ProECurve*>();
  }
  std::vector<ProEDatumSurface*> getDatumSurfaces() const {
    return seeded_ ? inIdOrder(seeded_->datumSurfaces) : std::vector<ProEDatumSurface*>();
  }
  // metres per model length unit
  double getMetreFactor();

  // Seed visitors (host callbacks; `data` is the part).
  static ProError visitLayer(ProLayer* layer, ProAppData data);
  static ProError visitFeature(ProFeature* feature, ProError status, ProAppData data);
  static ProError visitItem(ProGeomitem* item, ProError status, ProAppData data);
  static ProError visitDatumPlane(ProGeomitem* item, ProError status, ProAppData data);

 private:
  int bodyIndex_ = -1;
  int geometryBodyIndex_ = -1;
  template <class T>
  static std::vector<T*> inIdOrder(const std::map<int, T*>& byId) {
    std::vector<T*> items;
    for (const auto& entry : byId) items.push_back(entry.second);
    return items;
  }

  // What the seed finds, by host id (wrappers are addresses, whose order changes from run to
  // run). Kept apart and made when first filled: the many instances of a part model that share
  // its first instance's work are never seeded.
  struct SeededItems {
    std::map<int, ProEEdge*> edges;
    std::map<int, ProECurve*> curves;
    std::map<int, ProEDatumSurface*> datumSurfaces;
    std::set<int> invisibleIds;
  };
  SeededItems& seeded() {
    if (!seeded_) seeded_ = std::make_unique<SeededItems>();
    return *seeded_;
  }
  std::unique_ptr<SeededItems> seeded_;
  ProEArray<ProSurfaceTessellationData> tessellation_;
  ProError tessellationStatus_ = PRO_TK_NO_ERROR;
};
