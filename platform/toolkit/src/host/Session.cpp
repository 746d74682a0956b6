// The session of the simulated host: models, windows, mode, working directory, options and the
// plug-in's paths.
#include "host/Session.h"

#include <unistd.h>
#include <vexwin/paths.h>

#include <algorithm>
#include <filesystem>

#include "host/Text.h"
#include "ui/DialogHost.h"

namespace vexhost {
namespace {

// The map is built on first use, so a reader registered from any static initializer finds it in
// place. It is never deleted, so it outlives static destructors.
std::map<std::string, ModelReader>& readers() {
  static auto* r = new std::map<std::string, ModelReader>;
  return *r;
}

std::string processDirectory() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  // Falls back to "/" when the current directory cannot be read, then gives the directory in
  // Windows form ending in '\'.
  std::string win = vexwin::toWindowsPath(ec ? std::string("/") : cwd.string());
  if (win.empty() || win.back() != '\\') win += '\\';
  return win;
}

bool isWindowsAbsolute(const std::string& p) {
  return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

}  // namespace

Session& Session::instance() {
  // Never destroyed: the plug-in's static destructors may call the host at process exit.
  static Session* session = new Session;
  return *session;
}

Session::Session()
    : ui_(std::make_unique<DialogHost>(
          [this](const std::string& name) { return textFile(name); }, messages_)) {
  reset();
}

void Session::reset() {
  windows_.clear();
  currentWindow_ = 0;
  nextWindowId_ = 1;
  models_.clear();
  byHandle_.clear();
  byName_.clear();
  nextModelId_ = 1;
  modeOverride_.reset();
  workingDirectory_ = processDirectory();
  options_.clear();
  endRequested_ = false;
  messages_.reset();
  commands_.reset();
  ui_->reset();
}

// ---- models --------------------------------------------------------------------------------

ProMdl Session::addModel(std::unique_ptr<Model> model) {
  // Ids start at 1 and are not reused until reset.
  model->id = nextModelId_++;
  models_.push_back(std::move(model));
  Model* added = models_.back().get();
  byHandle_[added->handle()] = added;
  // emplace leaves an existing entry of the same type and name in place, so findModel keeps
  // finding the first such model.
  byName_.emplace(std::make_pair(added->type, lowerCase(added->name)), added);
  return models_.back()->handle();
}

Model* Session::model(ProMdl handle) const {
  if (!handle) return nullptr;
  auto it = byHandle_.find(handle);
  return it == byHandle_.end() ? nullptr : it->second;
}

Model* Session::findModel(ProMdlType type, const std::wstring& name) const {
  auto it = byName_.find({type, lowerCase(name)});
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<Model*> Session::models() const {
  std::vector<Model*> out;
  for (const auto& m : models_) out.push_back(m.get());
  return out;
}

int Session::eraseModel(Model* target, bool withUsed) {
  // When any other model in session lists the target among its uses, the erase is refused before
  // anything changes.
  for (const auto& m : models_) {
    if (m.get() == target) continue;
    auto used = m->uses();
    if (std::find(used.begin(), used.end(), target) != used.end()) return -39;  // in use
  }
  // The list of used models is taken here because the erase below destroys the target.
  std::vector<Model*> used = withUsed ? target->uses() : std::vector<Model*>{};
  for (auto it = windows_.begin(); it != windows_.end();) {
    if (it->second.model == target) {
      if (currentWindow_ == it->first) currentWindow_ = 0;
      it = windows_.erase(it);
    } else {
      ++it;
    }
  }
  byHandle_.erase(target->handle());
  auto named = byName_.find({target->type, lowerCase(target->name)});
  // The name entry is dropped only when it points at this model, so erasing a second model of the
  // same name keeps the first one findable.
  if (named != byName_.end() && named->second == target) byName_.erase(named);
  models_.erase(std::remove_if(models_.begin(), models_.end(),
                               [&](const auto& m) { return m.get() == target; }),
                models_.end());
  // Refused when something else uses it; a model shown in a window of its own stays.
  for (Model* u : used)
    if (model(u->handle()) && windowOf(u) == 0) eraseModel(u, true);
  return 0;
}

int Session::eraseNotDisplayed() {
  // Users before the models they use, so nothing is refused as in use by a model that goes too.
  bool erased = true;
  // Each successful erase restarts the scan, so a model refused because its user was still there
  // is tried again. The loop ends after a full pass that erases nothing.
  while (erased) {
    erased = false;
    for (Model* m : models()) {
      if (windowOf(m) != 0) continue;
      if (eraseModel(m, false) == 0) {
        erased = true;
        break;
      }
    }
  }
  return 0;
}

void Session::registerModelReader(const std::string& extension, ModelReader reader) {
  // Keys are lower case, so "PRT" and "prt" register the same reader, and a later registration
  // replaces an earlier one.
  readers()[lowerCase(extension)] = reader;
}

ModelReader Session::modelReader(const std::string& extension) {
  auto it = readers().find(lowerCase(extension));
  return it == readers().end() ? nullptr : it->second;
}

Model* Session::loadModel(const std::string& posixPath, std::string* error) {
  // For "/models/plate.prt.3" the split gives the extension "prt" and the name "plate", and the
  // type is part.
  std::string fileName = std::filesystem::path(posixPath).filename().string();
  ModelFileName split = splitModelFileName(fileName);
  ModelReader reader = modelReader(split.extension);
  if (!reader) {
    *error = posixPath + ": no reader for models of this kind";
    return nullptr;
  }
  ProMdlType type = modelTypeFromFileName(fileName);
  if (type != PRO_MDL_UNUSED)
    if (Model* existing = findModel(type, widen(split.name))) return existing;
  std::unique_ptr<Model> m = readModelFile(reader, posixPath, error);
  if (!m) return nullptr;
  // The check runs again with the type and name the reader produced, which covers extensions that
  // map to no type; the model just read is then dropped.
  if (Model* existing = findModel(m->type, m->name)) return existing;
  return this->model(addModel(std::move(m)));
}

std::unique_ptr<Model> Session::readModelFile(ModelReader reader, const std::string& posixPath,
                                              std::string* error) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(posixPath, ec);
  // Cycle detection compares absolute, normalized paths, so "a.asm" and "./a.asm" name the same
  // file. The reader still gets the path as given.
  std::string file = (ec ? std::filesystem::path(posixPath) : absolute).lexically_normal().string();
  auto named = std::find(reading_.begin(), reading_.end(), file);
  if (named != reading_.end()) {
    std::string cycle;
    // While a.asm and b.asm are being read and a.asm is named again, the message is "a.asm: the
    // model names itself (a.asm -> b.asm -> a.asm)".
    for (auto it = named; it != reading_.end(); ++it) cycle += *it + " -> ";
    *error = file + ": the model names itself (" + cycle + file + ")";
    return nullptr;
  }
  if (reading_.size() >= kMaxModelNesting) {
    *error = file + ": models name models deeper than " + std::to_string(kMaxModelNesting) +
             " levels (below " + reading_.front() + ")";
    return nullptr;
  }
  reading_.push_back(file);
  // Off the list however the reader ends, thrown through included.
  struct Unlist {
    std::vector<std::string>& reading;
    ~Unlist() { reading.pop_back(); }
  } unlist{reading_};
  // Only std::exception and the types derived from it are caught here. Other thrown types pass on
  // after the guard has popped the path.
  try {
    return reader(posixPath, error);
  } catch (const std::exception& e) {
    // Readers report faults of the file; what is left (no memory ...) must not leave the host.
    *error = posixPath + ": the host cannot read it: " + e.what();
  }
  return nullptr;
}

// ---- windows -------------------------------------------------------------------------------

int Session::createWindow(const std::wstring& name, Model* m) {
  int id = nextWindowId_++;
  windows_[id] = Window{id, name, m};
  return id;
}

Window* Session::window(int id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

std::vector<int> Session::windowIds() const {
  std::vector<int> ids;
  for (const auto& entry : windows_) ids.push_back(entry.first);
  return ids;
}

bool Session::setCurrentWindow(int id) {
  // 0 is accepted and leaves no window current; any other id must be an open window.
  if (id != 0 && !window(id)) return false;
  currentWindow_ = id;
  return true;
}

bool Session::deleteWindow(int id) {
  if (windows_.erase(id) == 0) return false;
  if (currentWindow_ == id) currentWindow_ = 0;
  return true;
}

int Session::windowOf(const Model* m) const {
  // Gives the lowest id of a window showing the model, since the map is ordered, and 0 when no
  // window shows it.
  for (const auto& [id, w] : windows_)
    if (w.model == m) return id;
  return 0;
}

Model* Session::currentModel() const {
  // Ids start at 1, so with no window current this finds nothing and returns null.
  auto it = windows_.find(currentWindow_);
  return it == windows_.end() ? nullptr : it->second.model;
}

ProMode Session::mode() const {
  // A mode fixed by a test wins over the current model's type.
  if (modeOverride_) return *modeOverride_;
  Model* m = currentModel();
  if (!m) return PRO_MODE_NO_MODEL;
  switch (m->type) {
    case PRO_MDL_PART:
      return PRO_MODE_PART;
    case PRO_MDL_ASSEMBLY:
      return PRO_MODE_ASSEMBLY;
    case PRO_MDL_DRAWING:
    case PRO_MDL_CE_DRAWING:
      return PRO_MODE_DRAWING;
    case PRO_MDL_LAYOUT:
      return PRO_MODE_LAYOUT;
    case PRO_MDL_DWGFORM:
      return PRO_MODE_FORMAT;
    case PRO_MDL_REPORT:
      return PRO_MODE_REPORT;
    case PRO_MDL_DIAGRAM:
      return PRO_MODE_DIAGRAM;
    default:
      return PRO_MODE_NO_MODEL;
  }
}

// ---- working directory -----------------------------------------------------------------------

bool Session::changeWorkingDirectory(const std::string& path) {
  if (path.empty()) return false;
  std::string target = path;
  if (!isWindowsAbsolute(target)) {
    if (target[0] == '\\' || target[0] == '/') {
      // With the working directory "C:\work\", "\data" becomes "C:\data", and a relative "sub"
      // becomes "C:\work\sub".
      target = workingDirectory_.substr(0, 2) + target;  // drive-relative: same drive
    } else {
      target = workingDirectory_ + target;
    }
  }
  std::string full;
  DWORD error = 0;
  // The working directory changes only when both conversions succeed and the result is an existing
  // folder.
  if (!vexwin::fullWindowsPath(target, &full, &error)) return false;
  std::string posix;
  if (!vexwin::toPosixPath(full, &posix, &error)) return false;
  std::error_code ec;
  if (!std::filesystem::is_directory(posix, ec)) return false;
  if (full.empty() || full.back() != '\\') full += '\\';
  workingDirectory_ = full;
  return true;
}

// ---- options -------------------------------------------------------------------------------

std::optional<std::wstring> Session::option(const std::wstring& name) const {
  auto it = options_.find(lowerCase(name));
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

void Session::setOption(const std::wstring& name, const std::wstring& value) {
  options_[lowerCase(name)] = value;
}

// ---- plug-in ------------------------------------------------------------------------------

void Session::setPlugin(const std::string& libraryPath, const std::string& textFolder) {
  pluginPath_ = libraryPath;
  textFolder_ = textFolder;
}

std::string Session::textFile(const std::string& name) const {
  if (textFolder_.empty() || name.empty()) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::path dir : {fs::path(textFolder_), fs::path(textFolder_) / "resource"}) {
    fs::path p = dir / name;
    // Each folder is tried first with the exact name and then with a case-insensitive scan; the
    // text folder is searched before its resource folder.
    if (fs::is_regular_file(p, ec)) return p.string();
    // The host's file names are not case-sensitive.
    if (!fs::is_directory(dir, ec)) continue;
    // Case folding here covers ASCII letters only. When two files differ only in case, the first
    // one the directory listing yields is returned.
    std::string want = lowerCase(name);
    for (const auto& entry : fs::directory_iterator(dir, ec))
      if (entry.is_regular_file(ec) && lowerCase(entry.path().filename().string()) == want)
        return entry.path().string();
  }
  return {};
}

}  // namespace vexhost
