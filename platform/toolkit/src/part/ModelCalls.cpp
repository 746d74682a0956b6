// Toolkit calls on models that part models bring: loading by path (version suffixes, type -1
// told from the file) and by name, version stamps, view matrices and the colour map.
#include <ProColor.h>
#include <ProMdl.h>
#include <ProVerstamp.h>
#include <ProView.h>
#include <vexwin/paths.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "Colors.h"
#include "PartModel.h"
#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using namespace vexhost;

extern "C" ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model);

// ProVerstamp handles point at these; each holds the stamp text of one ProMdlVerstampGet call.
struct pro_verstamp {
  std::string text;
};

namespace {

// Every live stamp is kept here, so the string and free calls can reject pointers that
// ProMdlVerstampGet never returned. stampTexts does the same for the malloc'd strings.
std::set<ProVerstamp>& stamps() {
  static auto* s = new std::set<ProVerstamp>();
  return *s;
}
std::set<char*>& stampTexts() {
  static auto* s = new std::set<char*>();
  return *s;
}

// View matrices of models that are no parts, by handle.
std::map<ProMdl, std::array<std::array<double, 4>, 4>>& otherViews() {
  static auto* m = new std::map<ProMdl, std::array<std::array<double, 4>, 4>>();
  return *m;
}

// Only part, assembly and drawing have an extension. For any other type, ProMdlRetrieve appends
// none.
const char* extensionOf(ProMdlType type) {
  switch (type) {
    case PRO_MDL_PART:
      return "prt";
    case PRO_MDL_ASSEMBLY:
      return "asm";
    case PRO_MDL_DRAWING:
      return "drw";
    default:
      return nullptr;
  }
}

// Reads the file (version already part of the path or resolved by the reader) and takes the
// model into session; an equal model already there is handed back.
ProError load(const std::string& posix, ProMdlType type, ProMdl* out) {
  Session& s = Session::instance();
  std::string fileName = std::filesystem::path(posix).filename().string();
  ModelFileName split = splitModelFileName(fileName);
  ProMdlType fileType = modelTypeFromFileName(fileName);
  // A type that contradicts the file name's type is refused before anything is read.
  if (type != PRO_MDL_UNUSED && fileType != PRO_MDL_UNUSED && fileType != type)
    return PRO_TK_INVALID_TYPE;
  // When the file name tells the type, a model of that name already in session is returned without
  // reading the file.
  if (fileType != PRO_MDL_UNUSED)
    if (Model* m = s.findModel(fileType, widen(split.name))) {
      *out = m->handle();
      return PRO_TK_NO_ERROR;
    }
  // The reader is chosen by file extension; readPartModel is registered for "prt".
  ModelReader reader = Session::modelReader(split.extension);
  if (!reader) return PRO_TK_INVALID_TYPE;
  std::string error;
  // This snapshot lets models that the reader adds to the session be told apart from those already
  // there.
  std::vector<Model*> before = s.models();
  std::unique_ptr<Model> m = s.readModelFile(reader, posix, &error);
  if (!m) {
    std::cerr << "host: " << error << "\n";  // the reason a person needs; the caller sees a status
    return PRO_TK_INVALID_FILE;
  }
  // The type is checked again against what was read, because the file name may not have told it.
  if (type != PRO_MDL_UNUSED && m->type != type) {
    // What the reader took into session for the model (an assembly's components) goes again.
    std::vector<Model*> now = s.models();
    // New models are erased newest first, leaving the session as it was before the read.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
      if (std::find(before.begin(), before.end(), *it) == before.end()) s.eraseModel(*it, false);
    return PRO_TK_INVALID_TYPE;
  }
  // The name and type read from the file are checked against the session once more. On a match,
  // the fresh model m is dropped when it leaves scope.
  if (Model* existing = s.findModel(m->type, m->name)) {
    *out = existing->handle();
    return PRO_TK_NO_ERROR;
  }
  *out = s.addModel(std::move(m));
  return PRO_TK_NO_ERROR;
}

// The file a model path names: itself, or its highest version "name.ext.N" beside it.
bool fileExists(const std::string& posix) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(posix, ec)) return true;
  ModelFileName split = splitModelFileName(std::filesystem::path(posix).filename().string());
  // A path that already names a version must exist exactly as given.
  if (split.version > 0) return false;
  std::filesystem::path folder = std::filesystem::path(posix).parent_path();
  std::string base = lowerCase(std::filesystem::path(posix).filename().string());
  for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
    ModelFileName s = splitModelFileName(e.path().filename().string());
    // The match ignores case. For example, "plate.prt" is absent but "PLATE.PRT.2" lies beside it,
    // so this counts as found. An unreadable folder yields no entries and so false.
    if (s.version > 0 && lowerCase(s.name + "." + s.extension) == base) return true;
  }
  return false;
}

}  // namespace

extern "C" {

ProError ProMdlLoad(const wchar_t* full_path, ProMdlType type, ProBoolean, ProMdl* model) {
  VEX_HOST_CALL();
  if (!full_path || !model) return PRO_TK_BAD_INPUTS;
  std::string path = narrow(full_path);
  // A name without a drive is taken in the working directory.
  if (path.size() < 2 || path[1] != ':') path = Session::instance().workingDirectory() + path;
  std::string posix;
  DWORD error = 0;
  // The third ProBoolean argument is ignored. A path that cannot be converted counts as not found.
  if (!vexwin::toPosixPath(path, &posix, &error)) return PRO_TK_E_NOT_FOUND;
  if (!fileExists(posix)) return PRO_TK_E_NOT_FOUND;
  return load(posix, type, model);
}

// Finds "name.ext" (or its versions) in the working directory; with PRO_MDL_UNUSED the name
// must carry its extension.
ProError ProMdlRetrieve(const wchar_t* name, ProMdlType type, ProMdl* model) {
  VEX_HOST_CALL();
  if (!name || !model || !name[0]) return PRO_TK_BAD_INPUTS;
  std::string file = narrow(name);
  const char* ext = extensionOf(type);
  // The extension is appended only when the type has one and the name lacks it. For example,
  // "plate" with PRO_MDL_PART becomes "plate.prt", while "plate.PRT" stays as given.
  if (ext && lowerCase(splitModelFileName(file).extension) != ext) file += std::string(".") + ext;
  std::string posix;
  DWORD error = 0;
  if (!vexwin::toPosixPath(Session::instance().workingDirectory() + file, &posix, &error))
    return PRO_TK_E_NOT_FOUND;
  if (!fileExists(posix)) return PRO_TK_E_NOT_FOUND;
  return load(posix, type, model);
}

ProError ProMdlVerstampGet(ProMdl model, ProVerstamp* stamp) {
  VEX_HOST_CALL();
  Model* m = Session::instance().model(model);
  if (!m || !stamp) return PRO_TK_BAD_INPUTS;
  // Every call allocates a new stamp, which must be released with ProVerstampFree.
  auto* v = new pro_verstamp;
  if (auto* p = dynamic_cast<PartModel*>(m))
    v->text = p->stamp;
  else
    v->text = m->file.empty() ? "0" : std::to_string(std::hash<std::string>{}(m->file));
  stamps().insert(v);
  *stamp = v;
  return PRO_TK_NO_ERROR;
}

ProError ProVerstampStringGet(ProVerstamp stamp, char** text) {
  VEX_HOST_CALL();
  if (!stamp || !text || !stamps().count(stamp)) return PRO_TK_BAD_INPUTS;
  // The text is copied together with its terminator and tracked, so ProVerstampStringFree frees
  // only strings made here.
  char* t = static_cast<char*>(std::malloc(stamp->text.size() + 1));
  if (!t) return PRO_TK_OUT_OF_MEMORY;
  std::memcpy(t, stamp->text.c_str(), stamp->text.size() + 1);
  stampTexts().insert(t);
  *text = t;
  return PRO_TK_NO_ERROR;
}

ProError ProVerstampStringFree(char** text) {
  VEX_HOST_CALL();
  if (!text) return PRO_TK_BAD_INPUTS;
  if (!*text) return PRO_TK_NO_ERROR;
  // A pointer not made by ProVerstampStringGet is rejected and not freed.
  if (!stampTexts().erase(*text)) return PRO_TK_BAD_INPUTS;
  std::free(*text);
  *text = nullptr;
  return PRO_TK_NO_ERROR;
}

ProError ProVerstampFree(ProVerstamp* stamp) {
  VEX_HOST_CALL();
  if (!stamp) return PRO_TK_BAD_INPUTS;
  if (!*stamp) return PRO_TK_NO_ERROR;
  if (!stamps().erase(*stamp)) return PRO_TK_BAD_INPUTS;
  delete *stamp;
  *stamp = nullptr;
  return PRO_TK_NO_ERROR;
}

ProError ProViewMatrixGet(ProMdl model, ProView view, ProMatrix matrix) {
  VEX_HOST_CALL();
  Model* m = Session::instance().model(model);
  if (!m || !matrix) return PRO_TK_BAD_INPUTS;
  // Only the default view, passed as null, is supported; any named view is not found.
  if (view) return PRO_TK_E_NOT_FOUND;
  if (auto* p = dynamic_cast<PartModel*>(m)) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) matrix[r][c] = p->geometry->viewMatrix[r][c];
    return PRO_TK_NO_ERROR;
  }
  // A model that is not a part and has no stored matrix gets the identity matrix.
  auto it = otherViews().find(model);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      matrix[r][c] = it != otherViews().end() ? it->second[r][c] : (r == c ? 1 : 0);
  return PRO_TK_NO_ERROR;
}

ProError ProViewMatrixSet(ProMdl model, ProView view, ProMatrix matrix) {
  VEX_HOST_CALL();
  Model* m = Session::instance().model(model);
  if (!m || !matrix) return PRO_TK_BAD_INPUTS;
  if (view) return PRO_TK_E_NOT_FOUND;
  // Every entry is checked before any is written, so a rejected matrix leaves the old view intact.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!std::isfinite(matrix[r][c])) return PRO_TK_BAD_INPUTS;
  if (auto* p = dynamic_cast<PartModel*>(m)) {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) p->geometry->viewMatrix[r][c] = matrix[r][c];
    return PRO_TK_NO_ERROR;
  }
  // The first set for a model creates its entry, keyed by the model handle.
  auto& v = otherViews()[model];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) v[r][c] = matrix[r][c];
  return PRO_TK_NO_ERROR;
}

ProError ProColormapGet(int color, ProColormap* map) {
  VEX_HOST_CALL();
  // Valid indices run from 0 to kHostColorCount - 1.
  if (!map || color < 0 || color >= kHostColorCount) return PRO_TK_BAD_INPUTS;
  const HostColor& c = hostColor(color);
  *map = ProColormap{c.rgb[0], c.rgb[1], c.rgb[2]};
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
