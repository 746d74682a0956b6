// Writing a translated scene: export parameters from the settings and the document, the image
// stamp, the viewer file or the scene handed to the viewer, and packages made by the converter.
#include "WriteViewerFile.h"

#include <ProConfigopt.h>
#include <ProWindows.h>
#include <vexcore/Logger.h>
#include <vexcore/VXEngine.h>
#include <vexcore/VXScene.h>
#include <vexcore/VXStamp.h>
#include <windows.h>

#include <cstring>

#include "CleanupStep.h"
#include "EntryLog.h"
#include "ExportMode.h"
#include "ExportParamCodes.h"
#include "FileTypes.h"
#include "HostMessages.h"
#include "Paths.h"
#include "PlacedFile.h"
#include "ProEDocument.h"
#include "ProEExportSettings.h"
#include "ProEUnit.h"
#include "PublishOptions.h"
#include "RunTemporaries.h"
#include "SaveFailure.h"
#include "SaveType.h"
#include "StaleTemporaries.h"
#include "TranslationLosses.h"

namespace {

constexpr std::uint32_t kSolidBackground = 0x009B5D00;

// The extension of the path's file name, with its ".", as the path splitting gives it.
ProEString extensionOf(const ProEString& path) {
  char ext[_MAX_EXT] = {};
  _splitpath_s(path.GetString(), nullptr, 0, nullptr, 0, nullptr, 0, ext, sizeof ext);
  return ProEString(ext);
}

bool isWireFrameStyle() {
  ProPath value = {};
  if (ProConfigoptGet(L"display", value) != PRO_TK_NO_ERROR) return false;
  ProEString style(value);
  for (const char* wire : {"WIREFRAME", "HIDDENVIS", "HIDDENINVIS"})
    if (style.CompareNoCase(wire) == 0) return true;
  return false;
}

// What the target looked like before the converter ran, to tell whether it wrote it.
struct FileState {
  bool exists = false;
  FILETIME written = {};
  DWORD sizeLow = 0;
  DWORD sizeHigh = 0;
};

FileState fileState(const ProEString& path) {
  FileState state;
  WIN32_FIND_DATAA data = {};
  HANDLE find = FindFirstFileA(path.GetString(), &data);
  if (find == INVALID_HANDLE_VALUE) return state;
  FindClose(find);
  state.exists = true;
  state.written = data.ftLastWriteTime;
  state.sizeLow = data.nFileSizeLow;
  state.sizeHigh = data.nFileSizeHigh;
  return state;
}

// Waits for the converter to end, at most kConverterTimeLimitMs, in quarter-second slices: a
// few real milliseconds watching the process, the rest slept through Sleep, so the limit
// follows the time scale as every other wait of the plug-in does.
bool waitForConverter(HANDLE process) {
  constexpr DWORD kSliceMs = 250;
  constexpr DWORD kWatchMs = 4;
  for (DWORD waited = 0; waited < kConverterTimeLimitMs; waited += kSliceMs) {
    if (WaitForSingleObject(process, kWatchMs) == WAIT_OBJECT_0) return true;
    Sleep(kSliceMs - kWatchMs);
  }
  return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

bool writtenSince(const FileState& before, const FileState& after) {
  if (!after.exists) return false;
  if (!before.exists) return true;
  return before.written.dwLowDateTime != after.written.dwLowDateTime ||
         before.written.dwHighDateTime != after.written.dwHighDateTime ||
         before.sizeLow != after.sizeLow || before.sizeHigh != after.sizeHigh;
}

}  // namespace

int get_kw_unittype(const ProEUnit& unit) {
  logEntry("get_kw_unittype");
  switch (unit.id) {
    case kLengthMillimetre:
      return kSceneUnitMillimetre;
    case kLengthCentimetre:
      return kSceneUnitCentimetre;
    case kLengthMetre:
      return kSceneUnitMetre;
    case kLengthInch:
      return kSceneUnitInch;
    case kLengthFoot:
      return kSceneUnitFoot;
    case kLengthOther:
      return kSceneUnitOther;
    default:
      return kSceneUnitUnknown;
  }
}

void initExportParams(ProEDocument* document, ExportParams& params) {
  logEntry("initExportParams");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  bool wireFrame = isWireFrameStyle();

  params.sceneKind = kScenePart;
  params.shaded = 1;
  params.hiddenLines = 0;
  params.stl = settings->isExportSTL() ? 1 : 0;
  params.displayMode = kDisplayShaded;

  ProEUnit unit = document->getLengthUnit();
  if (unit.id == -1) unit.id = settings->getUnitType();
  params.unitCode = get_kw_unittype(unit);

  params.enableViewerTools = 1;
  params.measure = settings->isMeasure() ? 1 : 0;
  params.previousExportCrashed = 0;
  params.viewTransform = document->getViewTransform();

  switch (document->getType()) {
    case PRO_MDL_PART:
      params.sceneKind = kScenePart;
      params.backgroundColor = kSolidBackground;
      if (wireFrame) params.displayMode = kDisplayWireFrame;
      break;
    case PRO_MDL_ASSEMBLY:
      params.sceneKind = kSceneAssembly;
      params.backgroundColor = kSolidBackground;
      if (wireFrame) params.displayMode = kDisplayWireFrame;
      if (settings->isExportAsPart()) params.sceneKind = kScenePart;
      break;
    case PRO_MDL_DRAWING:
      params.sceneKind = kSceneDrawing;
      params.stl = 0;
      params.shaded = settings->isExportShaded() ? 1 : 0;
      params.backgroundColor = document->getBackGroundColor();
      break;
    default:
      // Parts and assemblies have a fixed background; only other models ask the host.
      params.backgroundColor = document->getBackGroundColor();
      break;
  }
  params.shadedSolids = (params.sceneKind != kSceneDrawing && params.shaded) ? 1 : 0;

  if (settings->isUsePassword() && settings->getExportMode() != kExportPublish)
    params.setPassword(settings->getPassword().GetString());
}

void set_stamp(VXScene* scene) {
  logEntry("set_stamp");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  ProEString image = settings->getLastBmpPath();
  int alignment = settings->getLastAlignment();
  bool doNotResize = settings->isDoNotResize();
  bool keepAspect = settings->isMaintainAspectRatio();
  if (!scene) return;
  // A stamp image that is missing or no image leaves the stamp out; the user is told which.
  VXStamp* stamp = nullptr;
  bool stamped = GetFileAttributesA(image.GetString()) != INVALID_FILE_ATTRIBUTES &&
                 scene->createStamp("stamp_1", &stamp) == VX_SUCCESS && stamp &&
                 stamp->setImage(image.GetString(), alignment, doNotResize, keepAspect) ==
                     VX_SUCCESS;
  noteUnlessDone(stamped, [&] {
    return image.IsEmpty() ? ProEString("the stamp (no stamp image is set)")
                           : ProEString("the stamp image %s", splitPath(image).name.GetString());
  });
}

ProEString converterParameters(const ProEString& tempFile, const ProEString& target) {
  ProEString text("\"");
  text += tempFile;
  text += "\"\"\" \"";
  text += target;
  return text;
}

namespace {

// The converter's input in the shared temporary folder: removed when the package is made or
// not, also after a throw (the converter removes it itself when it runs to its end), and the
// folder with it once no other publish has an input there.
class ConverterInput {
 public:
  explicit ConverterInput(const ProEString& folder) : folder_(folder) {}
  ConverterInput(const ConverterInput&) = delete;
  ConverterInput& operator=(const ConverterInput&) = delete;
  ~ConverterInput() {
    if (!file_.IsEmpty() && removeTemporaryFile(file_.GetString()))
      runCleanupStep("forgetting a temporary", [&] { forgetRunTemporary(file_); });
    // Refused while the folder holds anything, such as another publish's input.
    runCleanupStep("RemoveDirectoryA", [&] { RemoveDirectoryA(folder_.GetString()); });
  }
  void setFile(const ProEString& file) {
    file_ = file;
    noteRunTemporary(file);
  }

 private:
  ProEString folder_;
  ProEString file_;
};

// save_as_exe's work.
OUTCOME makePackage(VXScene* scene, const ProEString& target, const ProEString& tag,
                    ExportParams& params, ProEString* fault) {
  char tempPath[MAX_PATH] = {};
  DWORD length = GetTempPathA(sizeof tempPath, tempPath);
  if (length == 0 || length >= sizeof tempPath) return VX_FAILURE;
  ProEString folder(tempPath);
  folder += "VxTemp";
  CreateDirectoryA(folder.GetString(), nullptr);
  ConverterInput input(folder);
  // Inputs of converters that were killed along with their host are not removed by them.
  sweepStaleConverterInputs(folder);

  char name[_MAX_FNAME] = {};
  _splitpath_s(target.GetString(), nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0);
  ProEString tempFile = folder + "\\" + name + tag;
  if (tempFile.GetLength() > MAX_PATH - 1) return VX_FAILURE;  // no room in a Windows path

  input.setFile(tempFile);
  OUTCOME outcome = scene->serialize(tempFile.GetString(), params);
  if (outcome != VX_SUCCESS && GetFileAttributesA(folder.GetString()) == INVALID_FILE_ATTRIBUTES) {
    // Another publish removed the shared folder as it emptied it, before this input was in it.
    CreateDirectoryA(folder.GetString(), nullptr);
    outcome = scene->serialize(tempFile.GetString(), params);
  }
  if (outcome != VX_SUCCESS) return outcome;

  ProEString parameters = converterParameters(tempFile, target);
  char module[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("vexcad.dll"), module, sizeof module);
  char drive[_MAX_DRIVE] = {};
  char dir[_MAX_DIR] = {};
  _splitpath_s(module, drive, sizeof drive, dir, sizeof dir, nullptr, 0, nullptr, 0);
  char program[MAX_PATH] = {};
  _makepath_s(program, sizeof program, drive, dir, "VexWrap", ".exe");

  // The old target stays until the converter replaces it: a converter that cannot start or
  // fails must not cost the user the package they had.
  FileState before = fileState(target);

  SHELLEXECUTEINFOA info = {};
  info.cbSize = 60;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_DOENVSUBST;
  info.hwnd = nullptr;
  info.lpVerb = "open";
  info.lpFile = program;
  info.lpParameters = parameters.GetString();
  info.lpDirectory = nullptr;
  info.nShow = SW_HIDE;
  bool started = ShellExecuteExA(&info) && info.hProcess;
  bool converted = false;
  if (started) {
    DWORD exitCode = 1;
    if (waitForConverter(info.hProcess)) {
      converted = GetExitCodeProcess(info.hProcess, &exitCode) && exitCode == 0 &&
                  writtenSince(before, fileState(target));
    } else {
      // Past the limit the converter is stopped: reported failed, it must not write later.
      Logger::getLogger(nullptr)->info(
          (ProEString("save_as_exe: the converter did not end, stopped: ") + program).GetString());
      TerminateProcess(info.hProcess, 1);
      WaitForSingleObject(info.hProcess, INFINITE);
    }
    CloseHandle(info.hProcess);
  } else {
    Logger::getLogger(nullptr)->info(
        (ProEString("save_as_exe: cannot start ") + program).GetString());
  }
  if (fault && !converted) {
    if (GetFileAttributesA(program) == INVALID_FILE_ATTRIBUTES)
      *fault = ProEString(
          "the converter %s is missing: build it (target VexWrap) beside the "
          "plug-in",
          program);
    else if (!started)
      *fault = ProEString("the converter %s cannot be started", program);
  }
  return converted ? VX_SUCCESS : VX_FAILURE;
}

}  // namespace

OUTCOME save_as_exe(VXScene* scene, const ProEString& target, const ProEString& tag,
                    ExportParams& params, ProEString* fault) {
  logEntry("save_as_exe");
  return makePackage(scene, target, tag, params, fault);
}

bool write_vmodel(ProEDocument* document, VXScene* scene) {
  logEntry("write_vmodel");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  ExportParams params;
  initExportParams(document, params);

  ProEString output = settings->getOutputFileName();
  ProEString extension = extensionOf(output);
  ProEString tag = getFileExtension(document, true);
  // The stamp flag is on until the user changes it; without an image chosen no stamp was asked
  // for (the options dialog shows it unchecked then), so nothing is left out.
  if (settings->isStamp() && !settings->getLastBmpPath().IsEmpty()) set_stamp(scene);
  params.previousExportCrashed = settings->isPrevExportCrashed() ? 1 : 0;

  OUTCOME outcome = VX_FAILURE;
  if (settings->getExportMode() == kExportPublish) {
    if (!endsWithNoCase(output, tag)) output += tag;
    params.measure = 1;
    params.stl = 1;
    scene->setDisplayFileName(output.GetString());
    VXEngine engine;
    outcome = engine.publish(scene, params, output.GetString());
  } else {
    int saveType = kSaveViewerFile;
    if (extension.CompareNoCase(".exe") == 0) {
      saveType = kSaveExePackage;
    } else if (extension.CompareNoCase(".zip") == 0) {
      saveType = kSaveZipPackage;
    } else if (!endsWithNoCase(output, tag)) {
      output += tag;
    }
    settings->setSaveAsType(saveType);
    params.measure = settings->isMeasure() ? 1 : 0;
    params.stl = settings->isExportSTL() ? 1 : 0;
    if (fileExists(output) && (GetFileAttributesA(output.GetString()) & FILE_ATTRIBUTE_READONLY)) {
      showMessage("IDS_PM_PATH_WO_WRITE_PERMISSION", output);
      return false;
    }
    if (saveType == kSaveViewerFile) {
      scene->setDisplayFileName(output.GetString());
      outcome = scene->serialize(output.GetString(), params);
    } else {
      outcome = save_as_exe(scene, output, tag, params);
    }
  }
  settings->setPrevExportCrashed(false);
  if (outcome == VX_SUCCESS) {
    notePlacedFile(output, false);
    // The file is in place whatever the message area does; a refused message is logged.
    if (showMessage("IDS_PM_PROF_FILE_EXPORT_SUCCEEDED", "Vextra") != PRO_TK_NO_ERROR)
      Logger::getLogger(nullptr)->warn(
          (ProEString("write_vmodel: the host did not show that ") + output + " was written")
              .GetString());
    int window = -1;
    ProWindowCurrentGet(&window);
    ProWindowActivate(window);
  } else {
    showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
  }
  return outcome == VX_SUCCESS;
}

OUTCOME batch_write_vmodel(ProEDocument* document, VXScene* scene, PublishOptions* options) {
  logEntry("batch_write_vmodel");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  ExportParams params;
  initExportParams(document, params);
  params.enableViewerTools = 1;
  if (options->password && options->version >= 200) params.setPassword(options->password);

  ProEString tag = getFileExtension(document, true);
  ProEString output = batchTargetName(settings->getOutputFileName(), tag, options->saveType);
  if (options->stamp != 0) set_stamp(scene);
  params.previousExportCrashed = settings->isPrevExportCrashed() ? 1 : 0;

  ProEString converterFault;
  OUTCOME outcome = VX_FAILURE;
  if (options->saveType == kSaveViewerFile) {
    outcome = scene->serialize(output.GetString(), params);
  } else {
    outcome = save_as_exe(scene, output, tag, params, &converterFault);
  }
  if (outcome == VX_SUCCESS) notePlacedFile(output, true);
  settings->setPrevExportCrashed(false);
  showMessage(outcome == VX_SUCCESS ? "IDS_PM_FILE_EXPORT_SUCCEEDED" : "IDS_PM_FILE_EXPORT_FAILED",
              "Vextra");
  if (outcome != VX_SUCCESS) {
    reportSaveFailure(
        output,
        options->saveType == kSaveViewerFile ? SaveFailure::kNotWritten
                                             : SaveFailure::kPackageNotMade,
        converterFault.IsEmpty() ? ProEString(scene->getWriteError()) : converterFault);
  }
  return outcome;
}

ProEString batchTargetName(const ProEString& output, const ProEString& tag, int saveType) {
  switch (saveType) {
    case kSaveViewerFile:
      if (endsWithNoCase(output, tag)) return output;
      return output + tag;
    case kSaveZipPackage:
      return output + ".zip";
    case kSaveExePackage:
      return output + ".exe";
    default:
      return output;
  }
}

ProEString batchTargetOf(ProEDocument* document, const PublishOptions& options) {
  ProEString output = ProEExportSettings::getInstance()->getOutputFileName();
  if (!document) return output;
  return batchTargetName(output, getFileExtension(document, true), options.saveType);
}
