// The headless save that the command line, J-Link and batch publishing share: load the model,
// check it, put the record's options into the settings, translate and write, then put the
// user's options back.
#include "SaveVextra.h"

#include <ProMdl.h>
#include <ProVerstamp.h>
#include <ProWindows.h>
#include <vexcore/VXPassword.h>
#include <windows.h>

#include <cmath>
#include <optional>
#include <vector>

#include "CleanupStep.h"
#include "Configurations.h"
#include "DialogOption.h"
#include "DocumentKind.h"
#include "EntryGuard.h"
#include "EntryLog.h"
#include "ExportMode.h"
#include "FamilyTableOption.h"
#include "HeadlessModels.h"
#include "HostMessages.h"
#include "Paths.h"
#include "PlacedFile.h"
#include "ProEApp.h"
#include "ProEExportSettings.h"
#include "ProEOptionSnapshot.h"
#include "PublishEnvelope.h"
#include "PublishPipeline.h"
#include "SaveFailure.h"
#include "TessellationQuality.h"
#include "WindowOnScreen.h"

namespace {

// The second header text of a scene published without a user.
constexpr char kUnattendedVersionText[] = "Vexpub Version : 7.0";

// What keeps an output path from naming a file to write: none, a blank one, or one that ends in
// a folder ("out\\", "out\\."), which would give a file named by its tag alone (".vPRT"). A
// name that an existing folder has ("out") still names a file: its tag is added ("out.vPRT").
std::optional<SaveFailure> outputPathFault(const char* path) {
  if (!path) return SaveFailure::kNoOutputFile;
  ProEString name(path);
  trimString(name);
  if (name.IsEmpty()) return SaveFailure::kNoOutputFile;
  name = splitPath(name).name;
  if (name.IsEmpty() || name == "." || name == "..") return SaveFailure::kOutputIsFolder;
  return std::nullopt;
}

// The translation takes the host's current model before the remembered one. When the host
// shows another model, the model to publish is shown in a window of its own (or the window it
// already has) for the length of the publish, and the user's window is current again after.
class ModelOnScreen {
 public:
  explicit ModelOnScreen(ProMdl model) {
    ProMdl shown = nullptr;
    if (ProMdlCurrentGet(&shown) != PRO_TK_NO_ERROR || !shown || shown == model) return;
    WindowOnScreen& onScreen = window_.emplace();
    int window = 0;
    if (ProMdlWindowGet(model, &window) != PRO_TK_NO_ERROR) {
      ProName name = L"";
      ProMdlType type = PRO_MDL_UNUSED;
      if (ProMdlNameGet(model, name) != PRO_TK_NO_ERROR ||
          ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR || !onScreen.open(name, type, &window)) {
        ok_ = false;
        return;
      }
    }
    if (!onScreen.makeCurrent(window)) ok_ = false;
    if (ok_ && onScreen.opened()) ok_ = ProMdlDisplay(model) == PRO_TK_NO_ERROR;
    ProMdl now = nullptr;
    if (ok_) ok_ = ProMdlCurrentGet(&now) == PRO_TK_NO_ERROR && now == model;
  }

  bool ok() const { return ok_; }

 private:
  std::optional<WindowOnScreen> window_;  // none while the model is on screen already
  bool ok_ = true;
};

// The quality setting of a record's fraction: truncated, as the user's 0..100 range allows.
int qualitySetting(double fraction) {
  double quality = fraction * 100.0;
  if (std::isnan(quality)) return kDefaultQuality;
  if (quality < 0.0) return 0;
  if (quality > kMaxQuality) return kMaxQuality;
  return static_cast<int>(quality);
}

// A record's flags count only when they equal 1.
bool recordFlag(int field) {
  return field == 1;
}

// The record asks for every configuration (records from before exportConfigs never do).
bool recordAsksConfigurations(const PublishOptions& o) {
  return o.version >= kRecordVersionWithConfigs && recordFlag(o.exportConfigs);
}

// Puts the record's options into the settings for the run; the fields a record of its version
// lacks are off. `password` is the record's password (empty without one).
void putRecordIntoSettings(const PublishOptions& o, const char* outputPath,
                           const ProEString& password) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  bool hidden = false, stamp = false;
  int alignment = 0;
  ProEString stampFile;
  if (o.version >= kRecordVersion) {
    hidden = recordFlag(o.exportHidden);
    stamp = recordFlag(o.stamp);
    // Stamp alignment codes are 0 or more.
    alignment = o.stampAlignment < 0 ? 0 : o.stampAlignment;
    if (o.stampFile) stampFile = o.stampFile;
  }
  int quality = qualityOfRecord(o);

  settings->setMeasure(recordFlag(o.measure));
  settings->setSaveAsType(o.saveType);
  settings->setExportSTL(recordFlag(o.exportSTL));
  settings->setExportShaded(recordFlag(o.exportShaded));
  settings->setExportHidden(hidden);
  settings->setExportConfigs(recordAsksConfigurations(o));
  settings->setStamp(stamp);
  settings->setOutputFileName(outputPath);
  settings->setLastAlignment(alignment);
  settings->setQuality(quality);
  settings->setConfigDialogOption(kAllWithoutDialog, kAssemblyKind);
  settings->setConfigDialogOption(kAllWithoutDialog, kPartKind);
  settings->setSheetDialogOption(kAllWithoutDialog);
  settings->setLastSavePath(getFolderPath(outputPath));
  settings->setPassword(password);
  settings->setLastBmpPath(stampFile);
  settings->setExportDatums(recordFlag(o.exportDatums), kAssemblyKind);
  settings->setExportDatums(recordFlag(o.exportDatums), kPartKind);
  settings->setExportWithNode(recordFlag(o.datumsWithNode));
  settings->setFamilyTableOption(kInstancesAndReps, kAssemblyKind);
  settings->setFamilyTableOption(kInstancesAndReps, kPartKind);
  settings->setExportMassProperty(recordFlag(o.exportMass), kAssemblyKind);
  settings->setExportMassProperty(recordFlag(o.exportMass), kPartKind);
  settings->setExportBOMTable(recordFlag(o.exportBOM));
  settings->setBOMTableOption(o.bomTopLevelOnly == 1 ? 1 : 0);
  settings->setExportAsPart(recordFlag(o.exportAsPart));
  settings->setMaintainAspectRatio(recordFlag(o.maintainAspectRatio));
  settings->setDoNotResize(recordFlag(o.doNotResize));
  if (settings->isUsePassword()) settings->setPassword(password);
}

// Steps of the save that run under the envelope's exception handlers: settings, scene,
// translation and writing.
// A failure decided here is named in `failure`; the roads tell their own.
PublishResult publishWithOptions(const char* outputPath, PublishOptions* options,
                                 PublishEnvelope& envelope, std::optional<SaveFailure>* failure) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  showMessage(nullptr);
  showMessage("IDS_PM_FILE_EXPORT_STARTED", "");
  envelope.begin();

  const PublishOptions& o = *options;
  ProEString password;
  // The settings hold the password for the run; this copy goes when this step ends.
  struct WipeCopy {
    ProEString& text;
    ~WipeCopy() { text.wipe(); }
  } wipeCopy{password};
  bool usePassword = o.version >= kRecordVersionWithConfigs && o.password;
  settings->setUsePassword(usePassword);
  if (usePassword) {
    password = o.password;
    PasswordStatus status =
        password.IsEmpty() ? PASSWORD_VALID : VXPassword::isValid(password, nullptr);
    if (status != PASSWORD_VALID) {
      *failure = status == PASSWORD_BAD_CHARACTER ? SaveFailure::kPasswordCharacter
                                                  : SaveFailure::kPasswordLength;
      return PublishResult::kPasswordRefused;
    }
  }
  putRecordIntoSettings(o, outputPath, password);

  if (!envelope.createScene(kUnattendedVersionText)) {
    *failure = SaveFailure::kNoScene;
    return PublishResult::kNotWritten;
  }
  ProMdl current = nullptr;
  ProEApp::getInstance().getCurrent(current);
  ProMdlType type = PRO_MDL_UNUSED;
  // Without its type the model would take the road of a drawing, its configurations unasked.
  if (!current || ProMdlTypeGet(current, &type) != PRO_TK_NO_ERROR) {
    showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
    *failure = SaveFailure::kNoModelType;
    return PublishResult::kNotWritten;
  }
  settings->setDocumentType(type);

  PublishResult road =
      recordAsksConfigurations(o) && (type == PRO_MDL_PART || type == PRO_MDL_ASSEMBLY)
          ? batchPublishConfigurations(envelope.scene(), options)
          : batchPublishDefaultConfiguration(envelope.scene(), options);
  envelope.release();
  return road;
}

// KTS_SAVE_VEXTRA's steps: kBadArguments, kWritten, kPasswordRefused or kNotWritten.
PublishResult saveCurrentModel(const char* outputPath, PublishOptions* options);

}  // namespace

int qualityOfRecord(const PublishOptions& options) {
  return options.useDefaultQuality ? kDefaultQuality : qualitySetting(options.quality);
}

extern "C" int SAVE_VEXTRA(const char* inputPath, const char* outputPath, PublishOptions* options) {
  std::optional<SaveFailure> fault = outputPathFault(outputPath);
  if (!fault && !inputPath) fault = SaveFailure::kNoInputModel;
  if (fault) {
    reportSaveFailure(ProEString(outputPath), *fault);
    return exitCodeOf(PublishResult::kNotWritten);
  }
  forgetPlacedFile();
  ProEString input(inputPath);
  trimString(input);
  ProMdl model = nullptr;
  bool loadedHere = false;
  bool threw = false;
  PublishResult result = runGuarded(
      [&] {
        if (input.IsEmpty()) {
          ProMdl current = nullptr;
          if (ProMdlCurrentGet(&current) == PRO_TK_NO_ERROR) model = current;
        } else {
          // A model the user has in session already is published and left open.
          ProMdl before = modelInSession(input);
          if (loadModelInProe(input, model, false)) loadedHere = model != before;
        }
        if (!model) {
          SaveFailure why = input.IsEmpty()     ? SaveFailure::kNoCurrentModel
                            : isNameText(input) ? SaveFailure::kModelNotLoaded
                                                : SaveFailure::kInputNameNotText;
          reportSaveFailure(outputPath, why, input);
          return PublishResult::kNotWritten;
        }
        return saveModel(&model, outputPath, options);
      },
      PublishResult::kNotWritten, PublishResult::kNotWritten, &threw);
  // A file in place is published, whatever failed after it (named as a warning by then).
  if (threw && filePlaced()) result = PublishResult::kWritten;
  if (threw && !filePlaced()) reportSaveFailure(outputPath, SaveFailure::kException);
  // The model this call loaded goes, also after a failure of the publish.
  try {
    if (loadedHere) unloadModel(&model);
  } catch (...) {
    reportExportFailure();
    if (!filePlaced()) {
      // A publish that failed was told already.
      if (wasWritten(result)) reportSaveFailure(outputPath, SaveFailure::kException);
      result = PublishResult::kNotWritten;
    }
  }
  // Nothing may reach the erased model through the remembered one.
  if (loadedHere) ProEApp::getInstance().setCurrent(nullptr);
  return exitCodeOf(result);
}

int KTS_SAVE_MODEL_VEXTRA(ProMdl* model, const char* outputPath, PublishOptions* options) {
  return exitCodeOf(saveModel(model, outputPath, options));
}

int KTS_SAVE_VEXTRA(const char* outputPath, PublishOptions* options) {
  return exitCodeOf(saveCurrentModel(outputPath, options));
}

PublishResult saveModel(ProMdl* model, const char* outputPath, PublishOptions* options) {
  forgetPlacedFile();
  ProEString file = ProEString(outputPath);
  bool threw = false;
  PublishResult result = runGuarded(
      [&] {
        logEntry("KTS_SAVE_MODEL_VEXTRA");
        auto noVersionStamp = [&] {
          reportSaveFailure(file, SaveFailure::kNoVersionStamp);
          return PublishResult::kNoVersionStamp;
        };
        if (!model || !*model) return noVersionStamp();
        ProVerstamp stamp = nullptr;
        if (ProMdlVerstampGet(*model, &stamp) != PRO_TK_NO_ERROR) return noVersionStamp();
        char* text = nullptr;
        bool readable = ProVerstampStringGet(stamp, &text) == PRO_TK_NO_ERROR;
        // Only what the host handed out is given back.
        if (text) ProVerstampStringFree(&text);
        ProVerstampFree(&stamp);
        if (!readable) return noVersionStamp();

        ProEApp::getInstance().setCurrent(*model);
        if (!options || outputPathFault(outputPath)) return saveCurrentModel(outputPath, options);
        ModelOnScreen onScreen(*model);
        if (!onScreen.ok()) {
          reportSaveFailure(file, SaveFailure::kModelNotShown);
          return PublishResult::kNotWritten;
        }
        return saveCurrentModel(outputPath, options);
      },
      PublishResult::kNotWritten, PublishResult::kNotWritten, &threw);
  if (threw && filePlaced()) return PublishResult::kWritten;
  if (threw) reportSaveFailure(file, SaveFailure::kException);
  return result;
}

namespace {

PublishResult saveCurrentModel(const char* outputPath, PublishOptions* options) {
  logEntry("KTS_SAVE_VEXTRA");
  forgetPlacedFile();
  std::optional<SaveFailure> failure = outputPathFault(outputPath);
  if (!failure && !options) failure = SaveFailure::kNoOptions;
  if (failure) {
    reportSaveFailure(ProEString(outputPath), *failure);
    return PublishResult::kBadArguments;
  }
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  // Not one of the user's options, but it would turn every later interactive assembly publish
  // into a part.
  bool exportAsPart = settings->isExportAsPart();

  PublishEnvelope envelope;
  ProEOptionSnapshot snapshot;
  bool snapshotTaken = false;
  PublishResult result = PublishResult::kNotWritten;
  // The crash guard and the snapshot ask the host too; when they fail, nothing was published
  // and the failure is the entry's own.
  bool entryFailed = false;
  try {
    // A line of this model left from an earlier run means that run never ended.
    envelope.enterCrashList();
    showMessage(nullptr);
    settings->setExportMode(kExportUnattended);
    saveOptionSnapshot(snapshot);
    snapshotTaken = true;
    result =
        envelope.run([&] { return publishWithOptions(outputPath, options, envelope, &failure); });
  } catch (...) {
    entryFailed = true;
  }
  envelope.discard();

  settings->setExportMode(kExportIdle);
  if (snapshotTaken) restoreOptionSnapshot(snapshot);
  settings->setExportAsPart(exportAsPart);
  try {
    showMessage(nullptr);
    // Only a run that never came back (here: an exception in the publish) counts as a crash of
    // the model; a refused password, a failed write or a failure of the entry itself does not.
    if (!envelope.threw()) envelope.endNormally(wasWritten(result));
  } catch (...) {
    entryFailed = true;
  }
  if ((entryFailed || envelope.threw()) && filePlaced()) {
    warnFailureAfterWriting();
    return PublishResult::kWritten;
  }
  if (entryFailed || envelope.threw()) failure = SaveFailure::kException;
  if (failure) reportSaveFailure(outputPath, *failure);
  if (entryFailed) {
    reportExportFailure();  // after the clearing, so that it stays
    return PublishResult::kNotWritten;
  }
  // A run that threw is one that wrote nothing.
  return endedAbnormally(result) ? PublishResult::kNotWritten : result;
}

}  // namespace
