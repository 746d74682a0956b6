// ProEMessageBox: the yes/no message dialog (its texts come from its resource), and
// showYesNoMessage, which asks one question with it.
#pragma once

#include <ProUI.h>

#include "ProEString.h"
#include "ProEUIDialog.h"
#include "ProEUIPushButton.h"

class ProEMessageBox : public ProEUIDialog {
 public:
  // Creates the host dialog `dialogName` from its resource, with the Yes, No and close actions.
  explicit ProEMessageBox(const ProEString& dialogName);

  int updateData(int fromUI) override;
  const char* getName() override { return name.GetString(); }
  // The exit status: kDialogConfirmed for Yes; kDialogRefused for No, a closed window, or a box
  // the host could not create or show.
  int show();

  static void onBtnYesActivate(char* dialog, char* component, ProAppData data);
  static void onBtnNoActivate(char* dialog, char* component, ProAppData data);
  static void onDialogClose(char* dialog, char* component, ProAppData data);

 private:
  ProEString name;
  ProEUIPushButton btnYes;
  ProEUIPushButton btnNo;
  bool created = false;
};

// True when the user answered Yes in the yes/no dialog `dialogName`.
bool showYesNoMessage(const ProEString& dialogName);
