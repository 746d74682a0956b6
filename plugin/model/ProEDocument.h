// ProEDocument: the wrapper of one host model (part, assembly or drawing): its type, name,
// path, units, view, and populateScene, the hand-over of a publish into the model translation
// (defined with the scene creators, in DocumentScene.cpp, as are the process* members).
#pragma once

#include <ProGeomitem.h>
#include <ProMdl.h>
#include <vexcore/Transform3d.h>

#include <cstdint>
#include <map>

#include "ProEObject.h"
#include "ProEString.h"
#include "ProEUnit.h"

class VXConfiguration;
class VXScene;

class ProEDocument : public ProEObject {
 public:
  // A kind 1 key holds the model handle of a model opened as such; a kind 3 key the
  // component's model item and its model handle.
  explicit ProEDocument(const ProEObjectKey& key) : ProEObject(key) {}
  ~ProEDocument() override = default;

  // The wrapper by host model type: a drawing (4, 33) a ProEDrawing, any other model a
  // component (null when it is neither part nor assembly).
  static ProEDocument* create(const ProEObjectKey& key);

  ProMdl getModel() const { return reinterpret_cast<ProMdl>(key_.getHandle()); }

  // The host model type (1 assembly, 2 part, 4 drawing); -1 when the host knows no such model.
  int getType();
  // The model id; 0 when the host gives none.
  int getId();
  ProEString getName();
  // The host's working directory followed directly by the model name; with `withType` "." and
  // the file type; with both flags and a version above 0 also "." and the version.
  ProEString getFullPathName(bool withVersion, bool withType);
  // The host's background colour as 0x00BBGGRR.
  std::uint32_t getBackGroundColor();
  // The model's view matrix with its rows normalised.
  void getViewMatrix(ProMatrix& matrix);
  // The model's view matrix as a transform.
  virtual Transform3d getViewTransform();

  // Kind 0 the length unit, kind 1 the mass unit, any other kind {-1, 0.0}. A drawing has no
  // unit of its own. A length unit that is found is recorded in the export settings.
  ProEUnit getUnit(int kind);
  // The length unit as getUnit(0) gives it, asked of the host until it answers and then kept:
  // every step of a translation scales by the same unit, and a refusal after the first answer
  // cannot change it. Before any answer, the unknown unit (factor 0).
  ProEUnit getLengthUnit();
  ProEUnit getMassUnit() { return getUnit(1); }

  // Creates the configuration (parts, assemblies) or the drawing of the scene and has the
  // translators fill it. False when the model is of no publishable type or a step fails.
  bool populateScene(VXScene* scene, const ProEString& configName, const ProEString& previewPath);
  bool processPart(VXScene* scene, VXConfiguration* configuration);
  bool processAssembly(VXScene* scene, VXConfiguration* configuration);
  bool processDrawing(VXScene* scene);
  bool processMassProps(VXConfiguration* configuration);
  bool processBOM(VXConfiguration* configuration);
  bool collectBOMItems(std::map<ProEString, int>& counts);

 private:
  // getUnit, with `answered` set when the host gave the unit's name.
  ProEUnit readUnit(int kind, bool* answered);
  ProEUnit lengthUnit_;
  bool lengthUnitRead_ = false;
};

// Registry first, else ProEDocument::create.
template <>
ProEDocument* ProEObject::getObject<ProEDocument>(const ProEObjectKey& key);
