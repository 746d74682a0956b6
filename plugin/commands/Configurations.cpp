// Configurations: which family-table instances and simplified representations a publish makes
// into scene configurations, each translated in its own state of the host, and the file written
// of them; on the interactive roads the user may choose in a dialog.
#include "Configurations.h"

#include <ProFaminstance.h>
#include <ProView.h>
#include <ProWindows.h>
#include <vexcore/VXScene.h>

#include <optional>

#include "CleanupStep.h"
#include "ConfigurationDialog.h"
#include "ConfigurationSources.h"
#include "DialogOption.h"
#include "DocumentKind.h"
#include "EntryLog.h"
#include "FamilyTableOption.h"
#include "HostMessages.h"
#include "HostRestorer.h"
#include "LeftOut.h"
#include "PreviewImages.h"
#include "ProEApp.h"
#include "ProEDocument.h"
#include "ProEExportSettings.h"
#include "PublishOptions.h"
#include "PublishPipeline.h"
#include "RepresentationPaths.h"
#include "SaveFailure.h"
#include "WriteViewerFile.h"

namespace {

// Where the losses of the file's own records (view, background) are named.
constexpr char kWholeFile[] = "all configurations";

// A configuration whose translation failed fails the publish: nothing is written.
void failedConfiguration(const ProEString& name) {
  showWarning("IDS_PM_CONFIGURATION_FAILED", name);
  showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
}

// The file is written only when some configuration was filled: an empty file is no result.
bool nothingPopulated(int populated) {
  if (populated > 0) return false;
  showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
  return true;
}

// Translates `document` into the scene as the configuration `name` with its preview image;
// what the host could not give is named, and the configuration counted in `populated`. False
// when the translation failed (told to the user): nothing may be written then.
bool populateConfiguration(ProEDocument* document, VXScene* scene, const ProEString& name,
                           const ProEString& preview, LeftOut& leftOut, int& populated) {
  if (!document->populateScene(scene, name, preview)) {
    failedConfiguration(name);
    return false;
  }
  leftOut.addTranslationLosses(name);
  ++populated;
  return true;
}

// The name of a configuration: the family entry in the representation.
ProEString configurationName(const ProEString& family, const ProEString& rep) {
  return family + " [ " + rep + " ]";
}

// One configuration a road may make: its name, family entry (0 the model itself, i > 0 instance
// i - 1) and representation (0 the master, k > 0 reps[k - 1]). A preview-only entry gets its
// preview made and is not translated.
struct ConfigurationEntry {
  ProEString name;
  int familyIndex = 0;
  int repIndex = 0;
  bool previewOnly = false;
};

// The configurations of the family-table option, in the order of the file: the representations
// alone, the family entries alone in the master (`familiesAlone`), or every family entry in every
// representation.
std::vector<ConfigurationEntry> configurationEntries(const ConfigurationSources& sources,
                                                     int option, bool familiesAlone) {
  int familyCount = static_cast<int>(sources.familyNames.size());
  int repCount = static_cast<int>(sources.repNames.size());
  std::vector<ConfigurationEntry> entries;
  if (option == kSimplifiedReps) {
    for (int rep = 0; rep < repCount; ++rep) entries.push_back({sources.repNames[rep], 0, rep});
  } else if (option == kFamilyInstances && familiesAlone) {
    for (int family = 0; family < familyCount; ++family)
      entries.push_back({sources.familyNames[family], family, 0});
  } else {
    for (int family = 0; family < familyCount; ++family)
      for (int rep = 0; rep < repCount; ++rep)
        entries.push_back(
            {configurationName(sources.familyNames[family], sources.repNames[rep]), family, rep});
  }
  return entries;
}

// How a road translates its configurations.
struct ConfigurationRun {
  bool previews = true;  // each configuration gets a preview image
  bool master = true;    // family entries are put in the master representation
  bool assembly = false;
};

// Translates each entry into the scene in its own state of the host; what the host cannot give
// is left out and named. Counts the configurations filled in `populated`. False when a
// translation failed (told to the user, named in `failedName`): nothing may be written then.
bool translateConfigurations(const std::vector<ConfigurationEntry>& entries,
                             const ConfigurationRun& run, ConfigurationSources& sources,
                             HostRestorer& host, LeftOut& leftOut, VXScene* scene, int& populated,
                             ProEString& failedName) {
  int lastFamily = 0;
  for (const ConfigurationEntry& entry : entries) {
    // An instance whose configurations are all made goes from the host before the next is
    // retrieved, so that a table of many instances holds one at a time.
    if (entry.familyIndex != lastFamily && lastFamily > 0) {
      dropWrappers();
      host.eraseNow(host.instances[lastFamily - 1]);
    }
    lastFamily = entry.familyIndex;
    ProMdl model = sources.model;
    if (entry.familyIndex > 0 &&
        host.retrieveInstance(entry.familyIndex - 1, &model) != PRO_TK_NO_ERROR) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", entry.name);
      continue;
    }
    if (run.assembly || entry.familyIndex > 0 || entry.repIndex > 0) dropWrappers();
    ProEDocument* document = nullptr;
    if (!selectRepresentation(sources, host, model, entry.repIndex, run.master) || !model ||
        !(document = documentOf(model))) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", entry.name);
      continue;
    }
    ProEString preview;
    if (run.previews) {
      preview = createPreviewBitmap(model);
      host.previews.push_back(preview);
      if (entry.previewOnly) continue;
      if (preview.IsEmpty()) leftOut.add("IDS_PM_PREVIEW_LEFT_OUT", entry.name);
    }
    if (!populateConfiguration(document, scene, entry.name, preview, leftOut, populated)) {
      failedName = entry.name;
      return false;
    }
  }
  return true;
}

// The interactive roads' end: the file of `model` with what was populated, written through
// write_vmodel, which tells the user the outcome; the losses of the file's own records named
// after it.
PublishResult writeConfigurations(ProMdl model, VXScene* scene, int populated, LeftOut& leftOut) {
  if (nothingPopulated(populated)) return PublishResult::kNotWritten;
  // The wrappers of the configurations may be gone, and the host's current model may be an
  // instance a failed window step left current: the published model's document is fetched again.
  if (!write_vmodel(documentOf(model), scene)) return PublishResult::kNotWritten;
  return leftOut.writtenResult(kWholeFile, scene);
}

// What the user chose in the configuration dialog, or the stored choice when it is not shown.
struct ConfigurationChoice {
  bool cancelled = false;
  bool useCurrentOnly = false;
  bool useSelectedOnly = false;
  bool previews = true;
};

// Shows the configuration dialog over the family entries (with the family-table option of
// instances) or the configurations, remembers a choice the user asks to keep, and marks in
// `chosen` which of `entries` go into the file.
ConfigurationChoice chooseConfigurations(const ConfigurationSources& sources, int option,
                                         const std::vector<ConfigurationEntry>& entries,
                                         std::vector<bool>& chosen) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  std::vector<ItemData> familyItems;
  std::vector<ItemData> configItems;
  for (const ProEString& family : sources.familyNames) familyItems.emplace_back(family.GetString());
  for (const ConfigurationEntry& entry : entries) configItems.emplace_back(entry.name.GetString());

  ConfigurationChoice choice;
  bool rememberChoice = false;
  if (settings->getConfigDialogOption(kStoredKind) == kShowDialog &&
      showConfigurationDlg(choice.useCurrentOnly, choice.useSelectedOnly, rememberChoice,
                           option == kFamilyInstances ? familyItems : configItems) != 0) {
    choice.cancelled = true;
    return choice;
  }
  if (choice.useCurrentOnly) {
    if (rememberChoice) settings->setConfigDialogOption(kCurrentOnly, kStoredKind);
    return choice;
  }
  if (rememberChoice && !choice.useSelectedOnly)
    settings->setConfigDialogOption(kAllWithoutDialog, kStoredKind);

  // With the family-table option of instances the user ticks family entries: each stands for
  // its configuration in the active representation.
  std::vector<ProEString> chosenNames;
  int count = 0;
  if (choice.useSelectedOnly) {
    if (option == kFamilyInstances) {
      for (const ItemData& item : familyItems)
        if (item.getStatus()) {
          ++count;
          chosenNames.push_back(configurationName(item.getId(), sources.active.name));
        }
    } else {
      for (const ItemData& item : configItems) count += item.getStatus() ? 1 : 0;
    }
    choice.previews = count > 1;
  }
  chosen.clear();
  for (const ItemData& item : configItems) {
    bool ticked = item.getStatus();
    if (option == kFamilyInstances)
      for (const ProEString& name : chosenNames) ticked = ticked || name.Compare(item.getId()) == 0;
    chosen.push_back(ticked || !choice.useSelectedOnly);
  }
  return choice;
}

}  // namespace

PublishResult publishConfigurations(VXScene* scene) {
  logEntry("publishConfigurations");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  HostRestorer host;
  ConfigurationSources sources;
  if (!readCurrentModel(sources)) return PublishResult::kAbandoned;

  ProEString fullPath = sources.document->getFullPathName(true, true);
  bool isPart = sources.type == PRO_MDL_PART;
  if (isPart) {
    ProPart part = nullptr;
    ProPartSimprepRetrieve(fullPath.getWideString(), PRO_SIMPREP_MASTER_REP, nullptr, &part);
    if (part) ProMdlDisplay(reinterpret_cast<ProMdl>(part));
    host.representationChanged(sources.model, true, fullPath, sources.active);
  }

  int option = settings->getFamilyTableOption(kStoredKind);
  if (isPart && sources.active.type == PRO_SIMPREP_MASTER_REP && option == kFamilyInstances)
    return processFamilyTable(sources.model, scene);

  LeftOut leftOut;
  collectSources(sources, host, leftOut);
  bool oneFamily = sources.familyNames.size() == 1, oneRep = sources.repNames.size() == 1;
  if ((option == kFamilyInstances && oneFamily) || (option == kSimplifiedReps && oneRep) ||
      (option != kFamilyInstances && option != kSimplifiedReps && oneFamily && oneRep))
    return publishDefaultConfiguration(scene);

  std::vector<ConfigurationEntry> entries = configurationEntries(sources, option, false);
  std::vector<bool> chosen;
  ConfigurationChoice choice = chooseConfigurations(sources, option, entries, chosen);
  if (choice.cancelled) return PublishResult::kNotRun;  // the host is put back on the way out
  if (choice.useCurrentOnly) {
    host.restoreRepresentation();
    return publishDefaultConfiguration(scene);
  }
  std::vector<ConfigurationEntry> chosenEntries;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!chosen[i]) continue;
    chosenEntries.push_back(entries[i]);
    // This road translates each family entry in the active representation only.
    chosenEntries.back().previewOnly =
        option == kFamilyInstances &&
        sources.repNames[entries[i].repIndex].CompareNoCase(sources.active.name.GetString()) != 0;
  }

  ConfigurationRun run;
  run.previews = choice.previews;
  run.master = option != kFamilyInstances;
  run.assembly = sources.type == PRO_MDL_ASSEMBLY;
  if ((run.assembly && option != kFamilyInstances) ||
      (sources.active.type == PRO_SIMPREP_MASTER_REP && option == kFamilyInstances)) {
    activateMaster(sources.model);
    if (run.assembly) host.representationChanged(sources.model, false, fullPath, sources.active);
  }

  int populated = 0;
  ProEString failedName;
  if (!translateConfigurations(chosenEntries, run, sources, host, leftOut, scene, populated,
                               failedName))
    return PublishResult::kNotWritten;
  PublishResult result = writeConfigurations(sources.model, scene, populated, leftOut);
  if (run.previews && populated > 0) scene->releaseBMPHandle();
  return result;
}

PublishResult processFamilyTable(ProMdl model, VXScene* scene) {
  logEntry("processFamilyTable");
  ProFamtable table{};
  if (ProFamtableInit(model, &table) != PRO_TK_NO_ERROR) return PublishResult::kNotRun;
  if (ProFamtableCheck(&table) == PRO_TK_NO_ERROR &&
      ProEExportSettings::getInstance()->getConfigDialogOption(kStoredKind) != kCurrentOnly) {
    std::vector<ProEString> paths;
    PublishResult result = PublishResult::kNotWritten;
    try {
      result = publishFamilyTableInstances(&table, scene, paths);
    } catch (...) {
      deletePreviewBitmaps(paths);
      throw;
    }
    // The scene read the previews when it made their configurations: they go in any case.
    scene->releaseBMPHandle();
    deletePreviewBitmaps(paths);
    return result;
  }
  // Parts only reach this road, and a part is never exploded.
  return publishDefaultConfiguration(scene);
}

namespace {

// What the user chose in the family-table dialog, or everything when it is not shown.
struct InstanceChoice {
  std::optional<PublishResult> done;  // the road ended in the dialog (cancelled, or the default)
  bool publishDefault = true;         // the generic is a configuration
  bool previews = true;
  bool useSelectedOnly = false;
  std::vector<ItemData> chosen;
};

InstanceChoice chooseInstances(VXScene* scene, HostRestorer& host) {
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  InstanceChoice choice;
  if (settings->getConfigDialogOption(kStoredKind) != kShowDialog) return choice;
  if (settings->getFamilyTableOption(kStoredKind) == kSimplifiedReps) {
    choice.done = publishDefaultConfiguration(scene);
    return choice;
  }
  bool useCurrentOnly = false, rememberChoice = false;
  choice.chosen =
      showFamilyTableDlg(useCurrentOnly, choice.useSelectedOnly, host.instances, rememberChoice);
  if (choice.chosen.empty()) {
    choice.done = PublishResult::kNotRun;
    return choice;
  }
  if (useCurrentOnly) {
    if (rememberChoice) settings->setConfigDialogOption(kCurrentOnly, kStoredKind);
    choice.done = publishDefaultConfiguration(scene);
    return choice;
  }
  if (rememberChoice && !choice.useSelectedOnly)
    settings->setConfigDialogOption(kAllWithoutDialog, kStoredKind);
  if (choice.useSelectedOnly) choice.publishDefault = getItemStatus(choice.chosen, "Default");
  choice.previews = hasMultipleSelected(choice.chosen) || !choice.useSelectedOnly;
  return choice;
}

// The instance gets its own view back however its configuration ends.
class ViewBack {
 public:
  ViewBack(ProMdl model, ProMatrix shown) : model_(model) {
    ProViewMatrixGet(model_, nullptr, own_);
    ProViewMatrixSet(model_, nullptr, shown);
  }
  ViewBack(const ViewBack&) = delete;
  ViewBack& operator=(const ViewBack&) = delete;
  ~ViewBack() {
    runCleanupStep("ProViewMatrixSet", [this] { ProViewMatrixSet(model_, nullptr, own_); });
  }

 private:
  ProMdl model_;
  ProMatrix own_;
};

// How one instance of the family table ended.
enum class InstanceOutcome { kLeftOut, kTranslated, kFailed };

// One family-table instance as a configuration, in the master representation and seen as the
// generic is; without its preview it is left out (named). A failed translation is told.
InstanceOutcome translateInstance(HostRestorer& host, int index, const InstanceChoice& choice,
                                  ProMatrix generic, VXScene* scene, LeftOut& leftOut,
                                  int& populated, std::vector<ProEString>& previewPaths) {
  ProFaminstance& instance = host.instances[index];
  ProEString instanceName(instance.name);
  ProMdl model = nullptr;
  if (host.retrieveInstance(index, &model) != PRO_TK_NO_ERROR || !model) {
    leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", instanceName);
    return InstanceOutcome::kLeftOut;
  }
  int window = 0;
  bool ownWindow = ProMdlWindowGet(model, &window) != PRO_TK_E_NOT_FOUND;
  // The generic is published in its master representation on this road; so is each instance.
  ProEDocument* document = nullptr;
  if (!useMasterPart(host, model) || !(document = documentOf(model))) {
    leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", instanceName);
    return InstanceOutcome::kLeftOut;
  }
  bool translate = true;
  {
    ViewBack viewBack(model, generic);
    ProEString configName = document->getName();
    ProEString path;
    if (choice.previews) {
      path = createPreviewBitmap(model);
      // This road has no configuration without its preview.
      if (path.IsEmpty()) {
        leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", configName);
        translate = false;
      } else {
        previewPaths.push_back(path);
      }
    }
    if (translate && !populateConfiguration(document, scene, configName, path, leftOut, populated))
      return InstanceOutcome::kFailed;
  }
  if (!ownWindow) host.eraseNow(instance);
  return translate ? InstanceOutcome::kTranslated : InstanceOutcome::kLeftOut;
}

}  // namespace

PublishResult publishFamilyTableInstances(ProFamtable* table, VXScene* scene,
                                          std::vector<ProEString>& previewPaths) {
  logEntry("publishFamilyTableInstances");
  HostRestorer host;
  LeftOut leftOut;
  int instanceCount = 0;
  if (visitFailed(collectFamInstances(table, &host.instances)) ||
      (instanceCount = arraySize(host.instances)) < 0) {
    ProEDocument* current = ProEApp::getInstance().getCurrent();
    leftOut.add("IDS_PM_INSTANCES_NOT_LISTED", current ? current->getName() : ProEString());
    instanceCount = 0;
  }

  InstanceChoice choice = chooseInstances(scene, host);
  if (choice.done) return *choice.done;

  ProEDocument* document = ProEApp::getInstance().getCurrent();
  if (!document) return PublishResult::kAbandoned;
  const ProMdl genericModel = document->getModel();
  ProMatrix generic;
  document->getViewMatrix(generic);

  int populated = 0;
  if (choice.publishDefault) {
    ProEString path;
    if (choice.previews) {
      // The generic as the user's window shows it, without a refit.
      int window = -1;
      ProWindowCurrentGet(&window);
      path = writePreviewImage(window);
      if (path.IsEmpty())
        leftOut.add("IDS_PM_PREVIEW_LEFT_OUT", "Default");
      else
        previewPaths.push_back(path);
    }
    if (!populateConfiguration(document, scene, "Default", path, leftOut, populated))
      return PublishResult::kNotWritten;
  }

  // Without previews one configuration is made: the generic, or else the first instance.
  bool more = choice.previews || !choice.publishDefault;
  for (int i = 0; i < instanceCount && more; ++i) {
    if (choice.useSelectedOnly && !getItemStatus(choice.chosen, ProEString(host.instances[i].name)))
      continue;
    InstanceOutcome outcome =
        translateInstance(host, i, choice, generic, scene, leftOut, populated, previewPaths);
    if (outcome == InstanceOutcome::kFailed) return PublishResult::kNotWritten;
    if (outcome == InstanceOutcome::kTranslated && !choice.previews) more = false;
  }

  return writeConfigurations(genericModel, scene, populated, leftOut);
}

PublishResult batchPublishConfigurations(VXScene* scene, PublishOptions* options) {
  logEntry("batchPublishConfigurations");
  HostRestorer host;
  ConfigurationSources sources;
  if (!readCurrentModel(sources)) {
    reportSaveFailure(batchTargetOf(nullptr, *options), SaveFailure::kNoCurrentModel);
    return PublishResult::kNotWritten;
  }
  if (sources.active.name.CompareNoCase("Master Rep") != 0 &&
      sources.active.type != PRO_SIMPREP_MASTER_REP)
    return batchPublishDefaultConfiguration(scene, options);

  LeftOut leftOut;
  collectSources(sources, host, leftOut);
  if (sources.familyNames.size() == 1 && sources.repNames.size() == 1) {
    return batchPublishDefaultConfiguration(scene, options, &leftOut);
  }

  // With the family-table option of instances each family entry is published in the master
  // representation, so that its name and its model agree.
  int option = ProEExportSettings::getInstance()->getFamilyTableOption(kStoredKind);
  std::vector<ConfigurationEntry> entries = configurationEntries(sources, option, true);

  ProEString fullPath = sources.document->getFullPathName(true, true);
  ConfigurationRun run;
  run.assembly = sources.type == PRO_MDL_ASSEMBLY;
  host.representationChanged(sources.model, !run.assembly, fullPath, sources.active);
  if (run.assembly) activateMaster(sources.model);

  int populated = 0;
  ProEString failedName;
  if (!translateConfigurations(entries, run, sources, host, leftOut, scene, populated,
                               failedName)) {
    reportSaveFailure(batchTargetOf(documentOf(sources.model), *options),
                      SaveFailure::kConfigurationNotTranslated, failedName);
    return PublishResult::kNotWritten;
  }
  if (nothingPopulated(populated)) {
    reportSaveFailure(batchTargetOf(documentOf(sources.model), *options),
                      SaveFailure::kNoConfiguration);
    return PublishResult::kNotWritten;
  }
  // The host's current model may be an instance a failed window step left current.
  OUTCOME outcome = batch_write_vmodel(documentOf(sources.model), scene, options);
  scene->releaseBMPHandle();
  if (outcome != VX_SUCCESS) return PublishResult::kNotWritten;
  return leftOut.writtenResult(kWholeFile, scene);
}
