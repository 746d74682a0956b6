// The sources of a part's or assembly's configurations: its simplified representations and
// family-table instances as the host lists them, the representation it is in now, and the lists
// of names the configurations are made of.
#pragma once

#include <ProFamtable.h>
#include <ProMdl.h>
#include <ProSimprep.h>

#include <vector>

#include "ProEString.h"

class HostRestorer;
class LeftOut;
class ProEDocument;

// Host arrays of the model's representations / the table's instances (null after a failed
// visit); the caller frees them with ProArrayFree.
ProError collectSimpreps(ProEDocument* document, ProSimprep** reps);
ProError collectFamInstances(ProFamtable* table, ProFaminstance** instances);

// A visit that found nothing is no failure.
bool visitFailed(ProError status);
// The count of a host array (0 without one); -1 when the host could not tell it.
int arraySize(void* array);

// The representation a model is in: the host's record, its type code and its name ("Master
// Rep" for the master when the host gives no name).
struct ActiveRep {
  ProSimprep rep{};
  int type = -1;
  ProEString name;
};
ActiveRep readActiveRep(ProMdl model);

// A simplified representation and its name, kept together so a name that cannot be read drops
// both.
struct Rep {
  ProSimprep rep;
  ProEString name;
};

// The sources of one road: the current model, its active representation, and the names of
// its representations ("Master Rep" first) and of its family entries ("Default", or the
// document's name without a family table, first). Configuration i is family entry
// i / repNames.size() in representation i % repNames.size().
struct ConfigurationSources {
  ProEDocument* document = nullptr;
  ProMdl model = nullptr;
  int type = -1;
  ActiveRep active;
  std::vector<Rep> reps;  // representation k > 0 is reps[k - 1]
  std::vector<ProEString> repNames;
  std::vector<ProEString> familyNames;
  int instanceCount = 0;
};

// The current model, its type and its active representation; false when no model is current.
bool readCurrentModel(ConfigurationSources& sources);
// The representation and family lists; the host arrays go to `host`, which frees them.
// Representations and instances the host could not list are named to the user.
void collectSources(ConfigurationSources& sources, HostRestorer& host, LeftOut& leftOut);
