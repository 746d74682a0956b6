// LeftOut: what a configuration road knowingly leaves out of the file, configurations and the
// elements their translations lost alike. Each is named to the user as it goes, and the road's
// result then says that the file is not whole.
#pragma once

#include "HostMessages.h"
#include "ProEString.h"
#include "PublishResult.h"
#include "TranslationLosses.h"

class LeftOut {
 public:
  // Shows the warning `key` with `what` (on standard error too when no user watches).
  void add(const char* key, const ProEString& what) {
    showWarning(key, what);
    ++count_;
  }
  // Names each element the translation of `configuration` left out (TranslationLosses.h).
  void addTranslationLosses(const ProEString& configuration) {
    for (const ProEString& what : takeTranslationLosses())
      add("IDS_PM_CONTENT_LEFT_OUT", what + " (" + configuration + ")");
  }
  bool any() const { return count_ > 0; }
  // A road's result once its file is written: the losses of the file's own records (view,
  // background) named under `configuration`, then whole, or incomplete and said so.
  PublishResult writtenResult(const ProEString& configuration) {
    addTranslationLosses(configuration);
    if (!any()) return PublishResult::kWritten;
    showWarning("IDS_PM_FILE_EXPORT_INCOMPLETE", "");
    return PublishResult::kIncomplete;
  }

 private:
  int count_ = 0;
};
