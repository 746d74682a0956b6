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
#include "ProEApp.h"
#include "ProEExportSettings.h"
#include "ProEOptionSnapshot.h"
#include "PublishEnvelope.h"
#include "PublishPipeline.h"
#include "SaveFailure.h"
#include "TextureImages.h"

namespace {

constexpr int kDefaultQuality = 25;
// The second header text of a scene published without a user.
constexpr char kUnattendedVersionText[] = "Vexpub Version : 7.0";

// What keeps an output path from naming a file to write: none, a blank one, or one that names a
// folder ("out\\", "out\\."), which would give a file named by its tag alone (".vPRT").
std::optional<SaveFailure> outputPathFault(const char* path) {
  if (!path) return SaveFailure::kNoOutputFile;
  ProEString name(path);
  trimString(name);
  if (name.IsEmpty()) return SaveFailure::kNoOutputFile;
  // A folder that exists is no file name either, with or without its trailing separator.
  DWORD attributes = GetFileAttributesA(name.GetString());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return SaveFailure::kOutputIsFolder;
  name = splitPath(name).name;
  if (name.IsEmpty() || name == "." || name == "..") return SaveFailure::kOutputIsFolder;
  return std::nullopt;
}

// False when the narrow text is no text of the code page (UTF-8 here): the host, which takes
// names as wide text, cannot be handed it.
bool isText(const ProEString& narrow) {
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, narrow.GetString(), -1, nullptr, 0) != 0;
}

// The translation takes the host's current model before the remembered one. When the host
// shows another model, the model to publish is shown in a window of its own (or the window it
// already has) for the length of the publish, and the user's window is current again after.
class ModelOnScreen {
 public:
  explicit ModelOnScreen(ProMdl model) {
    ProMdl shown = nullptr;
    if (ProMdlCurrentGet(&shown) != PRO_TK_NO_ERROR || !shown || shown == model) return;
    ProWindowCurrentGet(&previous_);
    int window = 0;
    if (ProMdlWindowGet(model, &window) != PRO_TK_NO_ERROR) {
      ProName name = L"";
      ProMdlType type = PRO_MDL_UNUSED;
      if (ProMdlNameGet(model, name) != PRO_TK_NO_ERROR ||
          ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR ||
          ProObjectwindowCreate(name, type, &window) != PRO_TK_NO_ERROR) {
        ok_ = false;
        return;
      }
      created_ = window;
    }
    if (ProWindowCurrentSet(window) != PRO_TK_NO_ERROR) ok_ = false;
    if (ok_ && created_) ok_ = ProMdlDisplay(model) == PRO_TK_NO_ERROR;
    ProMdl now = nullptr;
    if (ok_) ok_ = ProMdlCurrentGet(&now) == PRO_TK_NO_ERROR && now == model;
  }
  ~ModelOnScreen() {
    runCleanupStep("putting the user's window back", [this] {
      if (previous_) ProWindowCurrentSet(previous_);
      if (created_) ProWindowDelete(created_);
    });
  }
  ModelOnScreen(const ModelOnScreen&) = delete;
  ModelOnScreen& operator=(const ModelOnScreen&) = delete;

  bool ok() const { return ok_; }

 private:
  int previous_ = 0;
  int created_ = 0;
  bool ok_ = true;
};

// The quality setting of a record's fraction: truncated, as the user's 0..100 range allows.
int qualitySetting(double fraction) {
  double quality = fraction * 100.0;
  if (std::isnan(quality)) return kDefaultQuality;
  if (quality < 0.0) return 0;
  if (quality > 100.0) return 100;
  return static_cast<int>(quality);
}

// Steps of the save that run under the envelope's exception handlers: settings, scene,
// translation and writing.
// A failure decided here is named in `failure`; the roads tell their own.
int publishWithOptions(const char* outputPath, PublishOptions* options, PublishEnvelope& envelope,
                       std::optional<SaveFailure>* failure) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  showMessage(nullptr);
  showMessage("IDS_PM_FILE_EXPORT_STARTED", "");
  envelope.begin();

  auto flag = [](int field) { return field == 1; };
  const PublishOptions& o = *options;
  bool hidden = false, stamp = false;
  int alignment = 0;
  ProEString stampFile;
  if (o.version >= 300) {
    hidden = flag(o.exportHidden);
    stamp = flag(o.stamp);
    // Stamp alignment codes are 0 or more.
    alignment = o.stampAlignment < 0 ? 0 : o.stampAlignment;
    if (o.stampFile) stampFile = o.stampFile;
  }
  bool configs = o.version >= 200 && flag(o.exportConfigs);

  ProEString password;
  // The settings hold the password for the run; this copy goes when this step ends.
  struct WipeCopy {
    ProEString& text;
    ~WipeCopy() { text.wipe(); }
  } wipeCopy{password};
  bool usePassword = o.version >= 200 && o.password;
  settings->setUsePassword(usePassword);
  if (usePassword) {
    password = o.password;
    PasswordStatus status =
        password.IsEmpty() ? PASSWORD_VALID : VXPassword::isValid(password, nullptr);
    if (status != PASSWORD_VALID) {
      *failure = status == PASSWORD_BAD_CHARACTER ? SaveFailure::kPasswordCharacter
                                                  : SaveFailure::kPasswordLength;
      return kSavePasswordRefused;
    }
  }
  int quality = qualityOfRecord(o);

  settings->setMeasure(flag(o.measure));
  settings->setSaveAsType(o.saveType);
  settings->setExportSTL(flag(o.exportSTL));
  settings->setExportShaded(flag(o.exportShaded));
  settings->setExportHidden(hidden);
  settings->setExportConfigs(configs);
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
  settings->setExportDatums(flag(o.exportDatums), kAssemblyKind);
  settings->setExportDatums(flag(o.exportDatums), kPartKind);
  settings->setExportWithNode(flag(o.datumsWithNode));
  settings->setFamilyTableOption(kInstancesAndReps, kAssemblyKind);
  settings->setFamilyTableOption(kInstancesAndReps, kPartKind);
  settings->setExportMassProperty(flag(o.exportMass), kAssemblyKind);
  settings->setExportMassProperty(flag(o.exportMass), kPartKind);
  settings->setExportBOMTable(flag(o.exportBOM));
  settings->setBOMTableOption(o.bomTopLevelOnly == 1 ? 1 : 0);
  settings->setExportAsPart(flag(o.exportAsPart));
  settings->setMaintainAspectRatio(flag(o.maintainAspectRatio));
  settings->setDoNotResize(flag(o.doNotResize));
  if (settings->isUsePassword()) settings->setPassword(password);

  if (!envelope.createScene(kUnattendedVersionText)) {
    *failure = SaveFailure::kNoScene;
    return kSaveFailed;
  }
  ProMdl current = nullptr;
  ProEApp::getInstance().getCurrent(current);
  ProMdlType type = PRO_MDL_UNUSED;
  // Without its type the model would take the road of a drawing, its configurations unasked.
  if (!current || ProMdlTypeGet(current, &type) != PRO_TK_NO_ERROR) {
    showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
    *failure = SaveFailure::kNoModelType;
    return kSaveFailed;
  }
  settings->setDocumentType(type);

  int road = configs && (type == PRO_MDL_PART || type == PRO_MDL_ASSEMBLY)
                 ? batchPublishConfigurations(envelope.scene(), options)
                 : batchPublishDefaultConfiguration(envelope.scene(), options);
  // A texture image that could not be taken leaves its faces in their colours; it was named.
  const bool texturesWhole = texturesLeftOut(envelope.scene()) == 0;
  envelope.release();
  if (road == kSaveIncomplete) return kSaveIncomplete;
  if (road == 0 && !texturesWhole) {
    showWarning("IDS_PM_FILE_EXPORT_INCOMPLETE", "");
    return kSaveIncomplete;
  }
  return road == 0 ? kSaveDone : kSaveFailed;
}

}  // namespace

int qualityOfRecord(const PublishOptions& options) {
  return options.useDefaultQuality ? kDefaultQuality : qualitySetting(options.quality);
}

extern "C" int SAVE_VEXTRA(const char* inputPath, const char* outputPath, PublishOptions* options) {
  std::optional<SaveFailure> fault = outputPathFault(outputPath);
  if (!fault && !inputPath) fault = SaveFailure::kNoInputModel;
  if (fault) {
    reportSaveFailure(ProEString(outputPath), *fault);
    return kSaveFailed;
  }
  ProEString input(inputPath);
  trimString(input);
  ProMdl model = nullptr;
  bool loadedHere = false;
  bool threw = false;
  int result = runGuarded(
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
          SaveFailure why = input.IsEmpty() ? SaveFailure::kNoCurrentModel
                            : isText(input) ? SaveFailure::kModelNotLoaded
                                            : SaveFailure::kInputNameNotText;
          reportSaveFailure(outputPath, why, input);
          return kSaveFailed;
        }
        return KTS_SAVE_MODEL_VEXTRA(&model, outputPath, options);
      },
      kSaveFailed, kSaveFailed, &threw);
  if (threw) reportSaveFailure(outputPath, SaveFailure::kException);
  // The model this call loaded goes, also after a failure of the publish.
  try {
    if (loadedHere) unloadModel(&model);
  } catch (...) {
    reportExportFailure();
    // A publish that failed was told already.
    if (result == kSaveDone || result == kSaveIncomplete)
      reportSaveFailure(outputPath, SaveFailure::kException);
    result = kSaveFailed;
  }
  // Nothing may reach the erased model through the remembered one.
  if (loadedHere) ProEApp::getInstance().setCurrent(nullptr);
  return result;
}

int KTS_SAVE_MODEL_VEXTRA(ProMdl* model, const char* outputPath, PublishOptions* options) {
  ProEString file = ProEString(outputPath);
  bool threw = false;
  int result = runGuarded(
      [&] {
        logEntry("KTS_SAVE_MODEL_VEXTRA");
        auto noVersionStamp = [&] {
          reportSaveFailure(file, SaveFailure::kNoVersionStamp);
          return kSaveNoVersionStamp;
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
        if (!options || outputPathFault(outputPath)) return KTS_SAVE_VEXTRA(outputPath, options);
        ModelOnScreen onScreen(*model);
        if (!onScreen.ok()) {
          reportSaveFailure(file, SaveFailure::kModelNotShown);
          return kSaveFailed;
        }
        return KTS_SAVE_VEXTRA(outputPath, options);
      },
      kSaveFailed, kSaveFailed, &threw);
  if (threw) reportSaveFailure(file, SaveFailure::kException);
  return result;
}

int KTS_SAVE_VEXTRA(const char* outputPath, PublishOptions* options) {
  logEntry("KTS_SAVE_VEXTRA");
  std::optional<SaveFailure> failure = outputPathFault(outputPath);
  if (!failure && !options) failure = SaveFailure::kNoOptions;
  if (failure) {
    reportSaveFailure(ProEString(outputPath), *failure);
    return kSaveBadArguments;
  }
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  // Not one of the user's options, but it would turn every later interactive assembly publish
  // into a part.
  bool exportAsPart = settings->isExportAsPart();

  PublishEnvelope envelope;
  ProEOptionSnapshot snapshot;
  bool snapshotTaken = false;
  int result = kSaveFailed;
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
    if (!envelope.threw()) envelope.endNormally(result == kSaveDone || result == kSaveIncomplete);
  } catch (...) {
    entryFailed = true;
  }
  if (entryFailed || envelope.threw()) failure = SaveFailure::kException;
  if (failure) reportSaveFailure(outputPath, *failure);
  if (entryFailed) {
    reportExportFailure();  // after the clearing, so that it stays
    return kSaveFailed;
  }
  if (result == kSaveDone || result == kSavePasswordRefused || result == kSaveIncomplete)
    return result;
  return kSaveFailed;
}
