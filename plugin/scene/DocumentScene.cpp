// ProEDocument's translation into the scene: the configuration of a part or assembly (its
// assembly tree and bill of materials), or the drawing, then the mass properties.
#include <vexcore/ConfigParam.h>
#include <vexcore/Logger.h>
#include <vexcore/VXAnimation.h>
#include <vexcore/VXAssembly.h>
#include <vexcore/VXBOM.h>
#include <vexcore/VXConfiguration.h>
#include <vexcore/VXDrawing.h>
#include <vexcore/VXScene.h>

#include <cstdio>
#include <string>
#include <vector>

#include "EntryLog.h"
#include "ProEAssembly.h"
#include "ProEAssmSceneCreator.h"
#include "ProEBodyHolder.h"
#include "ProEComponent.h"
#include "ProEDocument.h"
#include "ProEDrawing.h"
#include "ProEDrawingSceneCreator.h"
#include "ProEExportSettings.h"
#include "ProEPart.h"
#include "ProEPartSceneCreator.h"
#include "ProEUnit.h"
#include "TranslationLosses.h"

bool ProEDocument::populateScene(VXScene* scene, const ProEString& configName,
                                 const ProEString& previewPath) {
  logEntry("ProEDocument::populateScene");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  settings->clearExportState();
  // Nothing an earlier translation lost belongs to this one.
  takeTranslationLosses();
  if (!scene) return false;
  int type = getType();
  if (type == PRO_MDL_DRAWING) return processDrawing(scene);

  ConfigParam param(configName.GetString());
  bool result = false;
  // Every length of a part is scaled by its unit: without it the part cannot be translated.
  if (type == PRO_MDL_PART && getLengthUnit().id == -1) {
    Logger::getLogger(nullptr)->warn(
        (ProEString("ProEDocument::populateScene: the length unit of ") + getName() +
         " cannot be read")
            .GetString());
    return false;
  }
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
  // An assembly's total sums its shown parts where they sit; the host's whole-model centre would
  // count hidden parts too, so mass and centre would describe different parts.
  bool assembly = getType() == PRO_MDL_ASSEMBLY;
  auto* component = dynamic_cast<ProEComponent*>(this);
  if (component && !assembly) {
    ProMassProperty model;
    if (noteUnlessDone(component->getMassProps(model),
                       "the centre of gravity of " + component->getName()))
      props.setCenterOfGravity(Point3d(model.center_of_gravity[0], model.center_of_gravity[1],
                                       model.center_of_gravity[2]));
  }
  if (assembly) props.setText("");
  return configuration->addMassProp(props) == VX_SUCCESS;
}

bool ProEDocument::processAssembly(VXScene* scene, VXConfiguration* configuration) {
  logEntry("ProEDocument::processAssembly");
  auto* assembly = dynamic_cast<ProEAssembly*>(this);
  if (!assembly) return false;
  assembly->populateScene(scene);
  ProEAssembly* root = assembly->getRoot();
  bool exploded = root && root->isExploded();
  VXAnimation* animation = nullptr;
  if (configuration->createAnimation(&animation, exploded) != VX_SUCCESS || !animation)
    return false;
  VXAssembly* rootAssembly = nullptr;
  // Nothing can be hung into a "Root" that was not made.
  if (configuration->createAssembly("Root", &rootAssembly, nullptr, false, false) != VX_SUCCESS ||
      !rootAssembly)
    return false;
  ProEExportSettings::getInstance()->pushVisibility(true);
  ProEAssmSceneCreator::populateAssm(assembly, configuration, animation, rootAssembly, exploded);
  if (ProEExportSettings::getInstance()->isExportBOMTable()) return processBOM(configuration);
  return true;
}

bool ProEDocument::processBOM(VXConfiguration* configuration) {
  logEntry("ProEDocument::processBOM");
  std::map<ProEString, int> counts;
  collectBOMItems(counts);
  double scale = getLengthUnit().factor / kInchesPerMetre;
  if (counts.empty()) return true;
  const std::vector<BOMColumn> columns = {{"ITEM NO.", 12}, {"PART NUMBER", 50}, {"QTY", 8}};
  VXBOM* bom = nullptr;
  // A table that was not made takes no rows.
  if (configuration->createBOM(&bom, columns, scale) != VX_SUCCESS || !bom) return false;
  for (const auto& [name, count] : counts) {
    char quantity[16];
    std::snprintf(quantity, sizeof quantity, "%d", count);
    const char* cells[2] = {name.GetString(), quantity};
    noteUnlessDone(bom->createRow(cells, 2) == VX_SUCCESS,
                   [&] { return "the bill of materials row of " + name; });
  }
  return bom->publishTable() == VX_SUCCESS;
}

bool ProEDocument::collectBOMItems(std::map<ProEString, int>& counts) {
  logEntry("ProEDocument::collectBOMItems");
  auto* assembly = dynamic_cast<ProEAssembly*>(this);
  if (!assembly) return false;
  bool topLevelOnly = ProEExportSettings::getInstance()->getBOMTableOption() == 1;
  for (ProEObject* object : assembly->getChildren()) {
    auto* child = dynamic_cast<ProEComponent*>(object);
    if (!child || !assembly->isDisplayed(child)) continue;
    int type = child->getType();
    if (type == PRO_MDL_PART) {
      ++counts[child->getName() + ProEString(".PRT")];
    } else if (type == PRO_MDL_ASSEMBLY) {
      if (topLevelOnly)
        ++counts[child->getName() + ProEString(".ASM")];
      else
        child->collectBOMItems(counts);
    }
  }
  return true;
}

bool ProEDocument::processDrawing(VXScene* scene) {
  logEntry("ProEDocument::processDrawing");
  auto* drawing = dynamic_cast<ProEDrawing*>(this);
  if (!drawing || !drawing->populateDrawing()) return false;
  VXDrawing* sceneDrawing = nullptr;
  if (scene->createDrawing(&sceneDrawing) != VX_SUCCESS || !sceneDrawing) return false;
  return ProEDrawingSceneCreator::populateScene(drawing, sceneDrawing, scene);
}
