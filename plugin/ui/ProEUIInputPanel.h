// ProEUIInputPanel: a text input panel whose value is its text (empty at first).
#pragma once

#include "ProEString.h"
#include "ProEUIComponent.h"

class ProEUIInputPanel : public ProEUIComponent {
 public:
  using ProEUIComponent::ProEUIComponent;
  // The host's wide text becomes narrow text (ANSI code page) and back. A read the host refused
  // returns 0: the value kept is not what the user typed.
  int updateData(int fromUI) override;
  // Nonzero makes the panel editable, zero read-only.
  int enable(int on) override;

  ProEString value;
};
