// The viewer file-type tag of a host model type.
#include "FileTypes.h"

#include "ProEExportSettings.h"

ProEString getFileExtensionForType(int modelType, bool withPoint) {
  ProEString tag;
  switch (modelType) {
    case 2:
      tag = "vPRT";
      break;
    case 1:
      // While the settings export assemblies as parts, an assembly gets the part tag "vPRT".
      tag = ProEExportSettings::getInstance()->isExportAsPart() ? "vPRT" : "vASM";
      break;
    case 4:
      tag = "vDRW";
      break;
    default:
      break;
  }
  if (!withPoint) return tag;
  // An unknown type, whose tag is empty, still returns "." here.
  return ProEString(CString(".") + tag);
}
