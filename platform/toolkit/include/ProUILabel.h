/* Labels (fixed texts) of host dialogs. */
#pragma once

#include "ProUI.h"

PRO_BEGIN_C_DECLS

ProError ProUILabelTextSet(const char* dialog, const char* component, const wchar_t* text);
/* Hands out the label's text; the host keeps it (valid until the next call on this label). */
ProError ProUILabelTextGet(const char* dialog, const char* component, wchar_t** text);

PRO_END_C_DECLS
