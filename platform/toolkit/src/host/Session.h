// The simulated host's session: models in session, windows, the current mode, the working
// directory, configuration options, the plug-in's paths and the end request. One per process,
// immortal, so the plug-in's static destructors may still call the host at unload.
#pragma once

#include <ProMode.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/Commands.h"
#include "host/MessageArea.h"
#include "host/Model.h"

namespace vexhost {

class DialogHost;

struct Window {
  int id = 0;
  std::wstring name;       // the object name it was opened for
  Model* model = nullptr;  // the model it shows, or none
};

// Reads a model file (POSIX path) into a new model, or gives null and a message naming the
// file, the place and the fault. Host model kinds register one per file extension.
using ModelReader = std::unique_ptr<Model> (*)(const std::string& posixPath, std::string* error);

class Session {
 public:
  static Session& instance();

  // Back to a fresh session: no models, windows, options, messages, menus, commands or
  // dialogs; the working directory is the process's current directory. Tests call it.
  void reset();

  // ---- models
  // Takes the model into session and gives it the next id; returns its handle.
  ProMdl addModel(std::unique_ptr<Model> model);
  // The model of a handle, or null when the handle is not a model in session.
  Model* model(ProMdl handle) const;
  // The model in session of that type and name (names compare without regard to case).
  Model* findModel(ProMdlType type, const std::wstring& name) const;
  std::vector<Model*> models() const;
  // Erases the model; its windows are closed. With `withUsed`, the models it uses go too
  // (when nothing else uses them). PRO_TK_E_IN_USE when another model uses it.
  int eraseModel(Model* model, bool withUsed);
  int eraseNotDisplayed();

  // Extensions in lower case without dot and version: "prt", "asm", "drw", "stp" ...
  static void registerModelReader(const std::string& extension, ModelReader reader);
  static ModelReader modelReader(const std::string& extension);
  // Reads a model file with the reader of its extension and takes it into session; a model of
  // that name and type already in session is handed back instead.
  // Null and *error set when there is no reader or the file is bad; the session is unchanged.
  Model* loadModel(const std::string& posixPath, std::string* error);
  // Reads a model file with `reader`, without taking it into session. Models name models (a
  // drawing its models, an assembly its components): a file named again while it is being read
  // is refused with the files of the cycle, and so is a chain of files deeper than
  // kMaxModelNesting, so no chain of files can exhaust the stack. Null and *error set then, or
  // when the reader fails or throws.
  std::unique_ptr<Model> readModelFile(ModelReader reader, const std::string& posixPath,
                                       std::string* error);
  static constexpr size_t kMaxModelNesting = 32;

  // ---- windows
  int createWindow(const std::wstring& name, Model* model);
  Window* window(int id);
  std::vector<int> windowIds() const;
  // 0 when no window is current.
  int currentWindow() const { return currentWindow_; }
  // 0 leaves no window current (host side only; ProWindowCurrentSet refuses it).
  bool setCurrentWindow(int id);
  bool deleteWindow(int id);
  int windowOf(const Model* model) const;
  Model* currentModel() const;

  // ---- mode: follows the current model's type unless a test fixes it
  ProMode mode() const;
  void setModeOverride(std::optional<ProMode> mode) { modeOverride_ = mode; }

  // ---- working directory (Windows form, ending in '\')
  const std::string& workingDirectory() const { return workingDirectory_; }
  // Changes it; relative paths resolve against it. False when the folder does not exist.
  bool changeWorkingDirectory(const std::string& windowsPath);
  // Tests: the text the host gives as its working directory, taken as it is (a host may give it
  // without the trailing '\').
  void setWorkingDirectoryText(const std::string& text) { workingDirectory_ = text; }

  // ---- configuration options (names without regard to case)
  std::optional<std::wstring> option(const std::wstring& name) const;
  void setOption(const std::wstring& name, const std::wstring& value);

  // ---- the plug-in (POSIX paths; empty when none)
  void setPlugin(const std::string& libraryPath, const std::string& textFolder);
  const std::string& pluginPath() const { return pluginPath_; }
  const std::string& textFolder() const { return textFolder_; }
  // A file of the text folder, looked up there and in its "resource" folder; empty if missing.
  std::string textFile(const std::string& name) const;

  // ---- ending the host from the plug-in: only recorded
  void requestEnd() { endRequested_ = true; }
  bool endRequested() const { return endRequested_; }

  MessageArea& messages() { return messages_; }
  Commands& commands() { return commands_; }
  DialogHost& ui() { return *ui_; }

 private:
  Session();

  std::vector<std::unique_ptr<Model>> models_;
  std::unordered_map<ProMdl, Model*> byHandle_;  // the models by handle, for every host call
  std::map<std::pair<ProMdlType, std::wstring>, Model*> byName_;  // by type and lower-case name
  int nextModelId_ = 1;
  std::map<int, Window> windows_;
  int nextWindowId_ = 1;
  int currentWindow_ = 0;
  std::optional<ProMode> modeOverride_;
  std::string workingDirectory_;
  std::map<std::wstring, std::wstring> options_;
  std::vector<std::string> reading_;  // model files being read, outermost first
  std::string pluginPath_;
  std::string textFolder_;
  bool endRequested_ = false;
  MessageArea messages_;
  Commands commands_;
  std::unique_ptr<DialogHost> ui_;
};

}  // namespace vexhost
