// Model helpers of publishing without a user: loading a model file from its own folder,
// erasing it again, and telling a model file's type from its name.
#include "HeadlessModels.h"

#include <ProDirectory.h>
#include <ProMdl.h>
#include <windows.h>

#include <vector>

#include "CleanupStep.h"
#include "EntryLog.h"
#include "Paths.h"

namespace {

constexpr int kMaxPathLength = 260;

int typeOfExtension(const CString& extension) {
  if (extension.CompareNoCase("prt") == 0) return PRO_MDL_PART;
  if (extension.CompareNoCase("asm") == 0) return PRO_MDL_ASSEMBLY;
  if (extension.CompareNoCase("drw") == 0) return PRO_MDL_DRAWING;
  return -1;
}

}  // namespace

bool isAllDigits(const char* text) {
  if (!text) return true;
  // Compared as bytes: a character above 0x7F is no digit and never reaches a ctype call.
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

void trimString(ProEString& text) {
  text.Trim();
}

ProEString getModelNameFromFile(const ProEString& path) {
  ProEString name = splitPath(path).name;
  int dot = name.ReverseFind('.');
  // A numeric (or empty) version suffix goes first; the host names a model up to the last dot
  // that is left, so "my.plate.prt" is the model "my.plate".
  if (dot >= 0 && isAllDigits(name.Mid(dot + 1))) {
    name = name.Left(dot);
    dot = name.ReverseFind('.');
  }
  if (dot >= 0) name = name.Left(dot);
  return name;
}

int getModelTypeFromFile(const ProEString& path) {
  int dot = path.ReverseFind('.');
  if (dot < 0) return -1;
  CString extension = path.Mid(dot + 1);
  int type = typeOfExtension(extension);
  if (type != -1 || !isAllDigits(extension)) return type;
  // A numeric (or empty) version suffix: the type is the extension before it.
  CString base = path.Left(dot);
  int baseDot = base.ReverseFind('.');
  if (baseDot < 0) return -1;
  return typeOfExtension(base.Mid(baseDot + 1));
}

bool loadModelInProe(const ProEString& path, ProMdl& model, bool display) {
  logEntry("loadModelInProe");
  ProPath kept = L"";
  bool haveKept = ProDirectoryCurrentGet(kept) == PRO_TK_NO_ERROR && kept[0];
  if (path.GetLength() > kMaxPathLength) return false;
  ProEString file = path;
  file.Replace('/', '\\');
  if (!splitPath(file).hasSeparator) return false;
  // A relative path ("m\plate.prt") names a file in the host's working folder. It is made
  // absolute now: the load below runs in the model's own folder, where the relative folder
  // would count twice.
  bool absolute = (file.GetLength() >= 2 && file[1] == ':') || file[0] == '\\';
  if (!absolute && haveKept) {
    ProEString working(kept);
    if (working[working.GetLength() - 1] != '\\') working += '\\';
    file = working + file;
  }
  ProEString folder = splitPath(file).folder + "\\";
  // Both directories are back on every way out, an exception of the host included.
  struct DirectoriesBack {
    const wchar_t* kept;
    ~DirectoriesBack() {
      if (!kept) return;
      runCleanupStep("putting the working folders back", [this] {
        ProDirectoryChange(kept);
        SetCurrentDirectoryA(ProEString(kept));
      });
    }
  } back{haveKept ? kept : nullptr};
  ProDirectoryChange(folder.getWideString());
  SetCurrentDirectoryA(folder);

  ProMdl loaded = nullptr;
  bool ok = ProMdlLoad(file.getWideString(), getModelTypeFromFile(file), PRO_B_FALSE, &loaded) ==
                PRO_TK_NO_ERROR &&
            loaded != nullptr;
  if (ok && display) ok = ProMdlDisplay(loaded) == PRO_TK_NO_ERROR;
  if (ok) model = loaded;
  return ok;
}

bool unloadModel(ProMdl* model) {
  logEntry("unloadModel");
  if (!model || !*model) return false;
  ProMdlType type = PRO_MDL_UNUSED;
  if (ProMdlTypeGet(*model, &type) != PRO_TK_NO_ERROR) return false;
  ProError status = type == PRO_MDL_PART ? ProMdlErase(*model) : ProMdlEraseAll(*model);
  return status == PRO_TK_NO_ERROR;
}

ProMdl modelInSession(const ProEString& path) {
  ProEString name = getModelNameFromFile(path);
  if (name.IsEmpty()) return nullptr;
  int type = getModelTypeFromFile(path);
  std::vector<ProMdlType> types{type};
  if (type == -1) types = {PRO_MDL_PART, PRO_MDL_ASSEMBLY, PRO_MDL_DRAWING};
  for (ProMdlType t : types) {
    ProMdl model = nullptr;
    if (ProMdlInit(name.getWideString(), t, &model) == PRO_TK_NO_ERROR && model) return model;
  }
  return nullptr;
}

bool isNameText(const ProEString& narrow) {
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, narrow.GetString(), -1, nullptr, 0) != 0;
}
