// Toolkit calls on models, windows and the mode of the simulated host.
#include <ProMdl.h>
#include <ProMode.h>
#include <ProWindows.h>
#include <vexwin/paths.h>

#include <cwchar>
#include <filesystem>

#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using vexhost::Model;
using vexhost::Session;

namespace {

// Maps a toolkit handle back to the session's model. An unknown handle gives null, which each
// caller below reports as BAD_INPUTS.
Model* modelOf(ProMdl handle) {
  return Session::instance().model(handle);
}

// Gives the type text written into ProMdldata. Any type other than part, assembly or drawing gets
// an empty string.
const wchar_t* fileTypeText(ProMdlType type) {
  switch (type) {
    case PRO_MDL_PART:
      return L"PRT";
    case PRO_MDL_ASSEMBLY:
      return L"ASM";
    case PRO_MDL_DRAWING:
      return L"DRW";
    default:
      return L"";
  }
}

}  // namespace

extern "C" {

ProError ProMdlInit(const wchar_t* name, ProMdlType type, ProMdl* model) {
  VEX_HOST_CALL();
  if (!name || !model) return PRO_TK_BAD_INPUTS;
  // The search is by type as well as name, so a part and an assembly with the same name do not
  // match each other.
  Model* m = Session::instance().findModel(type, name);
  if (!m) return PRO_TK_E_NOT_FOUND;
  *model = m->handle();
  return PRO_TK_NO_ERROR;
}

ProError ProMdlCurrentGet(ProMdl* model) {
  VEX_HOST_CALL();
  if (!model) return PRO_TK_BAD_INPUTS;
  Model* m = Session::instance().currentModel();
  if (!m) return PRO_TK_E_NOT_FOUND;
  *model = m->handle();
  return PRO_TK_NO_ERROR;
}

ProError ProMdlTypeGet(ProMdl model, ProMdlType* type) {
  VEX_HOST_CALL();
  Model* m = modelOf(model);
  // An unknown handle and a null output pointer give the same BAD_INPUTS, so callers cannot tell
  // them apart.
  if (!m || !type) return PRO_TK_BAD_INPUTS;
  *type = m->type;
  return PRO_TK_NO_ERROR;
}

ProError ProMdlNameGet(ProMdl model, ProName name) {
  VEX_HOST_CALL();
  Model* m = modelOf(model);
  if (!m || !name) return PRO_TK_BAD_INPUTS;
  // copyToBuffer is bounded by PRO_NAME_SIZE, the size of a ProName.
  vexhost::copyToBuffer(m->name, name, PRO_NAME_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProMdlIdGet(ProMdl model, int* id) {
  VEX_HOST_CALL();
  Model* m = modelOf(model);
  if (!m || !id) return PRO_TK_BAD_INPUTS;
  *id = m->id;
  return PRO_TK_NO_ERROR;
}

ProError ProMdlDataGet(ProMdl model, ProMdldata* data) {
  VEX_HOST_CALL();
  Model* m = modelOf(model);
  if (!m || !data) return PRO_TK_BAD_INPUTS;
  *data = ProMdldata{};
  vexhost::copyToBuffer(m->name, data->name, PRO_NAME_SIZE);
  vexhost::copyToBuffer(fileTypeText(m->type), data->type, PRO_TYPE_SIZE);
  std::string folder;
  // A model not read from a file reports the working directory as its path.
  if (m->file.empty()) {
    folder = Session::instance().workingDirectory();
  } else {
    folder = vexwin::toWindowsPath(std::filesystem::path(m->file).parent_path().string());
    // The folder always ends in a backslash, so a caller can append a file name to it directly.
    if (folder.empty() || folder.back() != '\\') folder += '\\';
  }
  vexhost::copyToBuffer(vexhost::widen(folder), data->path, PRO_PATH_SIZE);
  data->version = m->version;
  return PRO_TK_NO_ERROR;
}

// The part models bring their own ProMdlLoad; this one serves through the registered readers.
__attribute__((weak)) ProError ProMdlLoad(const wchar_t* full_path, ProMdlType type,
                                          ProBoolean ask_about_reps, ProMdl* model) {
  VEX_HOST_CALL();
  if (!full_path || !model) return PRO_TK_BAD_INPUTS;
  std::string posix;
  DWORD error = 0;
  std::string path = vexhost::narrow(full_path);
  // A name without a drive is taken in the working directory.
  if (path.size() < 2 || path[1] != ':') path = Session::instance().workingDirectory() + path;
  // A path that cannot be mapped is reported as not found, and the conversion's error code is not
  // used.
  if (!vexwin::toPosixPath(path, &posix, &error)) return PRO_TK_E_NOT_FOUND;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(posix, ec)) return PRO_TK_E_NOT_FOUND;
  // PRO_MDL_UNUSED skips the type check. Any other type must equal the type derived from the
  // file's name, or the call returns INVALID_TYPE before anything is loaded.
  if (type != PRO_MDL_UNUSED &&
      vexhost::modelTypeFromFileName(std::filesystem::path(posix).filename().string()) != type)
    return PRO_TK_INVALID_TYPE;
  std::string message;
  Model* m = Session::instance().loadModel(posix, &message);
  // The loader's message is discarded, and any load failure becomes INVALID_FILE.
  if (!m) return PRO_TK_INVALID_FILE;
  *model = m->handle();
  return PRO_TK_NO_ERROR;
}

ProError ProMdlDisplay(ProMdl model) {
  VEX_HOST_CALL();
  Session& s = Session::instance();
  Model* m = modelOf(model);
  if (!m) return PRO_TK_BAD_INPUTS;
  // When a current window exists, the model replaces that window's model in place. Only when there
  // is none is a new window, named after the model, created and made current.
  if (vexhost::Window* w = s.window(s.currentWindow())) {
    w->model = m;
    return PRO_TK_NO_ERROR;
  }
  s.setCurrentWindow(s.createWindow(m->name, m));
  return PRO_TK_NO_ERROR;
}

ProError ProMdlWindowGet(ProMdl model, int* window_id) {
  VEX_HOST_CALL();
  Model* m = modelOf(model);
  if (!m || !window_id) return PRO_TK_BAD_INPUTS;
  int id = Session::instance().windowOf(m);
  // A window id of 0 means no window shows the model.
  if (id == 0) return PRO_TK_E_NOT_FOUND;
  *window_id = id;
  return PRO_TK_NO_ERROR;
}

ProError ProMdlErase(ProMdl model) {
  VEX_HOST_CALL();
  Model* m = modelOf(model);
  if (!m) return PRO_TK_BAD_INPUTS;
  // ProMdlErase and ProMdlEraseAll differ only in the flag they pass to eraseModel.
  return Session::instance().eraseModel(m, false);
}

ProError ProMdlEraseAll(ProMdl model) {
  VEX_HOST_CALL();
  Model* m = modelOf(model);
  if (!m) return PRO_TK_BAD_INPUTS;
  return Session::instance().eraseModel(m, true);
}

ProError ProMdlEraseNotDisplayed(void) {
  VEX_HOST_CALL();
  return Session::instance().eraseNotDisplayed();
}

ProError ProModeCurrentGet(ProMode* mode) {
  VEX_HOST_CALL();
  if (!mode) return PRO_TK_BAD_INPUTS;
  *mode = Session::instance().mode();
  return PRO_TK_NO_ERROR;
}

ProError ProWindowCurrentGet(int* window_id) {
  VEX_HOST_CALL();
  if (!window_id) return PRO_TK_BAD_INPUTS;
  int id = Session::instance().currentWindow();
  if (id == 0) return PRO_TK_E_NOT_FOUND;
  *window_id = id;
  return PRO_TK_NO_ERROR;
}

ProError ProWindowCurrentSet(int window_id) {
  VEX_HOST_CALL();
  // Ids of zero or below are rejected before the session is asked, and a refusal from the session
  // gives the same BAD_INPUTS.
  if (window_id <= 0) return PRO_TK_BAD_INPUTS;
  return Session::instance().setCurrentWindow(window_id) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProWindowActivate(int window_id) {
  VEX_HOST_CALL();
  // Activate, refresh and refit only confirm that the window exists and change no state.
  return Session::instance().window(window_id) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProWindowRefresh(int window_id) {
  VEX_HOST_CALL();
  return Session::instance().window(window_id) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProWindowRefit(int window_id) {
  VEX_HOST_CALL();
  return Session::instance().window(window_id) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProWindowDelete(int window_id) {
  VEX_HOST_CALL();
  return Session::instance().deleteWindow(window_id) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS;
}

ProError ProWindowCurrentClose(void) {
  VEX_HOST_CALL();
  Session& s = Session::instance();
  if (s.currentWindow() == 0) return PRO_TK_E_NOT_FOUND;
  // The result of deleteWindow is ignored here, because the window was just confirmed to be
  // current.
  s.deleteWindow(s.currentWindow());
  return PRO_TK_NO_ERROR;
}

ProError ProObjectwindowCreate(const wchar_t* object_name, ProType object_type, int* window_id) {
  VEX_HOST_CALL();
  if (!object_name || !window_id) return PRO_TK_BAD_INPUTS;
  // The host keeps a window's name in a ProName.
  if (std::wcslen(object_name) >= PRO_NAME_SIZE) return PRO_TK_BAD_INPUTS;
  Session& s = Session::instance();
  Model* m = s.findModel(object_type, object_name);
  *window_id = s.createWindow(object_name, m);
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
