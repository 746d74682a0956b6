// Toolkit calls on UI dialogs and their components.
#include <ProUICheckbutton.h>
#include <ProUIDialog.h>
#include <ProUIInputpanel.h>
#include <ProUILabel.h>
#include <ProUIOptionmenu.h>
#include <ProUIPushbutton.h>
#include <ProUIRadiogroup.h>
#include <ProUISlider.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"
#include "ui/DialogHost.h"

using vexhost::Component;
using vexhost::ComponentKind;

namespace {

// Every call in this file reaches dialog and component state through this one accessor, so all of
// them share the session's single DialogHost.
vexhost::DialogHost& ui() {
  return vexhost::Session::instance().ui();
}

// Looks up the component or returns the failure from the calling toolkit function.
#define WITH_COMPONENT(kind)                                                       \
  if (!dialog || !component) return PRO_TK_BAD_INPUTS;                             \
  int status_ = 0;                                                                 \
  Component* c = ui().component(dialog, component, ComponentKind::kind, &status_); \
  if (!c) return status_

// The caller receives a calloc'd array of strdup'd copies and owns both, so it frees each string
// and then the array with the C allocator. An empty list allocates nothing: count becomes 0, *out
// stays null, and the call succeeds.
ProError handOutNames(const std::vector<std::string>& names, int* count, char*** out) {
  if (!count || !out) return PRO_TK_BAD_INPUTS;
  *count = static_cast<int>(names.size());
  *out = nullptr;
  // Returning here keeps calloc from being called with a zero count.
  if (names.empty()) return PRO_TK_NO_ERROR;
  auto** array = static_cast<char**>(std::calloc(names.size(), sizeof(char*)));
  if (!array) return PRO_TK_OUT_OF_MEMORY;
  // Each string is copied, so the caller's array stays valid after the component's names change.
  for (size_t i = 0; i < names.size(); ++i) array[i] = strdup(names[i].c_str());
  *out = array;
  return PRO_TK_NO_ERROR;
}

// Accepts only zero or one name. A count of 0 clears the selection. A count of 1 must name an
// existing entry: with names {"a","b"}, selecting "c" returns BAD_INPUTS. A negative count, a
// count of 2 or more, or a null first name is rejected before the component is touched.
ProError selectNames(Component* c, int count, const char* const* names) {
  if (count < 0 || count > 1 || (count == 1 && (!names || !names[0]))) return PRO_TK_BAD_INPUTS;
  if (count == 0) {
    c->selected.clear();
    return PRO_TK_NO_ERROR;
  }
  // The lookup runs before the assignment, so a rejected name leaves the previous selection in
  // place.
  if (std::find(c->names.begin(), c->names.end(), names[0]) == c->names.end())
    return PRO_TK_BAD_INPUTS;
  // The selection is replaced, not extended, so it holds exactly one name after this line.
  c->selected = {names[0]};
  return PRO_TK_NO_ERROR;
}

// Shared by every ActionSet call. It stores the callback and its data as given, with no check for
// a null action, and replacing an earlier pair is allowed.
ProError setAction(Component* c, ProUIAction action, ProAppData appdata) {
  c->action = action;
  c->appdata = appdata;
  return PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" {

// ---- dialogs -------------------------------------------------------------------------------

ProError ProUIDialogCreate(const char* dialog, const char* resource) {
  VEX_HOST_CALL();
  if (!dialog || !resource) return PRO_TK_BAD_INPUTS;
  // Argument checks stop at null names. Whether the resource loads, and the status returned, are
  // decided by DialogHost::create.
  return ui().create(dialog, resource);
}

ProError ProUIDialogActivate(const char* dialog, int* status) {
  VEX_HOST_CALL();
  if (!dialog) return PRO_TK_BAD_INPUTS;
  // The status pointer goes to DialogHost as is, null included, and the result of activate is
  // returned unchanged.
  return ui().activate(dialog, status);
}

ProError ProUIDialogExit(const char* dialog, int status) {
  VEX_HOST_CALL();
  if (!dialog) return PRO_TK_BAD_INPUTS;
  // The exit status is not checked here; DialogHost::exit receives it unchanged.
  return ui().exit(dialog, status);
}

ProError ProUIDialogDestroy(const char* dialog) {
  VEX_HOST_CALL();
  if (!dialog) return PRO_TK_BAD_INPUTS;
  return ui().destroy(dialog);
}

ProError ProUIDialogCloseActionSet(const char* dialog, ProUIAction action, ProAppData appdata) {
  VEX_HOST_CALL();
  if (!dialog) return PRO_TK_BAD_INPUTS;
  // The close callback is kept per dialog by DialogHost, separate from the per-component actions
  // set through setAction.
  return ui().setCloseAction(dialog, action, appdata);
}

// ---- push buttons --------------------------------------------------------------------------

ProError ProUIPushbuttonActivateActionSet(const char* dialog, const char* component,
                                          ProUIAction action, ProAppData appdata) {
  VEX_HOST_CALL();
  // WITH_COMPONENT returns BAD_INPUTS for a null dialog or component name. It then looks up the
  // component with the expected kind and, if the lookup fails, returns the status DialogHost
  // wrote. The same guard opens every component call below.
  WITH_COMPONENT(PushButton);
  return setAction(c, action, appdata);
}

ProError ProUIPushbuttonEnable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(PushButton);
  // Only the flag changes; the stored action stays and is not removed.
  c->enabled = true;
  return PRO_TK_NO_ERROR;
}

ProError ProUIPushbuttonDisable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(PushButton);
  c->enabled = false;
  return PRO_TK_NO_ERROR;
}

ProError ProUIPushbuttonTextSet(const char* dialog, const char* component, const wchar_t* text) {
  VEX_HOST_CALL();
  WITH_COMPONENT(PushButton);
  // This check comes after the component lookup, so a missing component is reported before a null
  // text.
  if (!text) return PRO_TK_BAD_INPUTS;
  // The wide string is copied into the component, so the caller may free its buffer after the
  // call.
  c->text = text;
  return PRO_TK_NO_ERROR;
}

// ---- check buttons -------------------------------------------------------------------------

ProError ProUICheckbuttonActivateActionSet(const char* dialog, const char* component,
                                           ProUIAction action, ProAppData appdata) {
  VEX_HOST_CALL();
  WITH_COMPONENT(CheckButton);
  return setAction(c, action, appdata);
}

ProError ProUICheckbuttonGetState(const char* dialog, const char* component, ProBoolean* state) {
  VEX_HOST_CALL();
  WITH_COMPONENT(CheckButton);
  // The state pointer is checked only after the component is found, so a bad name wins over a null
  // pointer.
  if (!state) return PRO_TK_BAD_INPUTS;
  *state = c->checked ? PRO_B_TRUE : PRO_B_FALSE;
  return PRO_TK_NO_ERROR;
}

ProError ProUICheckbuttonSet(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(CheckButton);
  // Setting the state in code does not invoke the stored activate action here.
  c->checked = true;
  return PRO_TK_NO_ERROR;
}

ProError ProUICheckbuttonUnset(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(CheckButton);
  c->checked = false;
  return PRO_TK_NO_ERROR;
}

ProError ProUICheckbuttonEnable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(CheckButton);
  c->enabled = true;
  return PRO_TK_NO_ERROR;
}

ProError ProUICheckbuttonDisable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(CheckButton);
  c->enabled = false;
  return PRO_TK_NO_ERROR;
}

// ---- radio groups --------------------------------------------------------------------------

ProError ProUIRadiogroupSelectActionSet(const char* dialog, const char* component,
                                        ProUIAction action, ProAppData appdata) {
  VEX_HOST_CALL();
  WITH_COMPONENT(RadioGroup);
  return setAction(c, action, appdata);
}

ProError ProUIRadiogroupSelectednamesGet(const char* dialog, const char* component, int* count,
                                         char*** names) {
  VEX_HOST_CALL();
  WITH_COMPONENT(RadioGroup);
  // The caller owns the returned copies, as described in handOutNames.
  return handOutNames(c->selected, count, names);
}

ProError ProUIRadiogroupSelectednamesSet(const char* dialog, const char* component, int count,
                                         const char* const* names) {
  VEX_HOST_CALL();
  WITH_COMPONENT(RadioGroup);
  // Radio groups and option menus share selectNames, so both take at most one name and only names
  // already in the component's list.
  return selectNames(c, count, names);
}

ProError ProUIRadiogroupNamesGet(const char* dialog, const char* component, int* count,
                                 char*** names) {
  VEX_HOST_CALL();
  WITH_COMPONENT(RadioGroup);
  // This lists every choice the component offers, not only the selected one.
  return handOutNames(c->names, count, names);
}

ProError ProUIRadiogroupEnable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(RadioGroup);
  c->enabled = true;
  return PRO_TK_NO_ERROR;
}

ProError ProUIRadiogroupDisable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(RadioGroup);
  c->enabled = false;
  return PRO_TK_NO_ERROR;
}

// ---- sliders -------------------------------------------------------------------------------

ProError ProUISliderUpdateActionSet(const char* dialog, const char* component, ProUIAction action,
                                    ProAppData appdata) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Slider);
  return setAction(c, action, appdata);
}

ProError ProUISliderIntegerGet(const char* dialog, const char* component, int* value) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Slider);
  if (!value) return PRO_TK_BAD_INPUTS;
  *value = c->value;
  return PRO_TK_NO_ERROR;
}

ProError ProUISliderIntegerSet(const char* dialog, const char* component, int value) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Slider);
  // An out-of-range value is clamped instead of rejected: with minimum 0 and maximum 10, a value
  // of 15 stores 10 and a value of -3 stores 0.
  c->value = std::clamp(value, c->minimum, c->maximum);
  return PRO_TK_NO_ERROR;
}

ProError ProUISliderMinintegerSet(const char* dialog, const char* component, int value) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Slider);
  // Rejecting a minimum above the maximum keeps minimum <= maximum, which std::clamp in IntegerSet
  // needs.
  if (value > c->maximum) return PRO_TK_BAD_INPUTS;
  c->minimum = value;
  // The current value is pulled up into the new range: value 2 with a new minimum of 5 becomes 5.
  // A value already above it is kept.
  c->value = std::max(c->value, value);
  return PRO_TK_NO_ERROR;
}

ProError ProUISliderMaxintegerSet(const char* dialog, const char* component, int value) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Slider);
  // Mirrors MinintegerSet: a maximum below the minimum is refused, so the range never inverts.
  if (value < c->minimum) return PRO_TK_BAD_INPUTS;
  c->maximum = value;
  // Value 8 with a new maximum of 6 becomes 6.
  c->value = std::min(c->value, value);
  return PRO_TK_NO_ERROR;
}

ProError ProUISliderEnable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Slider);
  c->enabled = true;
  return PRO_TK_NO_ERROR;
}

ProError ProUISliderDisable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Slider);
  c->enabled = false;
  return PRO_TK_NO_ERROR;
}

// ---- input panels --------------------------------------------------------------------------

ProError ProUIInputpanelActivateActionSet(const char* dialog, const char* component,
                                          ProUIAction action, ProAppData appdata) {
  VEX_HOST_CALL();
  WITH_COMPONENT(InputPanel);
  return setAction(c, action, appdata);
}

ProError ProUIInputpanelValueGet(const char* dialog, const char* component, wchar_t** value) {
  VEX_HOST_CALL();
  WITH_COMPONENT(InputPanel);
  if (!value) return PRO_TK_BAD_INPUTS;
  // The text is copied into handedOut, and the pointer points into that copy. It belongs to the
  // component, so the caller must not free it, and it changes on the next ValueGet for this
  // component. A later ValueSet changes text but not the string already handed out.
  c->handedOut = c->text;
  *value = c->handedOut.data();
  return PRO_TK_NO_ERROR;
}

ProError ProUIInputpanelValueSet(const char* dialog, const char* component, const wchar_t* value) {
  VEX_HOST_CALL();
  WITH_COMPONENT(InputPanel);
  if (!value) return PRO_TK_BAD_INPUTS;
  // Unlike the slider, any text is accepted here; editable does not restrict what code may set.
  c->text = value;
  return PRO_TK_NO_ERROR;
}

ProError ProUIInputpanelEditable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(InputPanel);
  // Only the editable flag changes; enabled is a separate flag with its own Enable and Disable
  // calls.
  c->editable = true;
  return PRO_TK_NO_ERROR;
}

ProError ProUIInputpanelReadOnly(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(InputPanel);
  c->editable = false;
  return PRO_TK_NO_ERROR;
}

ProError ProUIInputpanelEnable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(InputPanel);
  c->enabled = true;
  return PRO_TK_NO_ERROR;
}

ProError ProUIInputpanelDisable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(InputPanel);
  c->enabled = false;
  return PRO_TK_NO_ERROR;
}

// ---- labels --------------------------------------------------------------------------------

ProError ProUILabelTextSet(const char* dialog, const char* component, const wchar_t* text) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Label);
  if (!text) return PRO_TK_BAD_INPUTS;
  c->text = text;
  return PRO_TK_NO_ERROR;
}

ProError ProUILabelTextGet(const char* dialog, const char* component, wchar_t** text) {
  VEX_HOST_CALL();
  WITH_COMPONENT(Label);
  if (!text) return PRO_TK_BAD_INPUTS;
  // Uses the same handedOut buffer scheme as ProUIInputpanelValueGet, so the returned pointer
  // belongs to the component and must not be freed.
  c->handedOut = c->text;
  *text = c->handedOut.data();
  return PRO_TK_NO_ERROR;
}

// ---- option menus --------------------------------------------------------------------------

ProError ProUIOptionmenuSelectActionSet(const char* dialog, const char* component,
                                        ProUIAction action, ProAppData appdata) {
  VEX_HOST_CALL();
  WITH_COMPONENT(OptionMenu);
  return setAction(c, action, appdata);
}

ProError ProUIOptionmenuSelectednamesGet(const char* dialog, const char* component, int* count,
                                         char*** names) {
  VEX_HOST_CALL();
  WITH_COMPONENT(OptionMenu);
  // The selected-names copies follow handOutNames' ownership rules, as for radio groups.
  return handOutNames(c->selected, count, names);
}

ProError ProUIOptionmenuSelectednamesSet(const char* dialog, const char* component, int count,
                                         const char* const* names) {
  VEX_HOST_CALL();
  WITH_COMPONENT(OptionMenu);
  return selectNames(c, count, names);
}

ProError ProUIOptionmenuNamesGet(const char* dialog, const char* component, int* count,
                                 char*** names) {
  VEX_HOST_CALL();
  WITH_COMPONENT(OptionMenu);
  return handOutNames(c->names, count, names);
}

ProError ProUIOptionmenuEnable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(OptionMenu);
  c->enabled = true;
  return PRO_TK_NO_ERROR;
}

ProError ProUIOptionmenuDisable(const char* dialog, const char* component) {
  VEX_HOST_CALL();
  WITH_COMPONENT(OptionMenu);
  c->enabled = false;
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
