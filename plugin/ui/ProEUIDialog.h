// ProEUIDialog: the base of every host UI dialog of the plug-in, the exit statuses its showing
// ends with, and the steps every dialog shares: creating the host dialog from the resource of its
// name, showing it modally until an action exits it, and finding the dialog a callback is for.
#pragma once

// Exit statuses of a dialog.
inline constexpr int kDialogConfirmed = 1;  // OK or Yes
inline constexpr int kDialogRefused = 2;    // Cancel, No, the window closed, or never shown

// The dialog a host callback's data points at.
template <class Dialog>
Dialog& dialogOf(void* data) {
  return *static_cast<Dialog*>(data);
}

// A check button's value for a setting that is on or off.
inline int checkValue(bool on) {
  return on ? 1 : 0;
}

class ProEUIDialog {
 public:
  // Reads every component from the host (nonzero) or writes it to the host (zero).
  virtual int updateData(int fromUI) = 0;
  // The dialog name, which is also the name of its resource file.
  virtual const char* getName() = 0;
  virtual const char* getDialogName() { return getName(); }

 protected:
  ProEUIDialog() = default;
  // Dialogs are local objects, never deleted through this base.
  ~ProEUIDialog() = default;
};

// Creates the host dialog `name` from the resource of the same name. False when the host cannot
// (no resource, a malformed one, a dialog of that name already there).
bool createDialog(const char* name);

// Shows the host dialog modally until an action exits it, destroys it, and returns the exit
// status. A dialog that was not created, or that the host cannot show, is a refusal
// (kDialogRefused): it never counts as confirmed.
int showDialog(const char* name, bool created);
