// The host's dialogs: created from resources, shown modally (re-entrantly) while the UI script
// plays the user, exited by actions, destroyed. Component state lives here.
#pragma once

#include <vex_control.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/MessageArea.h"
#include "ui/Resource.h"

namespace vexhost {

struct Showing {
  bool exited = false;
  int status = 0;
};

struct Dialog {
  std::string name;
  std::string resource;
  std::vector<Component> components;
  ProUIAction closeAction = nullptr;
  ProAppData closeData = nullptr;
  std::vector<Showing*> showings;  // innermost last
};

class DialogHost {
 public:
  // The path of a file of the plug-in's text folder, empty when it has none of that name.
  using TextFileFinder = std::function<std::string(const std::string& name)>;

  // Dialog resources are looked up through `findTextFile`; what `messages` showed during a
  // showing the script left open is told with it (vexctl::uiScriptNote).
  DialogHost(TextFileFinder findTextFile, const MessageArea& messages)
      : findTextFile_(std::move(findTextFile)), messages_(messages) {}

  void reset();

  int create(const std::string& name, const std::string& resource);
  int activate(const std::string& name, int* status);
  int exit(const std::string& name, int status);
  int destroy(const std::string& name);
  int setCloseAction(const std::string& name, ProUIAction action, ProAppData data);

  Dialog* dialog(const std::string& name);
  // The component, when the dialog exists and has one of that name and kind; else null and
  // *status PRO_TK_E_NOT_FOUND (no dialog or component) or PRO_TK_BAD_INPUTS (other kind).
  Component* component(const std::string& dialog, const std::string& name, ComponentKind kind,
                       int* status);

  // The components of a dialog as they were when its last showing ended (tests read what the
  // user left after the dialog was destroyed).
  const std::vector<Component>* lastShown(const std::string& name) const;
  // Why the last ProUIDialogCreate failed.
  const std::string& lastError() const { return lastError_; }

 private:
  void play(Dialog* d, const vexctl::UiEvent& event);
  void fire(const std::string& dialog, Component* c);
  void fireClose(const std::string& dialog);

  // Notes a showing whose events ran out with the dialog still open.
  void noteLeftOpen(const std::string& name, const vexctl::UiEvent& last, size_t shownBefore);

  TextFileFinder findTextFile_;
  const MessageArea& messages_;
  std::map<std::string, std::unique_ptr<Dialog>> dialogs_;
  std::map<std::string, std::vector<Component>> lastShown_;
  std::string lastError_;
};

}  // namespace vexhost
