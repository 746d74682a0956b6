// LeftOut: what a configuration road knowingly leaves out of the file, configurations and the
// elements their translations lost alike. Each is named to the user as it goes; once the file is
// written the user is told that it is not whole, and the file counts as published.
#pragma once

#include "HostMessages.h"
#include "ProEString.h"
#include "PublishResult.h"
#include "TextureImages.h"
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
  // background) named under `configuration`, then, when anything was left out (a texture of
  // `scene` too, named when it was taken), the user told that the file is not whole.
  PublishResult writtenResult(const ProEString& configuration, const VXScene* scene) {
    addTranslationLosses(configuration);
    if (any() || texturesLeftOut(scene) > 0) showWarning("IDS_PM_FILE_EXPORT_INCOMPLETE", "");
    return PublishResult::kWritten;
  }

 private:
  int count_ = 0;
};
