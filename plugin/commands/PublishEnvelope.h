// PublishEnvelope: what every publish run does around its road, whichever command started it:
// the model's line in the crash list, the numeric locale "C", emptied registries, the scene with
// its header texts, the handlers of an exception, and on the way out the wrappers, the scene,
// the locale and the file password gone.
#pragma once

#include <optional>

#include "CrashGuard.h"
#include "EntryGuard.h"
#include "ProEExportSettings.h"
#include "ProELocaleGuard.h"
#include "PublishResult.h"

class VXScene;

class PublishEnvelope {
 public:
  PublishEnvelope() = default;
  // Whatever the run left goes. A run that did not end normally keeps its crash-list line, so
  // the model's next export is flagged.
  ~PublishEnvelope();
  PublishEnvelope(const PublishEnvelope&) = delete;
  PublishEnvelope& operator=(const PublishEnvelope&) = delete;

  // Appends the current model to the crash list; the settings are flagged while the run lasts
  // when an earlier run of the model died. Asks the host for the model's name, so it may throw.
  void enterCrashList();
  // Numeric locale "C"; the object registry and the body holder emptied.
  void begin();
  // The run's scene, headed by the host's version and build, `versionText` and the build code.
  // False, and no scene, when the scene library refuses.
  bool createScene(const char* versionText);
  VXScene* scene() const { return scene_; }
  // The run's wrappers deleted, its scene destroyed, the numeric locale back.
  void release();
  // The same after a failure, when the run began and was not released: never throws.
  void discard() noexcept;
  // The run came back: its crash-list line goes, and with `succeeded` the lines that earlier
  // runs of the model left.
  void endNormally(bool succeeded);

  // Runs `steps` (returning a PublishResult) under the handlers of an exception: the failure is
  // shown and the result is PublishResult::kThrewText or kThrewOther.
  template <class Steps>
  PublishResult run(Steps steps) {
    PublishResult result =
        runGuarded(steps, PublishResult::kThrewText, PublishResult::kThrewOther, &threw_);
    if (threw_) locale_.reset();
    return result;
  }
  // The last run ended in an exception.
  bool threw() const { return threw_; }

 private:
  void destroyScene();

  ProEExportSettings::PasswordWipe passwordWipe_;
  std::optional<CrashGuard> crashGuard_;
  std::optional<ProELocaleGuard> locale_;
  VXScene* scene_ = nullptr;
  bool begun_ = false;  // begin() was called and nothing released since
  bool threw_ = false;
};
