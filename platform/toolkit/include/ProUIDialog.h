/* Host UI dialogs made from resource files of the plug-in's text folder (format in
 * platform/toolkit/README.md). A dialog is shown modally by ProUIDialogActivate until an action
 * calls ProUIDialogExit; actions may show further dialogs. */
#pragma once

#include "ProUI.h"

PRO_BEGIN_C_DECLS

/* Creates the dialog `dialog` from the resource file "<resource>.res" of the text folder.
 * PRO_TK_E_NOT_FOUND when there is no such resource, PRO_TK_E_FOUND when a dialog of that name
 * exists, PRO_TK_GENERAL_ERROR for a malformed resource. Nothing is created on failure. */
ProError ProUIDialogCreate(const char* dialog, const char* resource);
/* Shows the dialog and plays the user's events for this showing until an action calls
 * ProUIDialogExit; then writes the exit status to *status and returns 0. When the events run
 * out the host fires the close action, as a user closing the window would. When no action exits
 * the dialog even then, PRO_TK_GENERAL_ERROR is returned and *status is left untouched.
 * PRO_TK_E_NOT_FOUND (status untouched) for an unknown dialog. */
ProError ProUIDialogActivate(const char* dialog, int* status);
/* Ends the innermost showing of the dialog with `status`. PRO_TK_BAD_CONTEXT when it is not
 * showing. */
ProError ProUIDialogExit(const char* dialog, int status);
ProError ProUIDialogDestroy(const char* dialog);
ProError ProUIDialogCloseActionSet(const char* dialog, ProUIAction action, ProAppData appdata);

PRO_END_C_DECLS
