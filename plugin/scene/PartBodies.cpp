// ProEPart::populateScene: the part translation's entry. The part's face and curve bodies in
// the scene, the choice between the whole-part and the per-surface route, the body records, and
// whether the geometry reached the scene whole.
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>

#include <utility>
#include <vector>

#include "DocumentKind.h"
#include "EntryLog.h"
#include "PartModelWork.h"
#include "ProEApp.h"
#include "ProEBodyHolder.h"
#include "ProEExportSettings.h"
#include "ProEHoleProps.h"
#include "ProEPart.h"
#include "ProEPartSceneCreator.h"
#include "ProEStatic.h"

namespace {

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

bool ProEPart::populateScene(VXScene* scene, bool withDatumPlanes, PartModelWork* work) {
  logEntry("ProEPart::populateScene");
  // An occurrence of a model translated before shares its bodies and their records.
  const bool sameAppearance = compareAppearance();
  if (const PartModelBodies* made = work ? work->find(getModel(), sameAppearance) : nullptr) {
    bodyIndex_ = made->bodyIndex;
    geometryBodyIndex_ = made->geometryBodyIndex;
    return made->translated;
  }
  seed();

  // Reset to 0 by every ProEObjectRegistry::deleteAll, so each command starts at body0.
  static ProEStatic<int> counter(0);
  bodyIndex_ = counter.value();
  geometryBodyIndex_ = bodyIndex_ + 1;
  counter.value() += 2;

  // Every length of the part is scaled by its unit: without it nothing of the part is placed,
  // and bodies an earlier part left under these indexes are not this part's.
  if (!(getMetreFactor() > 0.0)) {
    ProEBodyHolder::getInstance().removeBody(bodyIndex_);
    ProEBodyHolder::getInstance().removeBody(geometryBodyIndex_);
    return readFailed("the length unit", 0);
  }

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
      if (!populateTexturedFaces(scene, faceBody, textures))
        translated = readFailed("ProEPart::populateTexturedFaces", 0);
    } else {
      ProEPartTessellation record{tessellate(), this, bodyIndex_};
      if (tessellationStatus_ != PRO_TK_NO_ERROR) {
        translated = readFailed("ProPartTessellate", tessellationStatus_);
      } else {
        std::pair<double, double> params = getTessellationParams();
        if (!ProEPartSceneCreator::populateFaces(record, faceBody, params, sameAppearance))
          translated = readFailed("ProEPartSceneCreator::populateFaces", 0);
      }
      tessellation_ = ProEArray<ProSurfaceTessellationData>();  // the host's arrays go now
    }
  }

  VXBody* curveBody = nullptr;
  if (seeded_ && !seeded_->curves.empty() && scene) {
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
  // One query serves both bodies: the host integrates over the whole solid for each. The
  // records' mass properties are read only into the model's total, which only a publish with
  // mass properties hands on: without them the integration is not asked for.
  MassProperties mass;
  if ((faceBody || curveBody) &&
      ProEExportSettings::getInstance()->isExportMassProperty(kStoredKind))
    getPartMassProps(mass);
  if (faceBody) holder.setBody(bodyIndex_, ProEBodyRecord{holes, faceBody, mass});
  if (curveBody) {
    holder.setBody(geometryBodyIndex_, ProEBodyRecord{holes, curveBody, mass});
  } else {
    // A curve body of an earlier part under this index (the counter restarts within a command
    // between configurations) must not be taken for this part's.
    holder.removeBody(geometryBodyIndex_);
  }
  if (work) work->add(getModel(), sameAppearance, {bodyIndex_, geometryBodyIndex_, translated});
  return translated;
}
