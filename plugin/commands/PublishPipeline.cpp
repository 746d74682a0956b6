// Publish and the common publish pipeline: crash guard, numeric locale, clean registries, the
// scene with its header texts, the translation of the current model and the clean-up.
#include "PublishPipeline.h"

#include <ProMdl.h>
#include <vexcore/VXScene.h>

#include <optional>

#include "CleanupStep.h"
#include "Configurations.h"
#include "DialogOption.h"
#include "DocumentKind.h"
#include "EntryGuard.h"
#include "EntryLog.h"
#include "ExportMode.h"
#include "FileTypes.h"
#include "HostMessages.h"
#include "LeftOut.h"
#include "Paths.h"
#include "PlacedFile.h"
#include "ProEApp.h"
#include "ProEDocument.h"
#include "ProEDrawing.h"
#include "ProEExportSettings.h"
#include "ProEObjectRegistry.h"
#include "PublishEnvelope.h"
#include "PublishOptions.h"
#include "SaveFailure.h"
#include "ShowDialogs.h"
#include "WriteViewerFile.h"

namespace {

// The Save command's result when an exception reached it.
constexpr int kSaveCommandThrew = -1;

// The second header text of a scene the user publishes or saves.
constexpr char kInteractiveVersionText[] = "Vexpub Version : 8.0";

// The road of the model's type: a part or assembly with its configurations unless the current
// one only is asked for; anything else (a drawing) as it is. A drawing's views show no datum
// planes whatever the settings say, so its publish leaves the datum options as the user set them.
PublishResult publishByType(ProEDocument* document, int type, VXScene* scene) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  if (!document) {
    showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
    return PublishResult::kAbandoned;
  }
  if (type == PRO_MDL_PART || type == PRO_MDL_ASSEMBLY) {
    return settings->getConfigDialogOption(kStoredKind) == kCurrentOnly
               ? publishDefaultConfiguration(scene)
               : publishConfigurations(scene);
  }
  return publishDefaultConfiguration(scene);
}

}  // namespace

int Publish_vModel(uiCmdCmdId, uiCmdValue*, void*) {
  ProEExportSettings* settings = nullptr;
  std::optional<ProEString> keptSavePath;
  forgetPlacedFile();
  int result = runGuarded(
      [&] {
        logEntry("Publish_vModel");
        settings = ProEExportSettings::getInstance();
        settings->setExportMode(kExportPublish);
        ProEDocument* document = ProEApp::getInstance().getCurrent();
        // The menu offers Publish only with a model; others may not.
        if (!document) return commandResultOf(PublishResult::kNotRun);
        ProEString output =
            document->getFullPathName(false, false) + getFileExtension(document, true);
        PathParts parts = splitPath(output);
        ProEString folder = parts.folder;
        ProEString name = parts.name;
        if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += '\\';
        output = folder + name;

        keptSavePath = settings->getLastSavePath();
        settings->setLastSavePath(folder);
        settings->setOutputFileName(output);
        return v_Publish_vModel();
      },
      commandResultOf(PublishResult::kThrewText), commandResultOf(PublishResult::kThrewOther));
  if (filePlaced()) result = commandResultOf(PublishResult::kWritten);
  // However the command ended, it leaves the settings idle with the user's folder back, and no
  // wrapper waits for the next command.
  if (settings) {
    settings->setExportMode(kExportIdle);
    if (keptSavePath) settings->setLastSavePath(*keptSavePath);
  }
  runCleanupStep("ProEObjectRegistry::deleteAll",
                 [] { ProEObjectRegistry::getInstance().deleteAll(); });
  return result;
}

int Save_vModel(uiCmdCmdId, uiCmdValue*, void*) {
  ProEExportSettings* settings = nullptr;
  forgetPlacedFile();
  int result = runGuarded(
      [&] {
        logEntry("Save_vModel");
        settings = ProEExportSettings::getInstance();
        settings->setExportMode(kExportSave);
        return v_Publish_vModel();
      },
      kSaveCommandThrew, kSaveCommandThrew);
  if (filePlaced()) result = commandResultOf(PublishResult::kWritten);
  // However the command ended, it leaves the settings idle.
  if (settings) settings->setExportMode(kExportIdle);
  return result;
}

int v_Publish_vModel() {
  logEntry("v_Publish_vModel");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  forgetPlacedFile();
  PublishEnvelope envelope;
  PublishResult result = envelope.run([&] {
    envelope.enterCrashList();
    envelope.begin();
    if (!envelope.createScene(kInteractiveVersionText)) {
      // Nothing can be published: the user is told, and the run came back, so its line goes.
      envelope.release();
      showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
      return PublishResult::kNotRun;
    }
    showMessage("");
    settings->setUsePassword(false);
    showMessage("");
    showMessage("IDS_PM_FILE_EXPORT_STARTED", "");

    int dialogStatus = 0;
    if (settings->getExportMode() == kExportSave) dialogStatus = runSaveDialog();

    ProEDocument* document = ProEApp::getInstance().getCurrent();
    int type = document ? document->getType() : -1;
    settings->setDocumentType(type);

    PublishResult published = PublishResult::kNotRun;  // the save was cancelled
    if (dialogStatus == 1 || settings->getExportMode() == kExportPublish)
      published = publishByType(document, type, envelope.scene());
    envelope.release();
    showMessage("");
    return published;
  });
  // A run that threw, or lost its model.
  if (endedAbnormally(result)) {
    // The scene and the wrappers of a failed run go now, not at the next command.
    envelope.discard();
    showMessage("");
  } else {
    // Only a run that died or threw in the publish keeps its line: a cancelled dialog is no
    // crash, and its line would flag the model's next export as one. A run that came back,
    // written or not, clears the lines earlier runs of the model left.
    envelope.endNormally(result != PublishResult::kNotRun);
  }
  // A file in place is published, whatever failed after it (named as a warning by then).
  if (filePlaced()) result = PublishResult::kWritten;
  return commandResultOf(result);
}

PublishResult publishDefaultConfiguration(VXScene* scene) {
  logEntry("publishDefaultConfiguration");
  ProEDocument* document = ProEApp::getInstance().getCurrent();
  if (document && document->populateScene(scene, "Default", "")) {
    LeftOut leftOut;
    leftOut.addTranslationLosses("Default");
    if (!write_vmodel(document, scene)) return PublishResult::kNotWritten;
    return leftOut.writtenResult("Default", scene);
  }
  // Nothing was translated, so nothing is written; the user is told instead of left guessing.
  auto* drawing = dynamic_cast<ProEDrawing*>(document);
  if (drawing && drawing->wasCancelled())
    showMessage("IDS_PM_OPERATION_CANCELLED", "");
  else
    showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
  return PublishResult::kNotWritten;
}

PublishResult batchPublishDefaultConfiguration(VXScene* scene, PublishOptions* options,
                                               LeftOut* leftOut) {
  logEntry("batchPublishDefaultConfiguration");
  ProEDocument* document = ProEApp::getInstance().getCurrent();
  // A translation that failed must not become a file reported as written.
  if (!document || !document->populateScene(scene, "Default", "")) {
    showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
    reportSaveFailure(batchTargetOf(document, *options), SaveFailure::kNotTranslated);
    return PublishResult::kNotWritten;
  }
  LeftOut own;
  if (!leftOut) leftOut = &own;
  leftOut->addTranslationLosses("Default");
  if (batch_write_vmodel(document, scene, options) != VX_SUCCESS) return PublishResult::kNotWritten;
  return leftOut->writtenResult("Default", scene);
}
