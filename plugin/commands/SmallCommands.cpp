// The small commands of the Vextra menu: Help (the help file beside the plug-in, else the scene
// library's help), Viewer Help, About, Check for Update (texts in the user's language) and
// Options (a message when the options were changed).
#include "SmallCommands.h"

#include <vexcore/VXEngine.h>
#include <vexcore/VXHelp.h>

#include "CaughtFailure.h"
#include "EntryLog.h"
#include "HostMessages.h"
#include "Paths.h"
#include "ProEApp.h"
#include "ProEResources.h"
#include "ProductVersion.h"
#include "ResourceIds.h"
#include "ShowDialogs.h"

namespace {

constexpr int kTextSize = 256;

}  // namespace

int Help_vModels(uiCmdCmdId, uiCmdValue*, void*) {
  // A host callback must not let an exception through: it would end the host.
  try {
    logEntry("Help_vModels");
    ProEString folder = ProEApp::getAddinLocation();
    if (!fileExists(ProEString(folder + "\\vexcad.dll"))) return 0;
    ProEString helpFile = folder + "\\Lang\\VextraHelp.chm";
    if (!VXHelp::displayFile(helpFile)) {
      VXEngine engine;
      engine.displayHelp();
    }
  } catch (...) {
    logCaughtFailure("Help_vModels");
  }
  return 0;
}

int Help_VXviewer(uiCmdCmdId, uiCmdValue*, void*) {
  try {
    logEntry("Help_VXviewer");
    VXEngine engine;
    engine.displayHelp();
  } catch (...) {
    logCaughtFailure("Help_VXviewer");
  }
  return 0;
}

int About_vModels(uiCmdCmdId, uiCmdValue*, void*) {
  try {
    logEntry("About_vModels");
    runAboutDialog();
  } catch (...) {
    logCaughtFailure("About_vModels");
  }
  return 0;
}

int Check_Update(uiCmdCmdId, uiCmdValue*, void*) {
  try {
    logEntry("Check_Update");
    char upToDate[kTextSize] = {};
    char caption[kTextSize] = {};
    char failure[kTextSize] = {};
    ProEResources& resources = ProEResources::getResource();
    resources.getString(kTextUpToDate, upToDate, kTextSize);
    resources.getString(kTextUpdateTitle, caption, kTextSize);
    resources.getString(kTextUpdateFailed, failure, kTextSize);
    VXEngine engine;
    engine.checkForUpdates("proe_vexpub", kBuildCode, caption, upToDate, failure);
  } catch (...) {
    logCaughtFailure("Check_Update");
  }
  return 0;
}

int Export_Options(uiCmdCmdId, uiCmdValue*, void*) {
  try {
    if (runExportOptionsDialog() == 1) showMessage("IDS_PM_OPTION_CHANGED", "");
  } catch (...) {
    logCaughtFailure("Export_Options");
  }
  return 0;
}
