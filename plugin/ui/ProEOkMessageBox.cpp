// The one-button message dialog.
#include "ProEOkMessageBox.h"

#include <ProUIDialog.h>
#include <ProUIPushbutton.h>

ProEOkMessageBox::ProEOkMessageBox(const ProEString& dialogName)
    : name(dialogName), btnMesgOk(this, "btnMesgOk") {
  // When creation fails, created stays false, and show() returns kDialogRefused without activating
  // anything.
  created = createDialog(getName());
  ProUIPushbuttonActivateActionSet(getName(), "btnMesgOk", onBtnMesgOkActivate, this);
  ProUIDialogCloseActionSet(getName(), onDialogClose, this);
  btnMesgOk.updateData(0);
}

int ProEOkMessageBox::updateData(int fromUI) {
  btnMesgOk.updateData(fromUI);
  return 1;
}

int ProEOkMessageBox::show() {
  return showDialog(getName(), created);
}

void ProEOkMessageBox::onBtnMesgOkActivate(char* dialog, char*, ProAppData data) {
  static_cast<ProEOkMessageBox*>(data)->btnMesgOk.updateData(1);
  ProUIDialogExit(dialog, kDialogConfirmed);
}

// A closed window exits with kDialogRefused, so a caller can tell it from OK.
void ProEOkMessageBox::onDialogClose(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, kDialogRefused);
}
