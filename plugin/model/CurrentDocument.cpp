// ProEApp::getCurrent: the document wrapper of the current model. Defined beside the wrappers, so
// that the foundation the wrappers stand on knows no wrapper class.
#include <ProMdl.h>

#include "EntryLog.h"
#include "ProEApp.h"
#include "ProEDocument.h"

ProEDocument* ProEApp::getCurrent() {
  logEntry("ProEApp::getCurrent");
  ProMdl hostModel = nullptr;
  if (ProMdlCurrentGet(&hostModel) == PRO_TK_NO_ERROR && hostModel != nullptr) current_ = hostModel;
  if (current_ == nullptr) return nullptr;
  return ProEObject::getObject<ProEDocument>(ProEObjectKey(current_));
}
