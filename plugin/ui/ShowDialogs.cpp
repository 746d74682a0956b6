// The dialogs as the commands show them.
#include "ShowDialogs.h"

#include "ProEUIAboutDlg.h"
#include "ProEUIExportOptionsDlg.h"
#include "ProEUISaveDlg.h"

int runExportOptionsDialog() {
  ProEUIExportOptionsDlg dialog;
  return dialog.show();
}

void runAboutDialog() {
  ProEUIAboutDlg dialog;
  dialog.show();
}

int runSaveDialog() {
  ProEUISaveDlg dialog;
  return dialog.show();
}
