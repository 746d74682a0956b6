// The About dialog: its labels filled from the product version, OK and close.
#include "ProEUIAboutDlg.h"

#include <ProUIDialog.h>
#include <ProUILabel.h>
#include <ProUIPushbutton.h>

#include "ProductVersion.h"

ProEString aboutVersionText() {
  return ProEString("Version:      %s [%s]", kProductVersion, kBuildCode);
}

// The labels are set once, here: updateData moves only the OK button, so nothing later rewrites
// lblVersion or lblVextraBuildCode.
ProEUIAboutDlg::ProEUIAboutDlg() : name("pm_dlg_about_free"), btnOK(this, "btnOK") {
  created = createDialog(getName());
  ProEString version = aboutVersionText();
  ProEString vextra("Vextra 2014");
  // ProUILabelTextSet takes wide strings, so both texts pass through getWideString.
  ProUILabelTextSet(getName(), "lblVersion", version.getWideString());
  ProUILabelTextSet(getName(), "lblVextraBuildCode", vextra.getWideString());
  ProUIPushbuttonActivateActionSet(getName(), "btnOK", onBtnOKActivate, this);
  ProUIDialogCloseActionSet(getName(), onDialogClose, this);
  btnOK.updateData(0);
}

int ProEUIAboutDlg::updateData(int fromUI) {
  btnOK.updateData(fromUI);
  return 1;
}

int ProEUIAboutDlg::show() {
  return showDialog(getName(), created);
}

// OK reads the button and then the whole dialog before exiting; the kDialogConfirmed given here is
// what show() returns.
void ProEUIAboutDlg::onBtnOKActivate(char* dialog, char*, ProAppData data) {
  auto* about = static_cast<ProEUIAboutDlg*>(data);
  about->btnOK.updateData(1);
  about->updateData(1);
  ProUIDialogExit(dialog, kDialogConfirmed);
}

// The close control ends with the same status as a dialog that was never created.
void ProEUIAboutDlg::onDialogClose(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, kDialogRefused);
}
