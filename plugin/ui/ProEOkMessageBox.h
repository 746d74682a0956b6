// ProEOkMessageBox: a message dialog with one OK button (its text comes from its resource).
#pragma once

#include <ProUI.h>

#include "ProEString.h"
#include "ProEUIDialog.h"
#include "ProEUIPushButton.h"

class ProEOkMessageBox : public ProEUIDialog {
 public:
  // Creates the host dialog `dialogName` from its resource, with the OK and close actions.
  explicit ProEOkMessageBox(const ProEString& dialogName);

  int updateData(int fromUI) override;
  const char* getName() override { return name.GetString(); }
  // kDialogConfirmed after OK; kDialogRefused after the window was closed, or for a box the host
  // could not create or show.
  int show();

  static void onBtnMesgOkActivate(char* dialog, char* component, ProAppData data);
  static void onDialogClose(char* dialog, char* component, ProAppData data);

 private:
  ProEString name;
  ProEUIPushButton btnMesgOk;
  bool created = false;
};
