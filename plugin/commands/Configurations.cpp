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
#include "SaveVextra.h"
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

// The name of a configuration: the family entry in the representation.
ProEString configurationName(const ProEString& family, const ProEString& rep) {
  return family + " [ " + rep + " ]";
}

}  // namespace

int publishConfigurations(VXScene* scene) {
  logEntry("publishConfigurations");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  ProEApp& app = ProEApp::getInstance();
  HostRestorer host;
  ConfigurationSources sources;
  if (!readCurrentModel(sources)) return 1;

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
  int familyCount = static_cast<int>(sources.familyNames.size());
  int repCount = static_cast<int>(sources.repNames.size());
  std::vector<ItemData> familyItems;
  std::vector<ItemData> configItems;
  auto combinations = [&] {
    for (const ProEString& family : sources.familyNames)
      for (const ProEString& rep : sources.repNames)
        configItems.emplace_back(configurationName(family, rep).GetString());
  };
  if (option == kFamilyInstances) {
    if (familyCount == 1) return publishDefaultConfiguration(scene);
    for (const ProEString& family : sources.familyNames)
      familyItems.emplace_back(family.GetString());
    combinations();
  } else if (option == kSimplifiedReps) {
    if (repCount == 1) return publishDefaultConfiguration(scene);
    for (const ProEString& rep : sources.repNames) configItems.emplace_back(rep.GetString());
  } else {
    if (familyCount == 1 && repCount == 1) return publishDefaultConfiguration(scene);
    combinations();
  }

  bool useCurrentOnly = false, useSelectedOnly = false, rememberChoice = false;
  if (settings->getConfigDialogOption(kStoredKind) == kShowDialog) {
    int status = showConfigurationDlg(useCurrentOnly, useSelectedOnly, rememberChoice,
                                      option == kFamilyInstances ? familyItems : configItems);
    if (status != 0) return -1;  // the host is put back on the way out
  }
  if (useCurrentOnly) {
    if (rememberChoice) settings->setConfigDialogOption(kCurrentOnly, kStoredKind);
    host.restoreRepresentation();
    return publishDefaultConfiguration(scene);
  }
  if (rememberChoice && !useSelectedOnly)
    settings->setConfigDialogOption(kAllWithoutDialog, kStoredKind);

  bool previews = !useSelectedOnly;
  std::vector<ProEString> chosenNames;
  if (useSelectedOnly) {
    int count = 0;
    if (option == kFamilyInstances) {
      for (const ItemData& item : familyItems)
        if (item.getStatus()) {
          ++count;
          chosenNames.push_back(configurationName(item.getId(), sources.active.name));
        }
    } else {
      for (const ItemData& item : configItems) count += item.getStatus() ? 1 : 0;
    }
    previews = count > 1;
  }

  bool assembly = sources.type == PRO_MDL_ASSEMBLY;
  if ((assembly && option != kFamilyInstances) ||
      (sources.active.type == PRO_SIMPREP_MASTER_REP && option == kFamilyInstances)) {
    activateMaster(sources.model);
    if (assembly) host.representationChanged(sources.model, false, fullPath, sources.active);
  }

  int populated = 0;
  for (size_t i = 0; i < configItems.size(); ++i) {
    const ItemData& item = configItems[i];
    bool chosen = item.getStatus();
    if (option == kFamilyInstances)
      for (const ProEString& name : chosenNames) chosen = chosen || name.Compare(item.getId()) == 0;
    if (!chosen && useSelectedOnly) continue;
    int familyIndex = static_cast<int>(i) / repCount;
    int repIndex = static_cast<int>(i) % repCount;
    ProEString name(item.getId());
    ProMdl model = sources.model;
    if (familyIndex > 0 && host.retrieveInstance(familyIndex - 1, &model) != PRO_TK_NO_ERROR) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", name);
      continue;
    }
    if (assembly || familyIndex > 0 || repIndex > 0) dropWrappers();
    ProEDocument* document = nullptr;
    if (!selectRepresentation(sources, host, model, repIndex, option != kFamilyInstances) ||
        !model || !(document = documentOf(model))) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", name);
      continue;
    }
    ProEString preview;
    if (previews) {
      preview = createPreviewBitmap(model);
      host.previews.push_back(preview);
      if (option == kFamilyInstances &&
          sources.repNames[repIndex].CompareNoCase(sources.active.name.GetString()) != 0)
        continue;
      if (preview.IsEmpty()) leftOut.add("IDS_PM_PREVIEW_LEFT_OUT", name);
    }
    if (!document->populateScene(scene, name, preview)) {
      failedConfiguration(name);
      return 0;
    }
    leftOut.addTranslationLosses(name);
    ++populated;
  }

  if (nothingPopulated(populated)) return 0;
  // The wrappers of the configurations may be gone: the current document is fetched again.
  bool written = write_vmodel(app.getCurrent(), scene);
  if (written) leftOut.addTranslationLosses(kWholeFile);
  if (previews) scene->releaseBMPHandle();
  if (written && leftOut.any()) showWarning("IDS_PM_FILE_EXPORT_INCOMPLETE", "");
  return 0;
}

int processFamilyTable(ProMdl model, VXScene* scene) {
  logEntry("processFamilyTable");
  ProFamtable table{};
  if (ProFamtableInit(model, &table) != PRO_TK_NO_ERROR) return -1;
  if (ProFamtableCheck(&table) == PRO_TK_NO_ERROR &&
      ProEExportSettings::getInstance()->getConfigDialogOption(kStoredKind) != kCurrentOnly) {
    std::vector<ProEString> paths;
    int result = 0;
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

int publishFamilyTableInstances(ProFamtable* table, VXScene* scene,
                                std::vector<ProEString>& previewPaths) {
  logEntry("publishFamilyTableInstances");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  HostRestorer host;
  LeftOut leftOut;
  int instanceCount = 0;
  if (visitFailed(collectFamInstances(table, &host.instances)) ||
      (instanceCount = arraySize(host.instances)) < 0) {
    ProEDocument* current = ProEApp::getInstance().getCurrent();
    leftOut.add("IDS_PM_INSTANCES_NOT_LISTED", current ? current->getName() : ProEString());
    instanceCount = 0;
  }

  bool publishDefault = true, previews = true, more = true;
  bool useCurrentOnly = false, useSelectedOnly = false, rememberChoice = false;
  std::vector<ItemData> chosen;
  if (settings->getConfigDialogOption(kStoredKind) == kShowDialog) {
    if (settings->getFamilyTableOption(kStoredKind) == kSimplifiedReps)
      return publishDefaultConfiguration(scene);
    chosen = showFamilyTableDlg(useCurrentOnly, useSelectedOnly, host.instances, rememberChoice);
    if (chosen.empty()) return -1;
    if (useCurrentOnly) {
      if (rememberChoice) settings->setConfigDialogOption(kCurrentOnly, kStoredKind);
      return publishDefaultConfiguration(scene);
    }
    if (rememberChoice && !useSelectedOnly)
      settings->setConfigDialogOption(kAllWithoutDialog, kStoredKind);
    if (useSelectedOnly) publishDefault = getItemStatus(chosen, "Default");
    previews = hasMultipleSelected(chosen) || !useSelectedOnly;
  }

  ProEApp& app = ProEApp::getInstance();
  ProEDocument* document = app.getCurrent();
  if (!document) return 1;
  ProMatrix generic;
  document->getViewMatrix(generic);

  int populated = 0;
  if (publishDefault) {
    ProEString path;
    if (previews) {
      // The generic as the user's window shows it, without a refit.
      int window = -1;
      ProWindowCurrentGet(&window);
      path = writePreviewImage(window);
      if (path.IsEmpty())
        leftOut.add("IDS_PM_PREVIEW_LEFT_OUT", "Default");
      else
        previewPaths.push_back(path);
    } else {
      more = false;
    }
    if (!document->populateScene(scene, "Default", path)) {
      failedConfiguration("Default");
      return 0;
    }
    leftOut.addTranslationLosses("Default");
    ++populated;
  }

  for (int i = 0; i < instanceCount && more; ++i) {
    ProFaminstance& instance = host.instances[i];
    if (useSelectedOnly && !getItemStatus(chosen, ProEString(instance.name))) continue;
    ProEString instanceName(instance.name);
    ProMdl model = nullptr;
    if (host.retrieveInstance(i, &model) != PRO_TK_NO_ERROR || !model) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", instanceName);
      continue;
    }
    int window = 0;
    bool ownWindow = ProMdlWindowGet(model, &window) != PRO_TK_E_NOT_FOUND;
    // The generic is published in its master representation on this road; so is each instance.
    ProEDocument* instanceDocument = nullptr;
    if (!useMasterPart(host, model) || !(instanceDocument = documentOf(model))) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", instanceName);
      continue;
    }
    ProMatrix own;
    ProViewMatrixGet(model, nullptr, own);
    ProViewMatrixSet(model, nullptr, generic);
    // The instance gets its own view back however the configuration ends.
    struct ViewBack {
      ViewBack(ProMdl model, ProMatrix* matrix) : model(model), matrix(matrix) {}
      ViewBack(const ViewBack&) = delete;
      ~ViewBack() {
        runCleanupStep("ProViewMatrixSet", [this] { ProViewMatrixSet(model, nullptr, *matrix); });
      }
      ProMdl model;
      ProMatrix* matrix;
    };
    std::optional<ViewBack> viewBack;
    viewBack.emplace(model, &own);
    ProEString configName = instanceDocument->getName();
    ProEString path;
    bool translate = true;
    if (previews) {
      path = createPreviewBitmap(model);
      // This road has no configuration without its preview.
      if (path.IsEmpty()) {
        leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", configName);
        translate = false;
      } else {
        previewPaths.push_back(path);
      }
    } else {
      more = false;
    }
    if (translate && !instanceDocument->populateScene(scene, configName, path)) {
      failedConfiguration(configName);
      return 0;
    }
    if (translate) {
      leftOut.addTranslationLosses(configName);
      ++populated;
    }
    viewBack.reset();
    if (!ownWindow) host.eraseNow(instance);
  }

  if (nothingPopulated(populated)) return 0;
  bool written = write_vmodel(app.getCurrent(), scene);
  if (written) leftOut.addTranslationLosses(kWholeFile);
  if (written && leftOut.any()) showWarning("IDS_PM_FILE_EXPORT_INCOMPLETE", "");
  return 0;
}

int batchPublishConfigurations(VXScene* scene, PublishOptions* options) {
  logEntry("batchPublishConfigurations");
  ProEApp& app = ProEApp::getInstance();
  HostRestorer host;
  ConfigurationSources sources;
  if (!readCurrentModel(sources)) {
    reportSaveFailure(batchTargetOf(nullptr, *options), SaveFailure::kNoCurrentModel);
    return 1;
  }
  if (sources.active.name.CompareNoCase("Master Rep") != 0 &&
      sources.active.type != PRO_SIMPREP_MASTER_REP)
    return batchPublishDefaultConfiguration(scene, options);

  LeftOut leftOut;
  collectSources(sources, host, leftOut);
  int familyCount = static_cast<int>(sources.familyNames.size());
  int repCount = static_cast<int>(sources.repNames.size());
  if (familyCount == 1 && repCount == 1) {
    int result = batchPublishDefaultConfiguration(scene, options);
    return result == 0 && leftOut.any() ? kSaveIncomplete : result;
  }

  // With the family-table option of instances each family entry is published in the master
  // representation, so that its name and its model agree.
  struct Entry {
    ProEString name;
    int familyIndex;
    int repIndex;
  };
  std::vector<Entry> entries;
  int option = ProEExportSettings::getInstance()->getFamilyTableOption(kStoredKind);
  if (option == kFamilyInstances) {
    for (int family = 0; family < familyCount; ++family)
      entries.push_back({sources.familyNames[family], family, 0});
  } else if (option == kSimplifiedReps) {
    for (int rep = 0; rep < repCount; ++rep) entries.push_back({sources.repNames[rep], 0, rep});
  } else {
    for (int family = 0; family < familyCount; ++family)
      for (int rep = 0; rep < repCount; ++rep)
        entries.push_back(
            {configurationName(sources.familyNames[family], sources.repNames[rep]), family, rep});
  }

  ProEString fullPath = sources.document->getFullPathName(true, true);
  bool assembly = sources.type == PRO_MDL_ASSEMBLY;
  host.representationChanged(sources.model, !assembly, fullPath, sources.active);
  if (assembly) activateMaster(sources.model);

  int populated = 0;
  for (const Entry& entry : entries) {
    ProMdl model = sources.model;
    if (entry.familyIndex > 0 &&
        host.retrieveInstance(entry.familyIndex - 1, &model) != PRO_TK_NO_ERROR) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", entry.name);
      continue;
    }
    if (assembly || entry.familyIndex > 0 || entry.repIndex > 0) dropWrappers();
    ProEDocument* document = nullptr;
    if (!selectRepresentation(sources, host, model, entry.repIndex, true) || !model ||
        !(document = documentOf(model))) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", entry.name);
      continue;
    }
    ProEString preview = createPreviewBitmap(model);
    host.previews.push_back(preview);
    if (preview.IsEmpty()) leftOut.add("IDS_PM_PREVIEW_LEFT_OUT", entry.name);
    if (!document->populateScene(scene, entry.name, preview)) {
      failedConfiguration(entry.name);
      reportSaveFailure(batchTargetOf(app.getCurrent(), *options),
                        SaveFailure::kConfigurationNotTranslated, entry.name);
      return 1;
    }
    leftOut.addTranslationLosses(entry.name);
    ++populated;
  }

  if (nothingPopulated(populated)) {
    reportSaveFailure(batchTargetOf(app.getCurrent(), *options), SaveFailure::kNoConfiguration);
    return 1;
  }
  OUTCOME outcome = batch_write_vmodel(app.getCurrent(), scene, options);
  scene->releaseBMPHandle();
  if (outcome != VX_SUCCESS) return 1;
  leftOut.addTranslationLosses(kWholeFile);
  if (!leftOut.any()) return 0;
  showWarning("IDS_PM_FILE_EXPORT_INCOMPLETE", "");
  return kSaveIncomplete;
}
