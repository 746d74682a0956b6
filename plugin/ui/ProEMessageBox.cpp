// The yes/no message dialog and the question asked with it.
#include "ProEMessageBox.h"

#include <ProUIDialog.h>
#include <ProUIPushbutton.h>

// The constructor keeps createDialog's result in created and then registers the actions by the
// dialog's name; `this` goes in as the callback data, so the box must stay alive until show()
// returns.
ProEMessageBox::ProEMessageBox(const ProEString& dialogName)
    : name(dialogName), btnYes(this, "btnYes"), btnNo(this, "btnNo") {
  created = createDialog(getName());
  ProUIPushbuttonActivateActionSet(getName(), "btnYes", onBtnYesActivate, this);
  ProUIPushbuttonActivateActionSet(getName(), "btnNo", onBtnNoActivate, this);
  ProUIDialogCloseActionSet(getName(), onDialogClose, this);
  // Writing zero moves each button's value to the host before the dialog is shown.
  btnYes.updateData(0);
  btnNo.updateData(0);
}

int ProEMessageBox::updateData(int fromUI) {
  btnYes.updateData(fromUI);
  btnNo.updateData(fromUI);
  return 1;
}

int ProEMessageBox::show() {
  return showDialog(getName(), created);
}

// The status handed to ProUIDialogExit is what ProUIDialogActivate gives back through showDialog,
// and show() returns it.
void ProEMessageBox::onBtnYesActivate(char* dialog, char*, ProAppData data) {
  static_cast<ProEMessageBox*>(data)->btnYes.updateData(1);
  ProUIDialogExit(dialog, kDialogConfirmed);
}

void ProEMessageBox::onBtnNoActivate(char* dialog, char*, ProAppData data) {
  static_cast<ProEMessageBox*>(data)->btnNo.updateData(1);
  ProUIDialogExit(dialog, kDialogRefused);
}

// Closing the window counts as No.
void ProEMessageBox::onDialogClose(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, kDialogRefused);
}

// Any status but kDialogConfirmed gives false, including the refusal of a box the host could not
// create.
bool showYesNoMessage(const ProEString& dialogName) {
  ProEMessageBox box(dialogName);
  return box.show() == kDialogConfirmed;
}
