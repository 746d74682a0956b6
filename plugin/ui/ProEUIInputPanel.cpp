// An input panel: its text read and written, editable or read-only.
#include "ProEUIInputPanel.h"

#include <ProUIInputpanel.h>

int ProEUIInputPanel::updateData(int fromUI) {
  if (fromUI) {
    wchar_t* text = nullptr;  // the host's; not freed here
    if (ProUIInputpanelValueGet(dialogName(), name, &text) != PRO_TK_NO_ERROR) return 0;
    if (text) value = text;
  } else {
    ProUIInputpanelValueSet(dialogName(), name, value.getWideString());
  }
  return 1;
}

int ProEUIInputPanel::enable(int on) {
  if (on) {
    ProUIInputpanelEditable(dialogName(), name);
  } else {
    ProUIInputpanelReadOnly(dialogName(), name);
  }
  return 1;
}
