// Taking and putting back the user's export options around a publish without a user.
#include "ProEOptionSnapshot.h"

#include "DocumentKind.h"
#include "ProEExportSettings.h"

void saveOptionSnapshot(ProEOptionSnapshot& s) {
  const ProEExportSettings* settings = ProEExportSettings::getInstance();
  s.measure = settings->isMeasure();
  s.exportSTL = settings->isExportSTL();
  s.exportShaded = settings->isExportShaded();
  s.exportHidden = settings->isExportHidden();
  s.exportConfigs = settings->isExportConfigs();
  s.stamp = settings->isStamp();
  s.assemblyDatums = settings->isExportDatums(kAssemblyKind);
  s.partDatums = settings->isExportDatums(kPartKind);
  s.datumsWithNode = settings->isExportWithNode();
  s.assemblyMassProperty = settings->isExportMassProperty(kAssemblyKind);
  s.partMassProperty = settings->isExportMassProperty(kPartKind);
  s.maintainAspectRatio = settings->isMaintainAspectRatio();
  s.doNotResize = settings->isDoNotResize();
  s.quality = settings->getQuality();
  s.assemblyConfigOption = settings->getConfigDialogOption(kAssemblyKind);
  s.partConfigOption = settings->getConfigDialogOption(kPartKind);
  s.sheetOption = settings->getSheetDialogOption();
  s.assemblyFamilyTableOption = settings->getFamilyTableOption(kAssemblyKind);
  s.partFamilyTableOption = settings->getFamilyTableOption(kPartKind);
}

void restoreOptionSnapshot(const ProEOptionSnapshot& s) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  settings->setMeasure(s.measure);
  settings->setExportSTL(s.exportSTL);
  settings->setExportShaded(s.exportShaded);
  settings->setExportHidden(s.exportHidden);
  settings->setExportConfigs(s.exportConfigs);
  settings->setStamp(s.stamp);
  settings->setExportDatums(s.assemblyDatums, kAssemblyKind);
  settings->setExportDatums(s.partDatums, kPartKind);
  settings->setExportWithNode(s.datumsWithNode);
  settings->setExportMassProperty(s.assemblyMassProperty, kAssemblyKind);
  settings->setExportMassProperty(s.partMassProperty, kPartKind);
  settings->setMaintainAspectRatio(s.maintainAspectRatio);
  settings->setDoNotResize(s.doNotResize);
  settings->setQuality(s.quality);
  settings->setConfigDialogOption(s.assemblyConfigOption, kAssemblyKind);
  settings->setConfigDialogOption(s.partConfigOption, kPartKind);
  settings->setSheetDialogOption(s.sheetOption);
  settings->setFamilyTableOption(s.assemblyFamilyTableOption, kAssemblyKind);
  settings->setFamilyTableOption(s.partFamilyTableOption, kPartKind);
}
