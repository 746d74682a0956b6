// Taking and putting back the user's export options around a publish without a user.
#include "ProEOptionSnapshot.h"

#include "ProEExportSettings.h"

namespace {


}  // namespace

void saveOptionSnapshot(ProEOptionSnapshot& s) {
  const ProEExportSettings* settings = ProEExportSettings::getInstance();
  s.measure = settings->isMeasure();
  s.exportSTL = settings->isExportSTL();
  s.exportShaded = settings->isExportShaded();
  s.exportHidden = settings->isExportHidden();
  s.exportConfigs = settings->isExportConfigs();
  s.stamp = settings->isStamp();
  s.assemblyDatums = settings->isExportDatums(ProEExportSettings::kAssembly);
  s.partDatums = settings->isExportDatums(ProEExportSettings::kPart);
  s.datumsWithNode = settings->isExportWithNode();
  s.assemblyMassProperty = settings->isExportMassProperty(ProEExportSettings::kAssembly);
  s.partMassProperty = settings->isExportMassProperty(ProEExportSettings::kPart);
  s.maintainAspectRatio = settings->isMaintainAspectRatio();
  s.doNotResize = settings->isDoNotResize();
  s.quality = settings->getQuality();
  s.assemblyConfigOption = settings->getConfigDialogOption(ProEExportSettings::kAssembly);
  s.partConfigOption = settings->getConfigDialogOption(ProEExportSettings::kPart);
  s.sheetOption = settings->getSheetDialogOption();
  s.assemblyFamilyTableOption = settings->getFamilyTableOption(ProEExportSettings::kAssembly);
  s.partFamilyTableOption = settings->getFamilyTableOption(ProEExportSettings::kPart);
}

void restoreOptionSnapshot(const ProEOptionSnapshot& s) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  settings->setMeasure(s.measure);
  settings->setExportSTL(s.exportSTL);
  settings->setExportShaded(s.exportShaded);
  settings->setExportHidden(s.exportHidden);
  settings->setExportConfigs(s.exportConfigs);
  settings->setStamp(s.stamp);
  settings->setExportDatums(s.assemblyDatums, ProEExportSettings::kAssembly);
  settings->setExportDatums(s.partDatums, ProEExportSettings::kPart);
  settings->setExportWithNode(s.datumsWithNode);
  settings->setExportMassProperty(s.assemblyMassProperty, ProEExportSettings::kAssembly);
  settings->setExportMassProperty(s.partMassProperty, ProEExportSettings::kPart);
  settings->setMaintainAspectRatio(s.maintainAspectRatio);
  settings->setDoNotResize(s.doNotResize);
  settings->setQuality(s.quality);
  settings->setConfigDialogOption(s.assemblyConfigOption, ProEExportSettings::kAssembly);
  settings->setConfigDialogOption(s.partConfigOption, ProEExportSettings::kPart);
  settings->setSheetDialogOption(s.sheetOption);
  settings->setFamilyTableOption(s.assemblyFamilyTableOption, ProEExportSettings::kAssembly);
  settings->setFamilyTableOption(s.partFamilyTableOption, ProEExportSettings::kPart);
}
