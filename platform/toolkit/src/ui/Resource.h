// Dialog resources of the simulated host: a dialog's components read from a resource file of the
// text folder ("<name>.res", format in platform/toolkit/README.md).
#pragma once

#include <ProUI.h>

#include <string>
#include <vector>

namespace vexhost {

enum class ComponentKind {
  PushButton,
  CheckButton,
  RadioGroup,
  Slider,
  InputPanel,
  Label,
  OptionMenu
};

const char* componentKindName(ComponentKind kind);

struct Component {
  ComponentKind kind = ComponentKind::PushButton;
  std::string name;
  bool enabled = true;
  bool checked = false;                       // check button
  bool editable = true;                       // input panel
  bool password = false;                      // input panel (masked; information only)
  std::wstring text;                          // label, button text, input panel value
  std::vector<std::string> names;             // radio group buttons, option menu items
  std::vector<std::string> selected;          // radio group, option menu
  int minimum = 0, maximum = 100, value = 0;  // slider
  ProUIAction action = nullptr;               // activate / select / update
  ProAppData appdata = nullptr;
  std::wstring handedOut;  // the text last handed out by a get call
};

struct DialogResource {
  std::string title;
  std::vector<Component> components;
};

// Reads a resource file. False with *error ("file:line: reason") for a malformed file.
bool readDialogResource(const std::string& path, DialogResource* out, std::string* error);

}  // namespace vexhost
