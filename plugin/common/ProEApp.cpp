// ProEApp: the singleton, the host's version, current model and mode, and the plug-in's folder.
// The current model's document wrapper is handed out beside the wrappers (CurrentDocument.cpp).
#include "ProEApp.h"

#include <ProMdl.h>
#include <ProMode.h>
#include <ProToolkitDll.h>
#include <windows.h>

#include <climits>

#include "EntryLog.h"

ProEApp& ProEApp::getInstance() {
  static ProEApp instance;
  return instance;
}

int ProEApp::setVersion(const ProEString& version, const ProEString& build) {
  version_ = version;
  build_ = build;
  // The leading integer; a text that does not begin with a digit gives 0. Long digit runs
  // stop at INT_MAX instead of overflowing.
  long long number = 0;
  for (const char* p = version.GetString(); *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + (*p - '0');
    if (number > INT_MAX) {
      number = INT_MAX;
      break;
    }
  }
  versionNumber_ = static_cast<int>(number);
  return versionNumber_;
}

void ProEApp::getCurrent(ProMdl& model) {
  logEntry("ProEApp::getCurrent");
  ProMdl hostModel = nullptr;
  if (ProMdlCurrentGet(&hostModel) == PRO_TK_NO_ERROR && hostModel != nullptr) {
    model = hostModel;
  } else if (current_ != nullptr) {
    model = current_;
  }
}

#include "EntryLog.h"

int ProEApp::getCurrentMode(bool* told) {
  logEntry("ProEApp::getCurrentMode");
  ProMode mode = PRO_MODE_NO_MODEL;
  if (ProModeCurrentGet(&mode) != PRO_TK_NO_ERROR) {
    mode = PRO_MODE_NO_MODEL;
    if (told) *told = false;
  }
  return mode;
}

ProEString ProEApp::getAddinLocation() {
  logEntry("ProEApp::getAddinLocation");
  ProPath path = {};
  ProToolkitApplExecPathGet(path);
  ProEString library(path);

  char drive[_MAX_DRIVE] = {};
  char folder[_MAX_DIR] = {};
  _splitpath_s(library.GetString(), drive, sizeof drive, folder, sizeof folder, nullptr, 0,
               nullptr, 0);
  ProEString location(drive);
  location += folder;
  int length = location.GetLength();
  if (length > 0 && (location[length - 1] == '\\' || location[length - 1] == '/')) {
    location.Delete(length - 1);
  }
  return location;
}
