// Taking and putting back the user's export options around a publish without a user.
#include "ProEOptionSnapshot.h"

#include "ProEExportSettings.h"

namespace {

constexpr int kAssembly = 1;
constexpr int kPart = 2;

}  // namespace

void saveOptionSnapshot(ProEOptionSnapshot& s) {
  const ProEExportSettings* settings = ProEExportSettings::getInstance();
  s.measure = settings->isMeasure();
  s.exportSTL = settings->isExportSTL();
  s.exportShaded = settings->isExportShaded();
  s.exportHidden = settings->isExportHidden();
  s.exportConfigs = settings->isExportConfigs();
  s.stamp = settings->isStamp();
  s.assemblyDatums = settings->isExportDatums(kAssembly);
  s.partDatums = settings->isExportDatums(kPart);
  s.datumsWithNode = settings->isExportWithNode();
  s.assemblyMassProperty = settings->isExportMassProperty(kAssembly);
  s.partMassProperty = settings->isExportMassProperty(kPart);
  s.maintainAspectRatio = settings->isMaintainAspectRatio();
  s.doNotResize = settings->isDoNotResize();
  s.quality = settings->getQuality();
  s.assemblyConfigOption = settings->getConfigDialogOption(kAssembly);
  s.partConfigOption = settings->getConfigDialogOption(kPart);
  s.sheetOption = settings->getSheetDialogOption();
  s.assemblyFamilyTableOption = settings->getFamilyTableOption(kAssembly);
  s.partFamilyTableOption = settings->getFamilyTableOption(kPart);
}

void restoreOptionSnapshot(const ProEOptionSnapshot& s) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  settings->setMeasure(s.measure);
  settings->setExportSTL(s.exportSTL);
  settings->setExportShaded(s.exportShaded);
  settings->setExportHidden(s.exportHidden);
  settings->setExportConfigs(s.exportConfigs);
  settings->setStamp(s.stamp);
  settings->setExportDatums(s.assemblyDatums, kAssembly);
  settings->setExportDatums(s.partDatums, kPart);
  settings->setExportWithNode(s.datumsWithNode);
  settings->setExportMassProperty(s.assemblyMassProperty, kAssembly);
  settings->setExportMassProperty(s.partMassProperty, kPart);
  settings->setMaintainAspectRatio(s.maintainAspectRatio);
  settings->setDoNotResize(s.doNotResize);
  settings->setQuality(s.quality);
  settings->setConfigDialogOption(s.assemblyConfigOption, kAssembly);
  settings->setConfigDialogOption(s.partConfigOption, kPart);
  settings->setSheetDialogOption(s.sheetOption);
  settings->setFamilyTableOption(s.assemblyFamilyTableOption, kAssembly);
  settings->setFamilyTableOption(s.partFamilyTableOption, kPart);
}
