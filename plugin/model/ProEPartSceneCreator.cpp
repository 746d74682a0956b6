// ProEPartSceneCreator: not built yet; the part translation replaces this file. It attaches
// nothing.
#include "ProEPartSceneCreator.h"

#include <vexcore/Logger.h>

bool ProEPartSceneCreator::populatePart(ProEPart*, VXConfiguration*, VXPart*) {
  Logger::getLogger(nullptr)->info("ProEPartSceneCreator::populatePart");
  return true;
}
