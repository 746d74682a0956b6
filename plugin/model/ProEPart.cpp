// ProEPart: the part translation's entry (bodies, route choice, body records, and whether the
// geometry reached the scene), the part's appearance, the tessellation parameters and the
// whole-part tessellation.
#include "ProEPart.h"

#include <ProConfigopt.h>
#include <ProMode.h>
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>

#include <algorithm>
#include <vector>

#include "Appearances.h"
#include "EntryLog.h"
#include "PartSurfaces.h"
#include "ProEApp.h"
#include "ProEBodyHolder.h"
#include "ProEExportSettings.h"
#include "ProEHoleProps.h"
#include "ProEPartSceneCreator.h"
#include "ProEStatic.h"
#include "ProESurface.h"
#include "Textures.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Three early builds of one host version tessellate every surface separately.
bool isEarlyBuild() {
  ProEApp& app = ProEApp::getInstance();
  if (app.getVersionNumber() != 26 && app.getVersion().CompareNoCase("Wildfire 2") != 0)
    return false;
  const ProEString& build = app.getBuild();
  return build.CompareNoCase("2005170") == 0 || build.CompareNoCase("2005230") == 0 ||
         build.CompareNoCase("2005290") == 0;
}

// Logs which step lost the part's geometry; false, for the translation's result.
bool readFailed(const char* step, int status) {
  Logger::getLogger(nullptr)->warn(
      ProEString("ProEPart::populateScene: %s failed (%d); the part is not translated", step,
                 status)
          .GetString());
  return false;
}

}  // namespace

double ProEPart::getMetreFactor() {
  return getLengthUnit().factor / kInchesPerMetre;
}

bool ProEPart::populateScene(VXScene* scene, bool withDatumPlanes) {
  logEntry("ProEPart::populateScene");
  seed();

  // Reset to 0 by every ProEObjectRegistry::deleteAll, so each command starts at body0.
  static ProEStatic<int> counter(0);
  bodyIndex_ = counter.value();
  geometryBodyIndex_ = bodyIndex_ + 1;
  counter.value() += 2;

  // A part whose geometry did not reach the scene must not be published as if it had.
  bool translated = scene != nullptr;
  VXBody* faceBody = nullptr;
  if (scene)
    scene->createBody(ProEString("body%d", bodyIndex_).GetString(), &faceBody, 0, nullptr, false);
  if (scene && !faceBody) translated = readFailed("VXScene::createBody", 0);

  bool textures = hasTextures();
  // Nothing is built on a body the scene did not make.
  if (faceBody) {
    if (isEarlyBuild() || textures) {
      populateTexturedFaces(scene, faceBody, textures);
    } else {
      ProEPartTessellation record{tessellate(), this, bodyIndex_};
      if (tessellationStatus_ != PRO_TK_NO_ERROR) {
        translated = readFailed("ProPartTessellate", tessellationStatus_);
      } else {
        std::pair<double, double> params = getTessellationParams();
        bool same = compareAppearance();
        if (!ProEPartSceneCreator::populateFaces(record, faceBody, params, same))
          translated = readFailed("ProEPartSceneCreator::populateFaces", 0);
      }
      tessellation_ = ProEArray<ProSurfaceTessellationData>();  // the host's arrays go now
    }
  }

  VXBody* curveBody = nullptr;
  if (!curves_.empty() && scene) {
    scene->createBody(ProEString("geom%d", geometryBodyIndex_).GetString(), &curveBody, 1, nullptr,
                      false);
    if (curveBody) {
      ProEPartSceneCreator::populateCurves(this, curveBody);
    } else {
      translated = readFailed("VXScene::createBody", 0);
    }
  }

  if (faceBody && withDatumPlanes && ProEExportSettings::getInstance()->isExportDatums(kStoredKind))
    populateDatumPlanes(this, faceBody);

  std::vector<ProEHoleProps> holes;
  findHoleProps(holes, static_cast<ProSolid>(getModel()));

  ProEBodyHolder& holder = ProEBodyHolder::getInstance();
  if (faceBody) {
    MassProperties mass;
    getPartMassProps(mass);
    holder.setBody(bodyIndex_, ProEBodyRecord{holes, faceBody, mass});
  }
  if (curveBody) {
    MassProperties mass;
    getPartMassProps(mass);
    holder.setBody(geometryBodyIndex_, ProEBodyRecord{holes, curveBody, mass});
  } else {
    // A curve body of an earlier part under this index (the counter restarts within a command
    // between configurations) must not be taken for this part's.
    holder.removeBody(geometryBodyIndex_);
  }
  return translated;
}

bool ProEPart::getProps(ProESurfaceProps& props) {
  logEntry("ProEPart::getProps");
  int answer = prodb_get_surface_props(getModel(), PRODB_SOLID, getId(), 0, &props);
  if (answer == 1) return true;
  if (answer == 2) setDefaultProps(props);
  return false;
}

bool ProEPart::isFeatureVisible(int id) const {
  return invisibleIds_.empty() || invisibleIds_.find(id) == invisibleIds_.end();
}

std::pair<double, double> ProEPart::getTessellationParams() {
  logEntry("ProEPart::getTessellationParams");
  // The registry's value is used as stored; outside 0..100 it would give negative or
  // overflowing parameters.
  int quality = std::clamp(ProEExportSettings::getInstance()->getQuality(), 0, 100);
  std::array<double, 6> box = getBoundary();
  double diagonal = (Point3d(box[3], box[4], box[5]) - Point3d(box[0], box[1], box[2])).norm();
  double chord = diagonal / ((quality * 9990) / 100.0 + 10);
  double angle = (((100 - quality) * 25) / 100.0 + 5) * kPi / 180;
  return {chord, angle};
}

ProEArray<ProSurfaceTessellationData> ProEPart::tessellate() {
  logEntry("ProEPart::tessellate");
  std::pair<double, double> params = getTessellationParams();
  ProSurfaceTessellationData* array = nullptr;
  tessellationStatus_ = ProPartTessellate(static_cast<ProPart>(getModel()), params.first,
                                          params.second, PRO_B_TRUE, &array);
  if (tessellationStatus_ != PRO_TK_NO_ERROR && array) {
    ProPartTessellationFree(&array);  // a failed call's array is not the part's
    array = nullptr;
  }
  tessellation_ = ProEArray<ProSurfaceTessellationData>(array, &ProPartTessellationFree);
  scaleTessellation(getMetreFactor());
  return tessellation_;
}

void ProEPart::scaleTessellation(double factor) {
  logEntry("ProEPart::scaleTessellation");
  ProSurfaceTessellationData* elements = tessellation_.get();
  int count = tessellation_.size();
  for (int i = 0; i < count; ++i) {
    ProSurfaceTessellationData& element = elements[i];
    if (!element.vertices) continue;
    for (int v = 0; v < element.n_vertices; ++v)
      for (double& coordinate : element.vertices[v]) coordinate *= factor;
  }
}

bool ProEPart::compareAppearance() {
  logEntry("ProEPart::compareAppearance");
  if (ProEApp::getInstance().getCurrentMode() != 5) return true;
  ProESurfaceProps own, given;
  setDefaultProps(own);
  setDefaultProps(given);
  getProps(own);
  switch (ProEComponent::getProps(given)) {
    case 1:
    case 2:
      return compareProps(own, given);
    default:
      return true;
  }
}

bool ProEPart::hasTextures() {
  logEntry("ProEPart::hasTextures");
  ProPath value = {};
  ProConfigoptGet(L"texture", value);
  if (ProEString(value).CompareNoCase("yes") != 0) return false;
  std::vector<ProSurface> surfaces = collectPartSurfaces(this);
  ProESurfaceProps props;
  setDefaultProps(props);
  getProps(props);
  if (hasTextureFile(props)) return true;
  for (ProSurface surface : surfaces) {
    ProESurface* wrapper = ProEObject::getObject<ProESurface>(ProEObjectKey(surface));
    if (!wrapper) continue;
    wrapper->setPart(this);
    setDefaultProps(props);
    if (wrapper->getProps(props) && hasTextureFile(props)) return true;
  }
  return false;
}
