// Representations of a configuration's model: activating the master, retrieving a part in a
// representation by its full path name, and dropping the wrappers of the last state.
#include "RepresentationPaths.h"

#include <ProAssembly.h>
#include <ProSimprep.h>
#include <ProSolidDisplay.h>

#include "ConfigurationSources.h"
#include "HostRestorer.h"
#include "ProEDocument.h"
#include "ProEObjectRegistry.h"

namespace {

// Retrieves part `model` again under its full path name in a representation (named unless it
// is the master); `model` becomes the retrieved part. False when the host could not.
bool retrievePartIn(ProMdl& model, ProSimprepType type, const ProEString& name) {
  ProEDocument* document = documentOf(model);
  ProEString path = document ? document->getFullPathName(true, true) : ProEString();
  ProPart part = nullptr;
  if (path.IsEmpty() ||
      ProPartSimprepRetrieve(path.getWideString(), type,
                             type == PRO_SIMPREP_MASTER_REP ? nullptr : name.getWideString(),
                             &part) != PRO_TK_NO_ERROR ||
      !part)
    return false;
  model = reinterpret_cast<ProMdl>(part);
  return true;
}

// Retrieves assembly `model` in representation `r`, its record and name taken as one pair, and
// activates it; `model` becomes the retrieved assembly. False when the host could not.
bool retrieveAssemblyIn(ProMdl& model, const Rep& r) {
  ProEDocument* document = documentOf(model);
  ProEString path = document ? document->getFullPathName(true, true) : ProEString();
  if (path.IsEmpty()) return false;
  ProSimprep rep = r.rep;
  ProSimprepdata* data = nullptr;
  if (ProSimprepdataGet(&rep, &data) != PRO_TK_NO_ERROR) return false;
  ProAssembly assembly = nullptr;
  bool retrieved = ProAssemblySimprepRetrieve(path.getWideString(), r.name.getWideString(), data,
                                              &assembly) == PRO_TK_NO_ERROR &&
                   assembly;
  if (retrieved) {
    model = reinterpret_cast<ProMdl>(assembly);
    rep.owner = assembly;
    retrieved = ProSimprepActivate(assembly, &rep) == PRO_TK_NO_ERROR;
    ProSolidDisplay(assembly);
  }
  ProSimprepdataFree(&data);
  return retrieved;
}

}  // namespace

ProEDocument* documentOf(ProMdl model) {
  return ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
}

bool activateMaster(ProMdl model) {
  ProSimprep master{};
  if (ProSimprepInit(nullptr, -1, static_cast<ProSolid>(model), &master) != PRO_TK_NO_ERROR ||
      ProSimprepActivate(static_cast<ProSolid>(model), &master) != PRO_TK_NO_ERROR)
    return false;
  ProSolidDisplay(static_cast<ProSolid>(model));
  return true;
}

bool useMasterPart(HostRestorer& host, ProMdl& model) {
  if (readActiveRep(model).type == PRO_SIMPREP_MASTER_REP) return true;
  host.keepRepresentation(model);
  return retrievePartIn(model, PRO_SIMPREP_MASTER_REP, ProEString());
}

bool selectRepresentation(const ConfigurationSources& sources, HostRestorer& host, ProMdl& model,
                          int repIndex, bool assemblySteps) {
  const ProEString& name = sources.repNames[repIndex];
  if (sources.type == PRO_MDL_ASSEMBLY && assemblySteps && repIndex == 0) {
    if (readActiveRep(model).name.CompareNoCase(name.GetString()) != 0) {
      host.keepRepresentation(model);
      if (!activateMaster(model)) return false;
    }
  }
  if (sources.type == PRO_MDL_ASSEMBLY && assemblySteps && repIndex > 0) {
    if (repIndex > static_cast<int>(sources.reps.size())) return false;
    host.keepRepresentation(model);
    return retrieveAssemblyIn(model, sources.reps[repIndex - 1]);
  }
  if (sources.type != PRO_MDL_PART) return true;
  if (repIndex == 0) return useMasterPart(host, model);
  host.keepRepresentation(model);
  return retrievePartIn(model, PRO_SIMPREP_USER_DEFINED, name);
}

void dropWrappers() {
  // The static values (body numbers) go on counting, so bodies of different configurations of
  // one scene never share a number.
  ProEObjectRegistry::getInstance().deleteObjects();
}
