// VXHelp: shows a help file. The stand-in has no screen: it records the showing (Logger and the
// record of what the user was shown, vex_control.h).
#pragma once

class VXHelp {
 public:
  // True when `path` (Windows form or POSIX) names an existing file, which is then "shown";
  // false (nothing shown) for a null path, a missing file or a folder.
  static bool displayFile(const char* path);
};
