// The envelope of a publish run: crash list, numeric locale, registries, scene and clean-up.
#include "PublishEnvelope.h"

#include <vexcore/SceneParam.h>
#include <vexcore/VXScene.h>

#include "CleanupStep.h"
#include "ProEApp.h"
#include "ProEBodyHolder.h"
#include "ProEObjectRegistry.h"
#include "ProductVersion.h"
#include "RunTemporaries.h"

PublishEnvelope::~PublishEnvelope() {
  discard();
  // What the run made in the temporary folder and did not remove itself goes now.
  removeRunTemporaries();
}

void PublishEnvelope::enterCrashList() {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  crashGuard_.emplace(*settings, settings->getCurrentModelName());
}

void PublishEnvelope::begin() {
  begun_ = true;
  locale_.emplace();
  ProEObjectRegistry::getInstance().clear();
  ProEBodyHolder::getInstance().clear();
}

bool PublishEnvelope::createScene(const char* versionText) {
  ProEApp& app = ProEApp::getInstance();
  ProEString title("ProEngineer - %s - %s", app.getVersion(), app.getBuild());
  ProEString buildText("BuildCode: %s", kBuildCode);
  SceneParam header(title.GetString(), versionText, buildText.GetString());
  if (VXScene::createScene(header, &scene_) == VX_SUCCESS && scene_) return true;
  scene_ = nullptr;
  return false;
}

void PublishEnvelope::release() {
  ProEObjectRegistry::getInstance().deleteAll();
  destroyScene();
  locale_.reset();
  begun_ = false;
}

void PublishEnvelope::discard() noexcept {
  if (!begun_) return;  // released already, or never begun
  // What the host or the library cannot give back now goes with the next run's clean start.
  runCleanupStep("ProEObjectRegistry::deleteAll",
                 [] { ProEObjectRegistry::getInstance().deleteAll(); });
  runCleanupStep("destroying the scene", [this] { destroyScene(); });
  locale_.reset();
  begun_ = false;
}

void PublishEnvelope::endNormally(bool succeeded) {
  if (crashGuard_) crashGuard_->endNormally(succeeded);
}

void PublishEnvelope::destroyScene() {
  VXScene* scene = scene_;
  scene_ = nullptr;
  if (scene) VXScene::destroyScene(scene);
}
