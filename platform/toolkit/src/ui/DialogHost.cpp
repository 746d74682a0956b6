// Dialogs of the simulated host and the UI script playing the user in them.
#include "ui/DialogHost.h"

#include <ProToolkit.h>

#include <algorithm>

#include "host/Text.h"

namespace vexhost {
namespace {

// The listed words are accepted in any case. Anything else returns false and leaves *on untouched.
bool parseCheck(const std::string& v, bool* on) {
  std::string s = lowerCase(v);
  if (s == "1" || s == "on" || s == "true" || s == "yes" || s == "checked") return *on = true, true;
  if (s == "0" || s == "off" || s == "false" || s == "no" || s == "unchecked")
    return *on = false, true;
  return false;
}

// Renders an event back as script text for the UI record and for notes.
std::string describe(const vexctl::UiEvent& e) {
  switch (e.kind) {
    case vexctl::UiEventKind::Set:
      return "set " + e.component + " " + e.value;
    case vexctl::UiEventKind::Press:
      return "press " + e.component;
    case vexctl::UiEventKind::Type:
      return "type " + e.component + " " + e.value;
    case vexctl::UiEventKind::Close:
      return "close";
    case vexctl::UiEventKind::Answer:
      return "answer " + e.value;
  }
  return "?";
}

}  // namespace

void DialogHost::reset() {
  dialogs_.clear();
  lastShown_.clear();
  lastError_.clear();
}

Dialog* DialogHost::dialog(const std::string& name) {
  auto it = dialogs_.find(name);
  return it == dialogs_.end() ? nullptr : it->second.get();
}

// The status tells an unknown dialog or name (E_NOT_FOUND) from a name of another kind
// (BAD_INPUTS). The first component with the name decides.
Component* DialogHost::component(const std::string& dialogName, const std::string& name,
                                 ComponentKind kind, int* status) {
  Dialog* d = dialog(dialogName);
  if (!d) {
    *status = PRO_TK_E_NOT_FOUND;
    return nullptr;
  }
  for (auto& c : d->components) {
    if (c.name != name) continue;
    if (c.kind != kind) {
      *status = PRO_TK_BAD_INPUTS;
      return nullptr;
    }
    *status = PRO_TK_NO_ERROR;
    return &c;
  }
  *status = PRO_TK_E_NOT_FOUND;
  return nullptr;
}

// lastError_ is cleared first, so it describes only this call. Names are unique: a second create
// with the same name gives E_FOUND and the first dialog stays. The resource file is the resource
// name plus .res, found by findTextFile_. A parse failure leaves its reason in lastError_.
int DialogHost::create(const std::string& name, const std::string& resource) {
  lastError_.clear();
  if (name.empty() || resource.empty()) return PRO_TK_BAD_INPUTS;
  if (dialog(name)) {
    lastError_ = "dialog " + name + " exists";
    return PRO_TK_E_FOUND;
  }
  std::string path = findTextFile_(resource + ".res");
  if (path.empty()) {
    lastError_ = "no resource " + resource + ".res in the text folder";
    return PRO_TK_E_NOT_FOUND;
  }
  DialogResource res;
  if (!readDialogResource(path, &res, &lastError_)) return PRO_TK_GENERAL_ERROR;
  auto d = std::make_unique<Dialog>();
  d->name = name;
  d->resource = resource;
  d->components = std::move(res.components);
  dialogs_[name] = std::move(d);
  return PRO_TK_NO_ERROR;
}

int DialogHost::setCloseAction(const std::string& name, ProUIAction action, ProAppData data) {
  Dialog* d = dialog(name);
  if (!d) return PRO_TK_E_NOT_FOUND;
  d->closeAction = action;
  d->closeData = data;
  return PRO_TK_NO_ERROR;
}

void DialogHost::fire(const std::string& dialogName, Component* c) {
  if (!c->action) return;
  // The action gets copies: it may not change the host's names.
  std::string d = dialogName, n = c->name;
  c->action(d.data(), n.data(), c->appdata);
}

// The close action gets the dialog name as both name arguments, each a separate copy.
void DialogHost::fireClose(const std::string& dialogName) {
  Dialog* d = dialog(dialogName);
  if (!d || !d->closeAction) return;
  std::string a = dialogName, b = dialogName;
  d->closeAction(a.data(), b.data(), d->closeData);
}

// Plays one script event. A refused event is recorded with its reason and changes nothing.
void DialogHost::play(Dialog* d, const vexctl::UiEvent& e) {
  const std::string dialogName = d->name;
  auto refuse = [&](const std::string& why) {
    vexctl::uiRecord("dialog " + dialogName + ": " + describe(e) + " refused: " + why);
  };
  if (e.kind == vexctl::UiEventKind::Close) {
    fireClose(dialogName);
    return;
  }
  if (e.kind == vexctl::UiEventKind::Answer) return refuse("a dialog takes no answer");
  Component* c = nullptr;
  // With duplicate names the last component wins here, while component() takes the first.
  for (auto& comp : d->components)
    if (comp.name == e.component) c = &comp;
  if (!c) return refuse("no such component");
  if (!c->enabled) return refuse("component disabled");

  if (e.kind == vexctl::UiEventKind::Press) {
    if (c->kind != ComponentKind::PushButton) return refuse("not a push button");
    fire(dialogName, c);
    return;
  }
  // Type sets the text and runs the action. A Set on an input panel only sets the text.
  if (e.kind == vexctl::UiEventKind::Type) {
    if (c->kind != ComponentKind::InputPanel) return refuse("not an input panel");
    if (!c->editable) return refuse("read-only");
    c->text = widen(e.value);
    fire(dialogName, c);
    return;
  }
  // Set: the state first, then the action, as the host does.
  switch (c->kind) {
    case ComponentKind::CheckButton: {
      bool on = false;
      if (!parseCheck(e.value, &on)) return refuse("a check button is set to on or off");
      // A user's click always toggles: a set to the state it has is no click.
      if (on == c->checked) return refuse(std::string("already ") + (on ? "on" : "off"));
      c->checked = on;
      break;
    }
    case ComponentKind::RadioGroup:
    case ComponentKind::OptionMenu:
      // The value must be one of the component's names, and the selection becomes that single
      // name.
      if (std::find(c->names.begin(), c->names.end(), e.value) == c->names.end())
        return refuse("no button " + e.value);
      c->selected = {e.value};
      break;
    case ComponentKind::Slider: {
      int v = 0;
      // std::stoi refuses non-numeric text and values outside int, and reads a leading number such
      // as 12abc as 12. The result is then clamped: 150 on a 0..100 slider sets 100.
      try {
        v = std::stoi(e.value);
      } catch (...) {
        return refuse("a slider is set to a whole number");
      }
      c->value = std::clamp(v, c->minimum, c->maximum);
      break;
    }
    case ComponentKind::InputPanel:
      if (!c->editable) return refuse("read-only");
      c->text = widen(e.value);
      return;  // typing without Enter runs no action
    case ComponentKind::PushButton:
    case ComponentKind::Label:
      return refuse(std::string("a ") + componentKindName(c->kind) + " has no state to set");
  }
  fire(dialogName, c);
}

// Takes the script's next events for this dialog and plays them until an action calls exit.
// Showings stack, so a nested activate of the same dialog gets its own Showing, and exit marks
// only the newest one.
int DialogHost::activate(const std::string& name, int* status) {
  Dialog* d = dialog(name);
  if (!d) return PRO_TK_E_NOT_FOUND;
  std::vector<vexctl::UiEvent> events;
  vexctl::uiScriptNext(name, &events);
  vexctl::uiRecord("dialog " + name);

  const size_t shownBefore = messages_.log().size();
  Showing showing;
  // The Showing lives in this frame. EndShowing pops it on every return or throw and saves a copy
  // of the components as lastShown.
  d->showings.push_back(&showing);
  // The showing ends with this call, also when an action throws through it.
  struct EndShowing {
    DialogHost* host;
    // This refers to the caller's name, which outlives the guard because the guard ends with this
    // call.
    const std::string& name;
    ~EndShowing() {
      if (Dialog* d = host->dialog(name)) {
        d->showings.pop_back();
        host->lastShown_[name] = d->components;
      }
    }
  } endShowing{this, name};
  for (const auto& e : events) {
    if (showing.exited) break;
    play(d, e);
    d = dialog(name);  // a showing dialog cannot be destroyed, but stay safe
    if (!d) return PRO_TK_GENERAL_ERROR;
  }
  // The user is done with this showing: closing the window is what is left.
  if (!showing.exited && !events.empty()) noteLeftOpen(name, events.back(), shownBefore);
  if (!showing.exited) fireClose(name);
  if (!showing.exited) {
    vexctl::uiRecord("dialog " + name + " not exited");
    return PRO_TK_GENERAL_ERROR;
  }
  // status may be null, and it is written only when the showing exited.
  if (status) *status = showing.status;
  vexctl::uiRecord("dialog " + name + " exit " + std::to_string(showing.status));
  return PRO_TK_NO_ERROR;
}

void DialogHost::noteLeftOpen(const std::string& name, const vexctl::UiEvent& last,
                              size_t shownBefore) {
  // A refused input (a path the dialog cannot use) shows why in the message area only.
  std::string shown;
  // Only non-empty Display entries logged since this showing began are joined, separated by a
  // slash.
  const auto& log = messages_.log();
  for (size_t i = shownBefore; i < log.size(); ++i) {
    if (log[i].kind != MessageEntry::Kind::Display || log[i].text.empty()) continue;
    shown += (shown.empty() ? "; the message area showed: " : " / ") + narrow(log[i].text);
  }
  vexctl::uiScriptNote(name + " was still open after the script's last event (" + describe(last) +
                       "), so the host closed it" + shown);
}

// Exit applies to the newest showing. Outside any showing it gives BAD_CONTEXT, and a second exit
// keeps the first status.
int DialogHost::exit(const std::string& name, int status) {
  Dialog* d = dialog(name);
  if (!d) return PRO_TK_E_NOT_FOUND;
  if (d->showings.empty()) return PRO_TK_BAD_CONTEXT;
  Showing* s = d->showings.back();
  if (s->exited) return PRO_TK_NO_ERROR;  // the first exit of a showing counts
  s->exited = true;
  s->status = status;
  return PRO_TK_NO_ERROR;
}

int DialogHost::destroy(const std::string& name) {
  Dialog* d = dialog(name);
  if (!d) return PRO_TK_E_NOT_FOUND;
  // A dialog being shown cannot be destroyed. Destroying a dialog keeps its lastShown entry.
  if (!d->showings.empty()) return PRO_TK_BAD_CONTEXT;
  dialogs_.erase(name);
  return PRO_TK_NO_ERROR;
}

// Null until a showing of that name has ended.
const std::vector<Component>* DialogHost::lastShown(const std::string& name) const {
  auto it = lastShown_.find(name);
  return it == lastShown_.end() ? nullptr : &it->second;
}

}  // namespace vexhost
