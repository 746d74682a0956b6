// Putting the host back after a configuration road: representations, instances, previews.
#include "HostRestorer.h"

#include <ProArray.h>
#include <ProFaminstance.h>
#include <ProMdl.h>
#include <ProSolidDisplay.h>
#include <vexcore/Logger.h>

#include "PreviewImages.h"

HostRestorer::~HostRestorer() {
  try {
    // An exception must not leave a destructor, which may run while another exception unwinds; it
    // is logged instead.
    restore();
  } catch (...) {
    Logger::getLogger(nullptr)->info("configurations: the host could not be put back");
  }
}

void HostRestorer::restore() {
  deletePreviewBitmaps(previews);
  // Each list is emptied once it has been handled, so a second restore (an explicit one, then the
  // destructor's) does not handle the same entries again.
  previews.clear();
  restoreRepresentation();
  for (Loaded& loaded : loaded_)
    if (!loaded.erased) ProFaminstanceErase(&loaded.instance);
  loaded_.clear();
  loadedAt_.clear();
  loadedModels_.clear();
  ProArrayFree(reinterpret_cast<ProArray*>(&reps));
  ProArrayFree(reinterpret_cast<ProArray*>(&instances));
}

void HostRestorer::restoreRepresentation() {
  while (!kept_.empty()) {
    // Entries are taken from the back, and representationChanged puts the published model at the
    // front, so it is put back last.
    Kept kept = kept_.back();
    kept_.pop_back();
    keptModels_.erase(kept.model);
    restoreOne(kept);
  }
}

void HostRestorer::representationChanged(ProMdl model, bool isPart, const ProEString& fullPath,
                                         const ActiveRep& active) {
  // Only the first change of a model is kept, so the representation put back is the one it had
  // before the road began.
  if (isKept(model)) return;
  kept_.insert(kept_.begin(), Kept{model, isPart, true, fullPath, active});
  keptModels_.insert(model);
}

void HostRestorer::keepRepresentation(ProMdl model) {
  // A model retrieved here is erased at the end, so its representation is not kept.
  if (isKept(model) || loadedModels_.count(model) > 0) return;
  kept_.push_back(Kept{model, false, false, ProEString(), readActiveRep(model)});
  keptModels_.insert(model);
}

ProError HostRestorer::retrieveInstance(int index, ProMdl* model) {
  ProFaminstance& instance = instances[index];
  ProMdl already = nullptr;
  // This is read before the retrieve, which would otherwise put the instance in session.
  bool inSession = ProFaminstanceMdlGet(&instance, &already) == PRO_TK_NO_ERROR && already;
  ProError status = ProFaminstanceRetrieve(&instance, model);
  if (status == PRO_TK_NO_ERROR && !inSession &&
      loadedAt_.emplace(keyOf(instance), loaded_.size()).second) {
    loaded_.push_back(Loaded{instance, *model, false});
    loadedModels_.insert(*model);
  }
  return status;
}

void HostRestorer::eraseNow(ProFaminstance& instance) {
  auto at = loadedAt_.find(keyOf(instance));
  if (at == loadedAt_.end()) return;
  Loaded& loaded = loaded_[at->second];
  // A window step that failed may have left the instance on screen (even current): it then goes
  // with the others at the end, when the host's windows are put back.
  int window = 0;
  // Any answer other than "not found", an error included, leaves the instance to restore.
  if (ProMdlWindowGet(loaded.model, &window) != PRO_TK_E_NOT_FOUND) return;
  ProFaminstanceErase(&loaded.instance);
  loadedAt_.erase(at);
  // The handle may be handed out again for another model once this one is gone.
  loadedModels_.erase(loaded.model);
  loaded.erased = true;
}

HostRestorer::InstanceKey HostRestorer::keyOf(const ProFaminstance& instance) {
  // The name is kept as narrow text, so keys compare by their characters.
  return {instance.parent, ProEString(instance.name).GetString()};
}

void HostRestorer::restoreOne(const Kept& kept) {
  ProSolid solid = static_cast<ProSolid>(kept.model);
  if (!kept.published) {
    ActiveRep now = readActiveRep(kept.model);
    ProSimprep back = kept.active.rep;
    // The ids are compared, and the representation is activated only when it differs.
    if (now.rep.id != back.id) ProSimprepActivate(solid, &back);
  } else if (kept.isPart) {
    ProPart part = nullptr;
    // The master representation is retrieved without a name; a user-defined one is retrieved by
    // its kept name.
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
