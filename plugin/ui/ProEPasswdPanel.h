// ProEPasswdPanel: a password field. It makes the calls of an input panel; whether the host masks
// the text is the dialog resource's choice.
#pragma once

#include "ProEUIInputPanel.h"

class ProEPasswdPanel : public ProEUIInputPanel {
 public:
  using ProEUIInputPanel::ProEUIInputPanel;
};
