// What a save writes: the save type of a publish record and of the settings.
#pragma once

enum SaveType : int {
  kSaveViewerFile = 0,  // a .vprt, .vasm or .vdrw file
  kSaveZipPackage = 1,  // a ".zip" package made by the converter
  kSaveExePackage = 2,  // a self-viewing ".exe" made by the converter
};
