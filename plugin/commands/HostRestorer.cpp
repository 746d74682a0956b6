// Putting the host back after a configuration road: representations, instances, previews.
#include "HostRestorer.h"

#include <ProArray.h>
#include <ProFaminstance.h>
#include <ProSolidDisplay.h>
#include <vexcore/Logger.h>

#include <algorithm>

#include "PreviewImages.h"

namespace {

bool sameInstance(const ProFaminstance& a, const ProFaminstance& b) {
  return a.parent == b.parent && ProEString(a.name).Compare(ProEString(b.name).GetString()) == 0;
}

}  // namespace

HostRestorer::~HostRestorer() {
  try {
    restore();
  } catch (...) {
    Logger::getLogger(nullptr)->info("configurations: the host could not be put back");
  }
}

void HostRestorer::restore() {
  deletePreviewBitmaps(previews);
  previews.clear();
  restoreRepresentation();
  for (ProFaminstance& instance : loadedInstances_) ProFaminstanceErase(&instance);
  loadedInstances_.clear();
  ProArrayFree(reinterpret_cast<ProArray*>(&reps));
  ProArrayFree(reinterpret_cast<ProArray*>(&instances));
}

void HostRestorer::restoreRepresentation() {
  while (!kept_.empty()) {
    Kept kept = kept_.back();
    kept_.pop_back();
    restoreOne(kept);
  }
}

void HostRestorer::representationChanged(ProMdl model, bool isPart, const ProEString& fullPath,
                                         const ActiveRep& active) {
  if (isKept(model)) return;
  kept_.insert(kept_.begin(), Kept{model, isPart, true, fullPath, active});
}

void HostRestorer::keepRepresentation(ProMdl model) {
  if (isKept(model) ||
      std::find(loadedModels_.begin(), loadedModels_.end(), model) != loadedModels_.end())
    return;
  kept_.push_back(Kept{model, false, false, ProEString(), readActiveRep(model)});
}

ProError HostRestorer::retrieveInstance(int index, ProMdl* model) {
  ProFaminstance& instance = instances[index];
  ProMdl already = nullptr;
  bool inSession = ProFaminstanceMdlGet(&instance, &already) == PRO_TK_NO_ERROR && already;
  ProError status = ProFaminstanceRetrieve(&instance, model);
  if (status == PRO_TK_NO_ERROR && !inSession && !isLoaded(instance)) {
    loadedInstances_.push_back(instance);
    loadedModels_.push_back(*model);
  }
  return status;
}

void HostRestorer::eraseNow(ProFaminstance& instance) {
  auto it = std::find_if(loadedInstances_.begin(), loadedInstances_.end(),
                         [&](const ProFaminstance& i) { return sameInstance(i, instance); });
  if (it == loadedInstances_.end()) return;
  ProFaminstanceErase(&*it);
  loadedInstances_.erase(it);
}

bool HostRestorer::isKept(ProMdl model) const {
  return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.model == model; });
}

bool HostRestorer::isLoaded(const ProFaminstance& instance) const {
  return std::any_of(loadedInstances_.begin(), loadedInstances_.end(),
                     [&](const ProFaminstance& i) { return sameInstance(i, instance); });
}

void HostRestorer::restoreOne(const Kept& kept) {
  ProSolid solid = static_cast<ProSolid>(kept.model);
  if (!kept.published) {
    ActiveRep now = readActiveRep(kept.model);
    ProSimprep back = kept.active.rep;
    if (now.rep.id != back.id) ProSimprepActivate(solid, &back);
  } else if (kept.isPart) {
    ProPart part = nullptr;
    bool master = kept.active.type == PRO_SIMPREP_MASTER_REP;
    ProPartSimprepRetrieve(kept.fullPath.getWideString(),
                           master ? PRO_SIMPREP_MASTER_REP : PRO_SIMPREP_USER_DEFINED,
                           master ? nullptr : kept.active.name.getWideString(), &part);
    if (part) ProMdlDisplay(reinterpret_cast<ProMdl>(part));
  } else {
    ProSimprep back = kept.active.rep;
    ProSimprepActivate(solid, &back);
    ProSolidDisplay(solid);
  }
}
