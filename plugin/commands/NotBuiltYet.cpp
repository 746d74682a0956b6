// Commands and dialogs that the menu registers but that are not built yet: each logs that it is
// not available and does nothing. They are weak, so the real one wins as soon as it is built.
#include <vexcore/Logger.h>

#include <string>

#include "Commands.h"
#include "ProEExportSettings.h"

#define VEX_NOT_BUILT __attribute__((weak))

namespace {

int notBuilt(const char* name) {
  Logger::getLogger(nullptr)->info((std::string(name) + ": not built yet").c_str());
  return 0;
}

}  // namespace

VEX_NOT_BUILT int Save_vModel(uiCmdCmdId, uiCmdValue*, void*) {
  return notBuilt("Save_vModel");
}

VEX_NOT_BUILT int Batch_Publish(uiCmdCmdId, uiCmdValue*, void*) {
  return notBuilt("Batch_Publish");
}

VEX_NOT_BUILT int Drawing_conversion(uiCmdCmdId, uiCmdValue*, void*) {
  return notBuilt("Drawing_conversion");
}

VEX_NOT_BUILT int runExportOptionsDialog() {
  // The dialog shows the settings, so they come into being here as they will then.
  ProEExportSettings::getInstance();
  notBuilt("ProEUIExportOptionsDlg");
  return 2;
}

VEX_NOT_BUILT void runAboutDialog() {
  notBuilt("ProEUIAboutDlg");
}
