// The Batch command and its work callback: the user's open model closed with consent, a
// temporary part shown while the batch dialog runs, and each file loaded into a window of its
// own, published with the headless save and taken out of session again.
#include "BatchPublish.h"

#include <ProMdl.h>
#include <ProSolid.h>
#include <ProWindows.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "BatchCallBacks.h"
#include "CaughtFailure.h"
#include "CleanupStep.h"
#include "EntryLog.h"
#include "FileTypes.h"
#include "HeadlessModels.h"
#include "HostMessages.h"
#include "Paths.h"
#include "ProEApp.h"
#include "ProEResources.h"
#include "PublishOptions.h"
#include "SaveFailure.h"
#include "SaveType.h"
#include "SaveVextra.h"
#include "WindowOnScreen.h"

namespace {

constexpr wchar_t kTemporaryPart[] = L"00VX_TMP00";
constexpr int kResourceTextRoom = 256;
constexpr UINT kCloseModelText = 1;
constexpr UINT kReplaceFileText = 2;

// Models the jobs of this batch brought into session and could not erase, by name and type. A
// model the user had before is never among them.
std::vector<std::pair<std::wstring, ProMdlType>>& jobModels() {
  static std::vector<std::pair<std::wstring, ProMdlType>> models;
  return models;
}

// Erases what earlier jobs brought in and left without a window; the user's models stay.
void eraseJobLeftovers() {
  auto& models = jobModels();
  std::vector<std::pair<std::wstring, ProMdlType>> kept;
  for (const auto& [name, type] : models) {
    ProMdl model = nullptr;
    if (ProMdlInit(name.c_str(), type, &model) != PRO_TK_NO_ERROR || !model) continue;
    int window = 0;
    if (ProMdlWindowGet(model, &window) == PRO_TK_NO_ERROR || !unloadModel(&model))
      kept.emplace_back(name, type);
  }
  models.swap(kept);
}

// The name and type of a model, to find it again after the job.
bool identify(ProMdl model, std::pair<std::wstring, ProMdlType>* id) {
  ProName name = L"";
  ProMdlType type = PRO_MDL_UNUSED;
  if (ProMdlNameGet(model, name) != PRO_TK_NO_ERROR ||
      ProMdlTypeGet(model, &type) != PRO_TK_NO_ERROR)
    return false;
  *id = {name, type};
  return true;
}

// The resource text with each "%s" replaced by `text` and "%%" by '%'; any other '%' stays as
// it is, so a translation cannot make the formatting read what was never given.
ProEString withText(const char* pattern, const ProEString& text) {
  ProEString out;
  for (const char* c = pattern; *c; ++c) {
    if (c[0] == '%' && c[1] == 's') {
      out += text;
      ++c;
    } else if (c[0] == '%' && c[1] == '%') {
      out += '%';
      ++c;
    } else {
      out += *c;
    }
  }
  return out;
}

ProEString resourceText(UINT id) {
  char text[kResourceTextRoom] = {};
  ProEResources::getResource().getString(id, text, sizeof text);
  return ProEString(text);
}

// The window name of a file: its name without folder, version suffix and extension, cut to the
// host's room for names.
std::wstring windowNameOf(const ProEString& base) {
  ProEString name = splitPath(base).name;
  int dot = name.ReverseFind('.');
  if (dot >= 0) name = name.Left(dot);
  std::wstring wide = name.getWideString();
  if (wide.size() > PRO_NAME_SIZE - 1) wide.resize(PRO_NAME_SIZE - 1);
  return wide;
}

// A model the job brought into session goes when the job ends, whatever way it ends; one the
// host would not erase is taken out before the next job.
class JobModel {
 public:
  ~JobModel() {
    if (!model_) return;
    std::pair<std::wstring, ProMdlType> id;
    bool known = false;
    bool erased = false;
    runCleanupStep("unloading the job's model", [&] {
      known = identify(model_, &id);
      erased = unloadModel(&model_);
      ProEApp::getInstance().setCurrent(nullptr);
    });
    if (erased) return;
    if (known) jobModels().push_back(std::move(id));
  }
  void take(ProMdl model) { model_ = model; }

 private:
  ProMdl model_ = nullptr;
};

PublishOptions recordOf(const BatchJobOptions& job, const ProEString& stampFile) {
  auto flag = [](uint8_t byte) { return byte != 0 ? 1 : 0; };
  PublishOptions o;
  o.version = kRecordVersion;
  o.measure = flag(job.measure);
  o.exportSTL = flag(job.exportSTL);
  o.exportShaded = flag(job.exportShaded);
  o.exportHidden = flag(job.exportHidden);
  o.stamp = flag(job.stamp);
  o.exportDatums = flag(job.exportDatums);
  o.datumsWithNode = flag(job.datumsWithNode);
  o.exportMass = flag(job.exportMass);
  o.exportBOM = flag(job.exportBOM);
  o.bomTopLevelOnly = flag(job.bomTopLevelOnly);
  o.maintainAspectRatio = flag(job.maintainAspectRatio);
  o.doNotResize = flag(job.doNotResize);
  o.saveType = job.saveType;
  o.stampAlignment = job.stampAlignment;
  o.useDefaultQuality = 0;
  o.quality = job.quality / 100.0;
  o.exportConfigs = 0;
  o.password = nullptr;
  o.exportAsPart = 0;
  o.reserved1 = 1;
  o.reserved2 = 1;
  o.stampFile = stampFile.GetString();
  return o;
}

int runJob(const ProEString& input, const char* outputFolder, const BatchJobOptions& job,
           HWND dialog) {
  eraseJobLeftovers();
  int dot = input.ReverseFind('.');
  if (dot < 0) return kJobSkipped;
  ProEString base = isAllDigits(input.Mid(dot + 1)) ? ProEString(input.Left(dot)) : input;
  if (base.IsEmpty()) return kJobSkipped;
  std::wstring windowName = windowNameOf(base);
  int type = getModelTypeFromFile(input);

  ProEString target = input;
  if (outputFolder) {
    target = outputFolder;
    if (!target.IsEmpty() && target[target.GetLength() - 1] != '\\' &&
        target[target.GetLength() - 1] != '/')
      target += '\\';
    target += splitPath(input).name;
  }
  // The host takes names as wide text: such a file is never loaded, and the user is told why.
  if (!isNameText(input)) {
    reportSaveFailure(target, SaveFailure::kInputNameNotText, input);
    return kJobNotLoaded;
  }
  if (!showConfirmDlg(target, job.overwriteMode, job.saveType, dialog)) return kJobSkipped;
  // The writer knows no other save type; such a job would hand the file to the converter under
  // the bare target name.
  if (job.saveType != kSaveViewerFile && job.saveType != kSaveZipPackage &&
      job.saveType != kSaveExePackage)
    return kJobNotPublished;

  // Declared before the window: the window goes first, then the model. The job's own window
  // shows its model while the job runs; a window the host would not open is never deleted.
  JobModel jobModel;
  WindowOnScreen onScreen;
  int window = 0;
  if (!onScreen.open(windowName.c_str(), type, &window) || !onScreen.makeCurrent(window))
    return kJobNotLoaded;
  ProMdl before = modelInSession(input);
  ProMdl model = nullptr;
  bool loaded = loadModelInProe(input, model, true);
  // A model that came into session but could not be shown goes too.
  ProMdl now = loaded ? model : modelInSession(input);
  if (now && now != before) jobModel.take(now);
  if (!loaded) return kJobNotLoaded;

  ProEString stampFile(job.stampFile ? job.stampFile : "");
  PublishOptions record = recordOf(job, stampFile);
  PublishResult result = PublishResult::kNotWritten;
  try {
    result = saveModel(&model, target, &record);
  } catch (...) {
    showCaughtFailure("publishing a batch job", "IDS_PM_FILE_EXPORT_EXCEPTION");
    reportSaveFailure(target, SaveFailure::kException);
    result = PublishResult::kNotWritten;
  }
  return result == PublishResult::kWritten ? kJobPublished : kJobNotPublished;
}

// The temporary part shown while the dialog runs; it goes on every way out, and with it what
// the jobs left.
struct TemporaryPart {
  ProSolid part = nullptr;
  ~TemporaryPart() {
    runCleanupStep("erasing the temporary part", [this] {
      if (part) ProMdlErase(static_cast<ProMdl>(part));
      eraseJobLeftovers();
      jobModels().clear();
    });
  }
};

}  // namespace

bool showConfirmDlg(const ProEString& target, int overwriteMode, int saveType, HWND parent) {
  logEntry("showConfirmDlg");
  if (overwriteMode == 0) return true;
  ProEString name = target;
  if (saveType == kSaveViewerFile) {
    int type = getModelTypeFromFile(target);
    if (type == PRO_MDL_ASSEMBLY || type == PRO_MDL_PART || type == PRO_MDL_DRAWING)
      name += getFileExtensionForType(type, true);
  } else if (saveType == kSaveZipPackage) {
    name += ".zip";
  } else if (saveType == kSaveExePackage) {
    name += ".exe";
  }
  if (!fileExists(name)) return true;
  if (overwriteMode == 1) return false;
  ProEString question = withText(resourceText(kReplaceFileText), name);
  return MessageBoxA(parent, question, "Vextra", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

int batch_CallBack(const char* inputPath, const char* outputFolder, BatchJobOptions* job,
                   HWND dialog) {
  try {
    logEntry("batch_CallBack");
    if (!inputPath || !job) return kJobSkipped;
    return runJob(ProEString(inputPath), outputFolder, *job, dialog);
  } catch (...) {
    showCaughtFailure("batch_CallBack", "IDS_PM_FILE_EXPORT_EXCEPTION");
    return kJobNotPublished;
  }
}

int Batch_Publish(uiCmdCmdId, uiCmdValue*, void*) {
  try {
    logEntry("Batch_Publish");
    ProMdl current = nullptr;
    if (ProMdlCurrentGet(&current) == PRO_TK_NO_ERROR && current) {
      ProEString question = resourceText(kCloseModelText);
      // A model that stays open would be in the way of the jobs' windows.
      if (MessageBoxA(nullptr, question, "Vextra", MB_YESNO | MB_ICONQUESTION) != IDYES ||
          !unloadModel(&current)) {
        showMessage("IDS_PM_BATCH_EXPORT_FAILED", "");
        return -1;
      }
      ProEApp::getInstance().setCurrent(nullptr);
    }
    TemporaryPart temporary;
    if (ProSolidCreate(kTemporaryPart, PRO_PART, &temporary.part) != PRO_TK_NO_ERROR ||
        !temporary.part) {
      temporary.part = nullptr;
      showMessage("IDS_PM_BATCH_EXPORT_FAILED", "");
      return -1;
    }
    ProMdlDisplay(static_cast<ProMdl>(temporary.part));

    BatchCallBacks callBacks{batch_CallBack,      getFilter_CallBack,  getDisplayName_CallBack,
                             getAppData_CallBack, getAppLang_CallBack, nullptr};
    BatchStatus status = StartBatchDlg(&callBacks, 0, 0);
    return status == kBatchClosed ? 0 : -1;
  } catch (...) {
    showCaughtFailure("Batch_Publish", "IDS_PM_FILE_EXPORT_EXCEPTION");
    return -1;
  }
}
