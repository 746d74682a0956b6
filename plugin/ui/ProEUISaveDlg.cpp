// The save dialog: construction with the proposed name, the transfers, the password box, OK and
// Enter with their password check, Cancel, showing, and storing the choices.
#include "ProEUISaveDlg.h"

#include <ProUICheckbutton.h>
#include <ProUIDialog.h>
#include <ProUIInputpanel.h>
#include <ProUIPushbutton.h>
#include <vexcore/VXPassword.h>

#include "EntryLog.h"
#include "FileTypes.h"
#include "HostMessages.h"
#include "ProEApp.h"
#include "ProEDocument.h"
#include "ProEExportSettings.h"
#include "ProEOkMessageBox.h"

ProEUISaveDlg::ProEUISaveDlg()
    : name("pm_dlg_save_prof"),
      inpFilename(this, "inpFilename"),
      btnBrowse(this, "btnBrowse"),
      chkUsePasswd(this, "chkUsePasswd"),
      newPasswd(this, "newPasswd"),
      confirmPasswd(this, "confirmPasswd"),
      btnOK(this, "btnOK"),
      btnCancel(this, "btnCancel"),
      chkMeasure(this, "chkMeasure"),
      chkExportSTL(this, "chkExportSTL") {
  // The file is named after the current model: without one there is nothing to save.
  document = ProEApp::getInstance().getCurrent();
  // Without a current model, created stays false and show() returns kDialogRefused at once, with
  // no message and no settings change.
  if (!document) return;
  created = createDialog(getName());
  if (!created) return;
  getSaveOptions();
  // The box starts unticked and the use-password flag is not read here, because each click toggles
  // the flag instead of copying the box.
  chkUsePasswd.value = 0;
  chkUsePasswd.enable(1);
  chkMeasure.enable(1);
  chkExportSTL.enable(1);
  registerActions();
  browsed = false;
  // browsed is still false, so this first write puts every value set above into the host, the
  // password box included.
  updateData(0);
}

// Each action gets this object as its data, and dialogOf turns that data back into the object, so
// the object must stay alive while the host dialog runs.
void ProEUISaveDlg::registerActions() {
  const char* d = getName();
  ProUICheckbuttonActivateActionSet(d, "chkUsePasswd", onChkUsePasswdActivate, this);
  ProUIInputpanelActivateActionSet(d, "newPasswd", onNewPasswdActivate, this);
  ProUIInputpanelActivateActionSet(d, "confirmPasswd", onConfirmPasswdActivate, this);
  ProUICheckbuttonActivateActionSet(d, "chkMeasure", onChkMeasureActivate, this);
  ProUICheckbuttonActivateActionSet(d, "chkExportSTL", onChkExportSTLActivate, this);
  ProUIInputpanelActivateActionSet(d, "inpFilename", onInpFilenameActivate, this);
  ProUIPushbuttonActivateActionSet(d, "btnBrowse", onBtnBrowseActivate, this);
  ProUIPushbuttonActivateActionSet(d, "btnOK", onBtnOKActivate, this);
  ProUIPushbuttonActivateActionSet(d, "btnCancel", onBtnCancelActivate, this);
  ProUIDialogCloseActionSet(d, onDialogClose, this);
}

// The proposed target: the model's name with its tag, in the folder of the last save, else in
// the host's working directory.
void ProEUISaveDlg::getSaveOptions() {
  logEntry("ProEUISaveDlg::getSaveOptions");
  ProEExportSettings& s = *ProEExportSettings::getInstance();
  chkMeasure.value = checkValue(s.isMeasure());
  chkExportSTL.value = checkValue(s.isExportSTL());
  ProEString full = document->getFullPathName(false, false) + getFileExtension(document, true);
  full.Replace('/', '\\');
  s.loadLastSavePath();
  ProEString folder = s.getLastSavePath();
  // E.g. "D:\work\gear" plus the tag gives last 7, the file "gear" plus the tag, and the folder
  // "D:\work" when no save path was stored; with no '\', last is -1 and the file is the whole
  // text.
  int last = full.ReverseFind('\\');
  if (folder.IsEmpty()) folder = last < 0 ? ProEString() : ProEString(full.Left(last));
  ProEString file = full.Mid(last + 1);
  folder.Replace('/', '\\');
  // IsEmpty is tested first so an empty folder is never indexed; an empty folder leaves a bare
  // file name.
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += '\\';
  inpFilename.value = folder + file;
}

void ProEUISaveDlg::setSaveOptions() {
  logEntry("ProEUISaveDlg::setSaveOptions");
  ProEExportSettings& s = *ProEExportSettings::getInstance();
  s.setMeasure(chkMeasure.value == 1);
  s.setExportSTL(chkExportSTL.value == 1);
  // The output name is stored as typed, and only the save folder gets backslashes: "D:/out/a.exe"
  // records "D:\out", and a name with no separator records an empty folder.
  ProEString target = inpFilename.value;
  s.setOutputFileName(target);
  target.Replace('/', '\\');
  int last = target.ReverseFind('\\');
  s.setLastSavePath(last < 0 ? ProEString() : ProEString(target.Left(last)));
  // Kept for the writer even with the password off; it never reaches the registry.
  s.setPassword(newPasswd.value);
  s.saveLastSavePath();
  s.save();
}

int ProEUISaveDlg::updateData(int fromUI) {
  // Once a browse was confirmed, the password box is neither read nor written here, in either
  // direction.
  if (!browsed) chkUsePasswd.updateData(fromUI);
  newPasswd.updateData(fromUI);
  confirmPasswd.updateData(fromUI);
  chkMeasure.updateData(fromUI);
  chkExportSTL.updateData(fromUI);
  int result = 1;
  // Without the typed name the suggested one would be taken for the user's choice.
  if (inpFilename.updateData(fromUI) == 0 && fromUI) {
    flashMessage("IDS_PM_FILE_DOES_NOT_SPECIFIED");
    result = 0;
  } else if (fromUI && validateFileName() == 0) {
    result = 0;
  }
  btnBrowse.updateData(fromUI);
  btnOK.updateData(fromUI);
  btnCancel.updateData(fromUI);
  return result;
}

int ProEUISaveDlg::show() {
  if (!document) return kDialogRefused;
  int status = showDialog(getName(), created);
  if (status != kDialogConfirmed) {
    // Every exit other than confirmed turns the use-password flag off, as the next dialog's
    // constructor expects.
    ProEExportSettings::getInstance()->setUsePassword(false);
    showMessage("IDS_PM_OPERATION_CANCELLED", "");
    return status;
  }
  // Only a confirmed exit stores anything, and only confirm exits that way, after both of its
  // checks passed.
  setSaveOptions();
  return status;
}

void ProEUISaveDlg::flashMessage(const char* key, const ProEString& argument) {
  showMessage(key, argument);
  showMessage("");
}

// One judge for OK and for Enter: the two texts must match, then the scene library must accept
// the password. An empty one is refused, so a file the user meant to protect never goes out
// without a password.
bool ProEUISaveDlg::acceptPasswords() {
  newPasswd.updateData(1);
  confirmPasswd.updateData(1);
  const char* refusal = nullptr;
  // Matching comes first, so two different texts are refused as a mismatch even when each alone
  // would pass.
  if (newPasswd.value != confirmPasswd.value) {
    refusal = "pm_dlg_ok_no_passwd_match";
  } else {
    // PASSWORD_VALID passes, PASSWORD_BAD_LENGTH gets the length message, and any other status
    // gets the illegal character message.
    switch (VXPassword::isValid(newPasswd.value.GetString(), nullptr)) {
      case PASSWORD_VALID:
        break;
      case PASSWORD_BAD_LENGTH:
        refusal = "pm_dlg_ok_err_length_passwd";
        break;
      default:
        refusal = "pm_dlg_ok_illegalchar_passwd";
        break;
    }
  }
  if (!refusal) return true;
  {
    ProEOkMessageBox box(refusal);
    box.show();
  }
  // Both values are wiped and written back empty, so after any refusal the user has to retype both
  // texts.
  newPasswd.value.wipe();
  confirmPasswd.value.wipe();
  newPasswd.updateData(0);
  confirmPasswd.updateData(0);
  return false;
}

void ProEUISaveDlg::confirm(char* dialog) {
  // With the flag off, the passwords are not checked; a refusal keeps the dialog open, and it
  // exits only when updateData accepts the file name.
  if (ProEExportSettings::getInstance()->isUsePassword() && !acceptPasswords()) return;
  if (updateData(1) == 1) ProUIDialogExit(dialog, kDialogConfirmed);
}

// ---- Actions

void ProEUISaveDlg::onChkUsePasswdActivate(char*, char*, ProAppData data) {
  ProEUISaveDlg& dlg = dialogOf<ProEUISaveDlg>(data);
  // Both panels are emptied on every toggle, on or off, before the flag flips.
  dlg.newPasswd.value.wipe();
  dlg.confirmPasswd.value.wipe();
  dlg.newPasswd.updateData(0);
  dlg.confirmPasswd.updateData(0);
  ProEExportSettings& s = *ProEExportSettings::getInstance();
  // The flag is flipped, not taken from the box, so box and flag agree only when the flag starts
  // off; the panels are editable only while it is on.
  s.setUsePassword(!s.isUsePassword());
  dlg.chkUsePasswd.updateData(1);
  dlg.newPasswd.enable(s.isUsePassword());
  dlg.confirmPasswd.enable(s.isUsePassword());
}

void ProEUISaveDlg::onNewPasswdActivate(char*, char*, ProAppData) {}

void ProEUISaveDlg::onConfirmPasswdActivate(char*, char*, ProAppData) {}

void ProEUISaveDlg::onChkMeasureActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUISaveDlg>(data).chkMeasure.updateData(1);
}

void ProEUISaveDlg::onChkExportSTLActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUISaveDlg>(data).chkExportSTL.updateData(1);
}

void ProEUISaveDlg::onInpFilenameActivate(char* dialog, char*, ProAppData data) {
  ProEUISaveDlg& dlg = dialogOf<ProEUISaveDlg>(data);
  dlg.inpFilename.updateData(1);
  dlg.confirm(dialog);
}

void ProEUISaveDlg::onBtnBrowseActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUISaveDlg>(data).browse();
}

void ProEUISaveDlg::onBtnOKActivate(char* dialog, char*, ProAppData data) {
  ProEUISaveDlg& dlg = dialogOf<ProEUISaveDlg>(data);
  dlg.chkMeasure.updateData(1);
  dlg.chkExportSTL.updateData(1);
  dlg.confirm(dialog);
}

void ProEUISaveDlg::onBtnCancelActivate(char* dialog, char*, ProAppData) {
  // The exit is refused, so show() clears the flag again and shows the cancelled message.
  ProEExportSettings::getInstance()->setUsePassword(false);
  ProUIDialogExit(dialog, kDialogRefused);
}

void ProEUISaveDlg::onDialogClose(char* dialog, char* component, ProAppData data) {
  // Closing the window is handled exactly as Cancel.
  onBtnCancelActivate(dialog, component, data);
}
