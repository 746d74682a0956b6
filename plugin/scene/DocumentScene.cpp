// ProEDocument's translation into the scene: the configuration of a part or assembly, or the
// drawing, then the mass properties. The assembly translation and the bill of materials are not
// built yet: their steps log that and fail.
#include <vexcore/ConfigParam.h>
#include <vexcore/VXDrawing.h>
#include <vexcore/Logger.h>
#include <vexcore/VXConfiguration.h>
#include <vexcore/VXScene.h>

#include <string>

#include "EntryLog.h"
#include "ProEBodyHolder.h"
#include "ProEComponent.h"
#include "ProEDocument.h"
#include "ProEDrawing.h"
#include "ProEDrawingSceneCreator.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "ProEPartSceneCreator.h"

namespace {

bool notBuilt(const char* name) {
  Logger::getLogger(nullptr)->warn((std::string(name) + ": not built yet").c_str());
  return false;
}

}  // namespace

bool ProEDocument::populateScene(VXScene* scene, const ProEString& configName,
                                 const ProEString& previewPath) {
  logEntry("ProEDocument::populateScene");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  settings->clearExportState();
  if (!scene) return false;
  int type = getType();
  if (type == PRO_MDL_DRAWING) return processDrawing(scene);

  ConfigParam param(configName.GetString());
  bool result = false;
  if (type == PRO_MDL_PART || type == PRO_MDL_ASSEMBLY) {
    VXConfiguration* configuration = nullptr;
    if (scene->createConfiguration(param, &configuration, previewPath.GetString(), 120, 90) == 1 &&
        configuration) {
      result = type == PRO_MDL_PART ? processPart(scene, configuration)
                                    : processAssembly(scene, configuration);
      // Mass properties that were asked for and did not reach the scene fail it too.
      if (settings->isExportMassProperty(kStoredKind) && !processMassProps(configuration))
        result = false;
    } else {
      Logger::getLogger(nullptr)->warn(
          (ProEString("ProEDocument::populateScene: the scene did not make the configuration ") +
           configName)
              .GetString());
    }
  }
  ProEBodyHolder::getInstance().setTotalMassProps(MassProperties());
  return result;
}

bool ProEDocument::processPart(VXScene* scene, VXConfiguration* configuration) {
  logEntry("ProEDocument::processPart");
  auto* part = dynamic_cast<ProEPart*>(this);
  if (!part) return false;
  // A configuration without the part's geometry is no translation of it.
  if (!part->populateScene(scene, true)) return false;
  VXPart* scenePart = nullptr;
  // Nothing can be attached to a scene part that was not made.
  if (configuration->createPart(getName().GetString(), &scenePart, nullptr, false) != 1 ||
      !scenePart)
    return false;
  return ProEPartSceneCreator::populatePart(part, configuration, scenePart);
}

bool ProEDocument::processMassProps(VXConfiguration* configuration) {
  logEntry("ProEDocument::processMassProps");
  MassProperties props = ProEBodyHolder::getInstance().getTotalMassProps();
  if (auto* component = dynamic_cast<ProEComponent*>(this)) {
    ProMassProperty model;
    component->getMassProps(model);
    props.setCenterOfGravity(Point3d(model.center_of_gravity[0], model.center_of_gravity[1],
                                     model.center_of_gravity[2]));
  }
  if (getType() == PRO_MDL_ASSEMBLY) props.setText("");
  return configuration->addMassProp(props) == VX_SUCCESS;
}

bool ProEDocument::processAssembly(VXScene*, VXConfiguration*) {
  logEntry("ProEDocument::processAssembly");
  return notBuilt("ProEDocument::processAssembly");
}

bool ProEDocument::processBOM(VXConfiguration*) {
  logEntry("ProEDocument::processBOM");
  return notBuilt("ProEDocument::processBOM");
}

bool ProEDocument::collectBOMItems(std::map<ProEString, int>&) {
  logEntry("ProEDocument::collectBOMItems");
  return notBuilt("ProEDocument::collectBOMItems");
}

bool ProEDocument::processDrawing(VXScene* scene) {
  logEntry("ProEDocument::processDrawing");
  auto* drawing = dynamic_cast<ProEDrawing*>(this);
  if (!drawing || !drawing->populateDrawing()) return false;
  VXDrawing* sceneDrawing = nullptr;
  if (scene->createDrawing(&sceneDrawing) != VX_SUCCESS || !sceneDrawing) return false;
  return ProEDrawingSceneCreator::populateScene(drawing, sceneDrawing, scene);
}
