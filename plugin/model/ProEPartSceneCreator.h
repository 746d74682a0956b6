// ProEPartSceneCreator: attaches a translated part to its scene part (appearance, holes and
// bodies).
#pragma once

class ProEPart;
class VXConfiguration;
class VXPart;

class ProEPartSceneCreator {
 public:
  // Gives the scene part the part's appearance, hole records and bodies. Always true.
  static bool populatePart(ProEPart* part, VXConfiguration* configuration, VXPart* scenePart);
};
