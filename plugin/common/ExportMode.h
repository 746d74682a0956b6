// The export mode of the settings: which command is publishing now, and so whether a user
// watches (the message area) or not (standard error too).
#pragma once

enum ExportMode : int {
  kExportIdle = -1,       // between commands
  kExportPublish = 1,     // Publish: the scene goes to the viewer
  kExportSave = 2,        // Save: a file chosen in the save dialog
  kExportUnattended = 3,  // headless, J-Link or batch publishing: no user watches
};
