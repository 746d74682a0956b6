// HostRestorer: what a configuration road changes in the host, put back when the road ends,
// however it ends: preview files, instances it retrieved, representations, the host arrays.
#pragma once

#include <ProFamtable.h>
#include <ProMdl.h>
#include <ProSimprep.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ConfigurationSources.h"
#include "ProEString.h"

class HostRestorer {
 public:
  HostRestorer() = default;
  HostRestorer(const HostRestorer&) = delete;
  HostRestorer& operator=(const HostRestorer&) = delete;
  // restore(); a host that cannot be put back is logged.
  ~HostRestorer();

  // Deletes the preview files, puts the representations back, erases the instances retrieved
  // here and frees the host arrays.
  void restore();
  // Puts every representation the road changed back now (also for the roads that publish
  // "Default" after it), the published model's last.
  void restoreRepresentation();

  // The published model's representation is about to change; `active` is the one it had. A
  // part is put back by retrieving it again under its full path name and showing it.
  void representationChanged(ProMdl model, bool isPart, const ProEString& fullPath,
                             const ActiveRep& active);
  // Another model (an instance the user has in session) is about to get another
  // representation; it gets its own back at the end. Instances retrieved here are erased
  // instead.
  void keepRepresentation(ProMdl model);

  // Retrieves instance `index` of `instances`; only an instance that was not in session before
  // is erased at the end, so models the user had open stay.
  ProError retrieveInstance(int index, ProMdl* model);
  // Erases an instance retrieved here at once, unless a window still shows it; others stay.
  void eraseNow(ProFaminstance& instance);

  ProSimprep* reps = nullptr;
  ProFaminstance* instances = nullptr;
  std::vector<ProEString> previews;

 private:
  // A model whose representation a road changes, with the one to put back. The published
  // model is put back as the user sees it (retrieved and shown); another model is only
  // activated, since showing it would take over the user's window.
  struct Kept {
    ProMdl model;
    bool isPart;
    bool published;
    ProEString fullPath;
    ActiveRep active;
  };

  // An instance retrieved here, in retrieval order; erased ones stay as gaps.
  struct Loaded {
    ProFaminstance instance;
    ProMdl model;
    bool erased;
  };
  // An instance by its generic and its name as text.
  using InstanceKey = std::pair<ProMdl, std::string>;
  static InstanceKey keyOf(const ProFaminstance& instance);

  bool isKept(ProMdl model) const { return keptModels_.count(model) > 0; }
  static void restoreOne(const Kept& kept);

  // Looked up once per configuration: kept in sets so that a table of many instances costs
  // linear time.
  std::vector<Kept> kept_;
  std::set<ProMdl> keptModels_;
  std::vector<Loaded> loaded_;
  std::map<InstanceKey, std::size_t> loadedAt_;  // not erased: position in loaded_
  std::set<ProMdl> loadedModels_;
};
