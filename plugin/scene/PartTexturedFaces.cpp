// ProEPart::populateTexturedFaces: the per-surface route is not built yet; until it is, the
// part is tessellated whole (its textures are named but their images are not taken in).
#include <vexcore/Logger.h>

#include "EntryLog.h"
#include "ProEPart.h"
#include "ProEPartSceneCreator.h"

void ProEPart::populateTexturedFaces(VXScene*, VXBody* faceBody, bool) {
  logEntry("ProEPart::populateTexturedFaces");
  Logger::getLogger(nullptr)->warn("ProEPart::populateTexturedFaces: not built yet; whole part");
  ProEPartTessellation record{tessellate(), this, bodyIndex_};
  ProEPartSceneCreator::populateFaces(record, faceBody, getTessellationParams(),
                                      compareAppearance());
  tessellation_ = ProEArray<ProSurfaceTessellationData>();
}
