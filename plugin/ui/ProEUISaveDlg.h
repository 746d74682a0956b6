// ProEUISaveDlg: the save dialog. The user names the target file (a viewer file of the current
// document's kind, a .zip or an .exe), may pick it in a Save As dialog, may protect it with a
// password, and sets the measure and STL options. The name is checked before OK lets the user go;
// OK stores the choices in the export settings and the registry (never the password there).
#pragma once

#include <ProUI.h>

#include "ProEPasswdPanel.h"
#include "ProEString.h"
#include "ProEUICheckButton.h"
#include "ProEUIDialog.h"
#include "ProEUIInputPanel.h"
#include "ProEUIPushButton.h"

class ProEDocument;

class ProEUISaveDlg : public ProEUIDialog {
 public:
  // Creates the host dialog "pm_dlg_save_prof" with the name proposed for the current model.
  // Expects the use-password flag off (each click on the password box toggles it). Without a
  // current model nothing is created.
  ProEUISaveDlg();

  // Moves the components (the password box only until a browse was confirmed). Reading ends
  // with the file name check: 0 when it refused the name, else 1.
  int updateData(int fromUI) override;
  const char* getName() override { return name.GetString(); }
  // The exit status; on kDialogConfirmed the choices are stored first. Any other status shows
  // "IDS_PM_OPERATION_CANCELLED", except without a current model, which shows nothing. A dialog
  // the host could not create or show is refused and stores nothing.
  int show();

  void getSaveOptions();
  void setSaveOptions();
  // 1 when the file name names an acceptable target, which then replaces it; else 0, the reason
  // shown (or the user said No).
  int validateFileName();
  // 1 when the target may be written (an existing file only when the user agrees); else 0.
  int checkTargetPath(const ProEString& path);

  static void onChkUsePasswdActivate(char* dialog, char* component, ProAppData data);
  static void onNewPasswdActivate(char* dialog, char* component, ProAppData data);
  static void onConfirmPasswdActivate(char* dialog, char* component, ProAppData data);
  static void onChkMeasureActivate(char* dialog, char* component, ProAppData data);
  static void onChkExportSTLActivate(char* dialog, char* component, ProAppData data);
  static void onInpFilenameActivate(char* dialog, char* component, ProAppData data);
  static void onBtnBrowseActivate(char* dialog, char* component, ProAppData data);
  static void onBtnOKActivate(char* dialog, char* component, ProAppData data);
  static void onBtnCancelActivate(char* dialog, char* component, ProAppData data);
  static void onDialogClose(char* dialog, char* component, ProAppData data);

 private:
  void registerActions();
  // With the password on: the two panels read, then judged; false (the box shown, both panels
  // emptied) when refused.
  bool acceptPasswords();
  // The rest of OK and of Enter: the password, then the file name; exits when both pass.
  void confirm(char* dialog);
  void browse();
  // Shows the message `key` with `argument` and clears the message area at once.
  static void flashMessage(const char* key, const ProEString& argument = ProEString());

  ProEString name;
  bool browsed = false;
  ProEUIInputPanel inpFilename;
  ProEUIPushButton btnBrowse;
  ProEUICheckButton chkUsePasswd;
  ProEPasswdPanel newPasswd;
  ProEPasswdPanel confirmPasswd;
  ProEUIPushButton btnOK;
  ProEUIPushButton btnCancel;
  ProEUICheckButton chkMeasure;
  ProEUICheckButton chkExportSTL;
  ProEDocument* document = nullptr;  // the current model's, not owned
  bool created = false;
};
