// Placeholders of the commands and dialogs that are not built yet: each logs that it is not
// available and does nothing (a save is a cancelled one).
#include "NotBuiltYet.h"

#include <vexcore/Logger.h>

#include <string>

#include "HostMessages.h"
#include "ProEExportSettings.h"

namespace {

int notBuilt(const char* name) {
  Logger::getLogger(nullptr)->info((std::string(name) + ": not built yet").c_str());
  return 0;
}

}  // namespace

int Save_vModel(uiCmdCmdId, uiCmdValue*, void*) {
  return notBuilt("Save_vModel");
}

int runExportOptionsDialog() {
  // The dialog shows the settings, so they come into being here as they will then.
  ProEExportSettings::getInstance();
  notBuilt("ProEUIExportOptionsDlg");
  return 2;
}

void runAboutDialog() {
  notBuilt("ProEUIAboutDlg");
}

int runSaveDialog() {
  notBuilt("ProEUISaveDlg");
  showMessage("IDS_PM_OPERATION_CANCELLED");
  return 2;
}
