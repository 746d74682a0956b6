// The steps every host UI dialog shares: creating it and showing it until it exits.
#include "ProEUIDialog.h"

#include <ProUIDialog.h>

#include "CleanupStep.h"

bool createDialog(const char* name) {
  return ProUIDialogCreate(name, name) == PRO_TK_NO_ERROR;
}

int showDialog(const char* name, bool created) {
  if (!created) return kDialogRefused;
  // The host dialog goes with the showing, also when an action throws through it: a dialog left
  // behind could never be created again in this session.
  struct Destroy {
    const char* name;
    ~Destroy() {
      runCleanupStep("ProUIDialogDestroy", [this] { ProUIDialogDestroy(name); });
    }
  } destroy{name};
  int status = kDialogRefused;
  if (ProUIDialogActivate(name, &status) != PRO_TK_NO_ERROR) return kDialogRefused;
  return status;
}
