// ProEPart: the part translation's entry, not built yet: it builds no bodies.
#include "ProEPart.h"

#include <vexcore/Logger.h>

bool ProEPart::populateScene(VXScene*, bool) {
  Logger::getLogger(nullptr)->info("ProEPart::populateScene");
  return true;
}
