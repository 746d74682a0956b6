// ProEOptionSnapshot: the user's export options that a headless, J-Link or batch publish
// overwrites, kept before the publish and put back after it.
#pragma once

#include "DialogOption.h"
#include "FamilyTableOption.h"
#include "TessellationQuality.h"

struct ProEOptionSnapshot {
  bool measure = true;
  bool exportSTL = true;
  bool exportShaded = true;
  bool exportHidden = false;
  bool exportConfigs = true;
  bool stamp = false;
  bool assemblyDatums = false;
  bool partDatums = false;
  bool datumsWithNode = false;
  bool assemblyMassProperty = true;
  bool partMassProperty = true;
  bool maintainAspectRatio = true;
  bool doNotResize = true;
  int quality = kDefaultQuality;
  int assemblyConfigOption = kShowDialog;
  int partConfigOption = kShowDialog;
  int sheetOption = kShowDialog;
  int assemblyFamilyTableOption = kInstancesAndReps;
  int partFamilyTableOption = kInstancesAndReps;
};

// Fills every field from the export settings.
void saveOptionSnapshot(ProEOptionSnapshot& snapshot);
// Writes every field back into the setting it came from.
void restoreOptionSnapshot(const ProEOptionSnapshot& snapshot);
