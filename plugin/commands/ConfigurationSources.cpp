// Collecting the sources of configurations: host arrays filled by visits of the model's
// representations and of its family table's instances, and the names made of them.
#include "ConfigurationSources.h"

#include <ProArray.h>
#include <ProFamtable.h>
#include <ProModelitem.h>

#include "EntryLog.h"
#include "HostRestorer.h"
#include "LeftOut.h"
#include "ProEApp.h"
#include "ProEDocument.h"

namespace {

// Visit action: appends the visited item to the host array `data` points to.
template <class T>
ProError appendAction(T* item, ProError, ProAppData data) {
  return ProArrayObjectAdd(static_cast<ProArray*>(data), -1, 1, item);
}

// A new host array of T filled by `visit` (given the array's address as its visit data). When
// the allocation or the visit fails, its status is returned and nothing is handed out.
template <class T, class Visit>
ProError collectArray(T** out, Visit visit) {
  *out = nullptr;
  ProArray array = nullptr;
  ProError status = ProArrayAlloc(0, sizeof(T), 1, &array);
  if (status != PRO_TK_NO_ERROR) return status;
  status = visit(&array);
  if (status != PRO_TK_NO_ERROR) {
    ProArrayFree(&array);
    return status;
  }
  *out = static_cast<T*>(array);
  return status;
}

ProError acceptAllFilter(ProFaminstance*, ProAppData) {
  return PRO_TK_NO_ERROR;
}

ProEString repName(ProMdl owner, int id, bool* read) {
  ProModelitem item{PRO_SIMP_REP, id, owner};
  ProName name = {};
  *read = ProModelitemNameGet(&item, name) == PRO_TK_NO_ERROR;
  return ProEString(name);
}

}  // namespace

bool visitFailed(ProError status) {
  return status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND;
}

ProError collectSimpreps(ProEDocument* document, ProSimprep** reps) {
  logEntry("collectSimpreps");
  return collectArray(reps, [&](ProArray* array) {
    return ProSolidSimprepVisit(static_cast<ProSolid>(document->getModel()), nullptr,
                                appendAction<ProSimprep>, array);
  });
}

ProError collectFamInstances(ProFamtable* table, ProFaminstance** instances) {
  logEntry("collectFamInstances");
  return collectArray(instances, [&](ProArray* array) {
    return ProFamtableInstanceVisit(table, appendAction<ProFaminstance>, acceptAllFilter, array);
  });
}

int arraySize(void* array) {
  int count = 0;
  if (array && ProArraySizeGet(array, &count) != PRO_TK_NO_ERROR) return -1;
  return count;
}

ActiveRep readActiveRep(ProMdl model) {
  ActiveRep active;
  active.rep = ProSimprep{static_cast<ProSolid>(model), -1};
  if (ProSimprepActiveGet(static_cast<ProSolid>(model), &active.rep) == PRO_TK_NO_ERROR)
    ProSimprepTypeGet(&active.rep, &active.type);
  bool read = false;
  active.name = repName(model, active.rep.id, &read);
  if (!read) active.name = active.rep.id == -1 ? "Master Rep" : "";
  return active;
}

bool readCurrentModel(ConfigurationSources& sources) {
  ProEApp& app = ProEApp::getInstance();
  sources.document = app.getCurrent();
  if (!sources.document) return false;
  app.getCurrent(sources.model);
  ProMdlTypeGet(sources.model, &sources.type);
  sources.active = readActiveRep(sources.model);
  return true;
}

void collectSources(ConfigurationSources& sources, HostRestorer& host, LeftOut& leftOut) {
  int repCount = 0;
  if (visitFailed(collectSimpreps(sources.document, &host.reps)) ||
      (repCount = arraySize(host.reps)) < 0) {
    leftOut.add("IDS_PM_REPRESENTATIONS_NOT_LISTED", sources.document->getName());
    repCount = 0;
  }
  sources.repNames = {"Master Rep"};
  // An assembly's one representation is the master itself.
  if ((sources.type == PRO_MDL_PART && repCount > 0) ||
      (sources.type == PRO_MDL_ASSEMBLY && repCount > 1)) {
    for (int k = 0; k < repCount; ++k) {
      bool read = false;
      ProEString name = repName(sources.model, host.reps[k].id, &read);
      if (!read) {
        leftOut.add("IDS_PM_REPRESENTATION_LEFT_OUT", ProEString("%d", host.reps[k].id));
        continue;
      }
      sources.reps.push_back({host.reps[k], name});
      sources.repNames.push_back(name);
    }
  }
  ProFamtable table{};
  ProError status = ProFamtableInit(sources.model, &table);
  if (status == PRO_TK_NO_ERROR) status = ProFamtableCheck(&table);
  // The table is asked for once: asked again, a refusal would rename the first configuration.
  bool tabled = status == PRO_TK_NO_ERROR;
  if (tabled) status = collectFamInstances(&table, &host.instances);
  sources.instanceCount = arraySize(host.instances);
  if (visitFailed(status) || sources.instanceCount < 0) {
    leftOut.add("IDS_PM_INSTANCES_NOT_LISTED", sources.document->getName());
    sources.instanceCount = 0;
  }
  sources.familyNames = {tabled ? ProEString("Default") : sources.document->getName()};
  for (int k = 0; k < sources.instanceCount; ++k)
    sources.familyNames.push_back(ProEString(host.instances[k].name));
}
