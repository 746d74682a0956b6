// ProEUIAboutDlg: the About dialog, which shows the plug-in's version and build code and closes
// with OK or the window's close control.
#pragma once

#include <ProUI.h>

#include "ProEString.h"
#include "ProEUIDialog.h"
#include "ProEUIPushButton.h"

class ProEUIAboutDlg : public ProEUIDialog {
 public:
  // Creates the host dialog "pm_dlg_about_free" with its two labels and its actions.
  ProEUIAboutDlg();

  int updateData(int fromUI) override;
  const char* getName() override { return name.GetString(); }
  // kDialogConfirmed after OK, kDialogRefused after the close control or when the host could not
  // create or show the dialog.
  int show();

  static void onBtnOKActivate(char* dialog, char* component, ProAppData data);
  static void onDialogClose(char* dialog, char* component, ProAppData data);

 private:
  ProEString name;
  ProEUIPushButton btnOK;
  bool created = false;
};

// The version label's text: "Version:", six blanks, the version and the build code in brackets.
ProEString aboutVersionText();
