// Bringing the model of a configuration into its representation: the master activated, or a
// part retrieved again under its full path name in the representation asked for. The host
// restorer keeps what is changed, to put it back.
#pragma once

#include <ProMdl.h>

class HostRestorer;
class ProEDocument;
struct ConfigurationSources;

// The document wrapper of a model (found or made).
ProEDocument* documentOf(ProMdl model);
// True when the master representation is active on the model now.
bool activateMaster(ProMdl model);
// Brings part `model` into its master representation, unless it is in it already. An instance
// the user has open may be in another one, which would publish its geometry under the master's
// name. False when the host could not.
bool useMasterPart(HostRestorer& host, ProMdl& model);
// Brings `model` (the generic or a retrieved instance) into representation `repIndex` of the
// sources, the master for 0; `assemblySteps` asks for an assembly's master to be activated when
// another one is active. Assembly representations other than the master come with assemblies.
// False when the host could not: the model would be published under the representation's name
// in another one.
bool selectRepresentation(const ConfigurationSources& sources, HostRestorer& host, ProMdl& model,
                          int repIndex, bool assemblySteps);
// One configuration's state of the host is another state of the same host items: wrappers of
// the last one must not be reused.
void dropWrappers();
