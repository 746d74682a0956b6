// Configurations: which family-table instances and simplified representations a publish makes
// into scene configurations, the dialogs that choose them, preview bitmaps, and putting the
// host back as it was on every road.
#include "Configurations.h"

#include <ProArray.h>
#include <ProFaminstance.h>
#include <ProModelitem.h>
#include <ProRaster.h>
#include <ProSolidDisplay.h>
#include <ProView.h>
#include <ProWindows.h>
#include <vexcore/Logger.h>
#include <vexcore/VXScene.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "DialogOption.h"
#include "DocumentKind.h"
#include "EntryLog.h"
#include "FamilyTable.h"
#include "FamilyTableOption.h"
#include "HostMessages.h"
#include "Paths.h"
#include "ProEApp.h"
#include "ProEDocument.h"
#include "ProEExportSettings.h"
#include "ProEObjectRegistry.h"
#include "ProEResources.h"
#include "PublishOptions.h"
#include "PublishPipeline.h"
#include "SaveVextra.h"
#include "WriteViewerFile.h"

namespace {

ProEDocument* documentOf(ProMdl model) {
  return ProEObject::getObject<ProEDocument>(ProEObjectKey(model));
}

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

// The count of a host array (0 without one); -1 when the host could not tell it.
int arraySize(void* array) {
  int n = 0;
  if (array && ProArraySizeGet(array, &n) != PRO_TK_NO_ERROR) return -1;
  return n;
}

ProEString repName(ProMdl owner, int id, bool* read) {
  ProModelitem item{PRO_SIMP_REP, id, owner};
  ProName name = {};
  *read = ProModelitemNameGet(&item, name) == PRO_TK_NO_ERROR;
  return ProEString(name);
}

// A representation and its name, kept together so a name that cannot be read drops both.
struct Rep {
  ProSimprep rep;
  ProEString name;
};

// The representation a model is in: the host's record, its type code and its name ("Master
// Rep" for the master when the host gives no name).
struct ActiveRep {
  ProSimprep rep{};
  int type = -1;
  ProEString name;
};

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

// What a road knowingly leaves out: each element is named to the user as it goes, and the
// road's result says that the file is not whole.
class LeftOut {
 public:
  void add(const char* key, const ProEString& what) {
    showWarning(key, what);
    ++count_;
  }
  bool any() const { return count_ > 0; }

 private:
  int count_ = 0;
};

// A configuration whose translation failed fails the publish: nothing is written.
void failedConfiguration(const ProEString& name) {
  showWarning("IDS_PM_CONFIGURATION_FAILED", name);
  showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
}

// What a configuration road changed in the host, put back when the road ends, however it ends:
// preview files, instances it retrieved, the model's representation, the host arrays.
class HostRestorer {
 public:
  HostRestorer() = default;
  HostRestorer(const HostRestorer&) = delete;
  HostRestorer& operator=(const HostRestorer&) = delete;
  ~HostRestorer() {
    try {
      restore();
    } catch (...) {
      Logger::getLogger(nullptr)->info("configurations: the host could not be put back");
    }
  }

  // Puts every representation the road changed back now (also the roads that publish
  // "Default" after it), the published model's last.
  void restoreRepresentation() {
    while (!kept_.empty()) {
      Kept kept = kept_.back();
      kept_.pop_back();
      restoreOne(kept);
    }
  }

  void restore() {
    deletePreviewBitmaps(previews);
    previews.clear();
    restoreRepresentation();
    for (ProFaminstance& instance : loadedInstances_) ProFaminstanceErase(&instance);
    loadedInstances_.clear();
    ProArrayFree(reinterpret_cast<ProArray*>(&reps));
    ProArrayFree(reinterpret_cast<ProArray*>(&instances));
  }

  // The published model's representation is about to change; `active` is the one it had.
  void representationChanged(ProMdl model, bool isPart, const ProEString& fullPath,
                             const ProSimprep& active, int activeType,
                             const ProEString& activeName) {
    if (isKept(model)) return;
    kept_.insert(kept_.begin(),
                 Kept{model, isPart, true, fullPath, {active, activeType, activeName}});
  }

  // Another model (an instance the user has in session) is about to get another
  // representation; it gets its own back at the end. Instances retrieved here are erased
  // instead.
  void keepRepresentation(ProMdl model) {
    if (isKept(model) ||
        std::find(loadedModels_.begin(), loadedModels_.end(), model) != loadedModels_.end())
      return;
    kept_.push_back(Kept{model, false, false, ProEString(), readActiveRep(model)});
  }

  // Retrieves instance `index`; only an instance that was not in session before is erased at
  // the end, so models the user had open stay.
  ProError retrieveInstance(int index, ProMdl* model) {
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
  bool loadedHere(const ProFaminstance& instance) const { return isLoaded(instance); }
  void eraseNow(ProFaminstance& instance) {
    auto it = std::find_if(loadedInstances_.begin(), loadedInstances_.end(),
                           [&](const ProFaminstance& i) { return sameInstance(i, instance); });
    if (it == loadedInstances_.end()) return;
    ProFaminstanceErase(&*it);
    loadedInstances_.erase(it);
  }

  ProSimprep* reps = nullptr;
  ProFaminstance* instances = nullptr;
  std::vector<ProEString> previews;

 private:
  static bool sameInstance(const ProFaminstance& a, const ProFaminstance& b) {
    return a.parent == b.parent && ProEString(a.name).Compare(ProEString(b.name).GetString()) == 0;
  }
  bool isLoaded(const ProFaminstance& instance) const {
    return std::any_of(loadedInstances_.begin(), loadedInstances_.end(),
                       [&](const ProFaminstance& i) { return sameInstance(i, instance); });
  }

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

  bool isKept(ProMdl model) const {
    return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.model == model; });
  }

  static void restoreOne(const Kept& kept) {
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

  std::vector<Kept> kept_;
  std::vector<ProFaminstance> loadedInstances_;
  std::vector<ProMdl> loadedModels_;
};

// The sources of one road: the model, its active representation, the representation and
// family lists.
struct Sources {
  ProEDocument* document = nullptr;
  ProMdl model = nullptr;
  int type = -1;
  ProSimprep active{};
  int activeType = -1;
  ProEString activeName;
  std::vector<Rep> reps;  // representation r > 0 is reps[r - 1]
  std::vector<ProEString> repNames;
  std::vector<ProEString> familyNames;
  int instanceCount = 0;
};

// The current model, its type and its active representation; false when no model is current.
bool readCurrent(Sources& s) {
  ProEApp& app = ProEApp::getInstance();
  s.document = app.getCurrent();
  if (!s.document) return false;
  app.getCurrent(s.model);
  ProMdlTypeGet(s.model, &s.type);
  ActiveRep active = readActiveRep(s.model);
  s.active = active.rep;
  s.activeType = active.type;
  s.activeName = active.name;
  return true;
}

// A visit that found nothing is no failure.
bool visitFailed(ProError status) {
  return status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND;
}

// Steps A1 to A4. Representations and instances the host could not list are named to the user.
void collectSources(Sources& s, HostRestorer& host, LeftOut& leftOut) {
  int n = 0;
  if (visitFailed(collectSimpreps(s.document, &host.reps)) || (n = arraySize(host.reps)) < 0) {
    leftOut.add("IDS_PM_REPRESENTATIONS_NOT_LISTED", s.document->getName());
    n = 0;
  }
  s.repNames = {"Master Rep"};
  if ((s.type == PRO_MDL_PART && n > 0) || (s.type == PRO_MDL_ASSEMBLY && n > 1)) {
    for (int k = 0; k < n; ++k) {
      bool read = false;
      ProEString name = repName(s.model, host.reps[k].id, &read);
      if (!read) {
        leftOut.add("IDS_PM_REPRESENTATION_LEFT_OUT", ProEString("%d", host.reps[k].id));
        continue;
      }
      s.reps.push_back({host.reps[k], name});
      s.repNames.push_back(name);
    }
  }
  ProFamtable table{};
  ProError status = ProFamtableInit(s.model, &table);
  if (status == PRO_TK_NO_ERROR) {
    status = ProFamtableCheck(&table);
    if (status == PRO_TK_NO_ERROR) status = collectFamInstances(&table, &host.instances);
  }
  s.instanceCount = arraySize(host.instances);
  if (visitFailed(status) || s.instanceCount < 0) {
    leftOut.add("IDS_PM_INSTANCES_NOT_LISTED", s.document->getName());
    s.instanceCount = 0;
  }
  ProFamtable check{};
  ProMdl model = s.model;
  s.familyNames = {hasFamilyTable(&model, check) ? ProEString("Default") : s.document->getName()};
  for (int k = 0; k < s.instanceCount; ++k)
    s.familyNames.push_back(ProEString(host.instances[k].name));
}

// True when the master representation is active on the model now.
bool activateMaster(ProMdl model) {
  ProSimprep master{};
  if (ProSimprepInit(nullptr, -1, static_cast<ProSolid>(model), &master) != PRO_TK_NO_ERROR ||
      ProSimprepActivate(static_cast<ProSolid>(model), &master) != PRO_TK_NO_ERROR)
    return false;
  ProSolidDisplay(static_cast<ProSolid>(model));
  return true;
}

// Brings part `m` into its master representation, unless it is in it already. An instance the
// user has open may be in another one, which would publish its geometry under the master's name.
// False when the host could not.
bool useMasterPart(HostRestorer& host, ProMdl& m) {
  if (readActiveRep(m).type == PRO_SIMPREP_MASTER_REP) return true;
  host.keepRepresentation(m);
  ProEDocument* document = documentOf(m);
  ProEString path = document ? document->getFullPathName(true, true) : ProEString();
  ProPart part = nullptr;
  if (path.IsEmpty() ||
      ProPartSimprepRetrieve(path.getWideString(), PRO_SIMPREP_MASTER_REP, nullptr, &part) !=
          PRO_TK_NO_ERROR ||
      !part)
    return false;
  m = reinterpret_cast<ProMdl>(part);
  return true;
}

// Brings model `m` (the generic or a retrieved instance) into representation r, the master
// for r = 0; the host keeps what it changes, to put it back. Assembly representations other
// than the master come with assemblies. False when the host could not: the model would be
// published under the representation's name in another one.
bool selectRepresentation(Sources& s, HostRestorer& host, ProMdl& m, int r, bool assemblySteps) {
  const ProEString& name = s.repNames[r];
  if (s.type == PRO_MDL_ASSEMBLY && assemblySteps && r == 0) {
    if (readActiveRep(m).name.CompareNoCase(name.GetString()) != 0) {
      host.keepRepresentation(m);
      if (!activateMaster(m)) return false;
    }
  }
  if (s.type != PRO_MDL_PART) return true;
  if (r == 0) return useMasterPart(host, m);
  host.keepRepresentation(m);
  ProEDocument* document = documentOf(m);
  ProEString path = document ? document->getFullPathName(true, true) : ProEString();
  ProPart part = nullptr;
  if (path.IsEmpty() ||
      ProPartSimprepRetrieve(path.getWideString(), PRO_SIMPREP_USER_DEFINED, name.getWideString(),
                             &part) != PRO_TK_NO_ERROR ||
      !part)
    return false;
  m = reinterpret_cast<ProMdl>(part);
  return true;
}

// One configuration's state of the host is another state of the same host items: wrappers of
// the last one must not be reused. The static values (body numbers) go on counting, so bodies of
// different configurations of one scene never share a number.
void dropWrappers() {
  ProEObjectRegistry::getInstance().deleteObjects();
}

// The file is written only when some configuration was filled: an empty file is no result.
bool nothingPopulated(int populated) {
  if (populated > 0) return false;
  showMessage("IDS_PM_FILE_EXPORT_FAILED", "Vextra");
  return true;
}

void captions(int familyTableOption, char (&texts)[10][256]) {
  static const UINT kFirstFour[3][4] = {{3, 4, 5, 6}, {40, 41, 42, 43}, {17, 18, 19, 20}};
  int column = familyTableOption == kFamilyInstances  ? 0
               : familyTableOption == kSimplifiedReps ? 1
                                                      : 2;
  const UINT ids[10] = {kFirstFour[column][0],
                        kFirstFour[column][1],
                        kFirstFour[column][2],
                        kFirstFour[column][3],
                        7,
                        8,
                        0,
                        9,
                        10,
                        39};
  for (int i = 0; i < 10; ++i) {
    texts[i][0] = '\0';
    if (i != 6) ProEResources::getResource().getString(ids[i], texts[i], 256);
  }
}

int showDialog(int familyTableOption, bool& useCurrentOnly, bool& useSelectedOnly,
               bool& rememberChoice, std::vector<ItemData>& items) {
  char texts[10][256];
  captions(familyTableOption, texts);
  std::vector<std::string> idCopies;
  for (const ItemData& item : items) idCopies.emplace_back(item.getId());
  std::vector<const char*> ids;
  std::unique_ptr<bool[]> states(new bool[items.size() + 1]);
  for (size_t i = 0; i < items.size(); ++i) {
    ids.push_back(idCopies[i].c_str());
    states[i] = items[i].getStatus();
  }
  int status =
      ShowConfigDlg(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], nullptr, texts[7],
                    texts[8], texts[9], ids.data(), states.get(), static_cast<int>(items.size()),
                    useCurrentOnly, useSelectedOnly, rememberChoice);
  for (size_t i = 0; i < items.size(); ++i) items[i].setStatus(states[i]);
  return status;
}

}  // namespace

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

bool getItemStatus(const std::vector<ItemData>& items, const ProEString& name) {
  logEntry("getItemStatus");
  for (const ItemData& item : items)
    if (name.Compare(item.getId()) == 0) return item.getStatus();
  return false;
}

bool hasMultipleSelected(const std::vector<ItemData>& items) {
  logEntry("hasMultipleSelected");
  return std::count_if(items.begin(), items.end(),
                       [](const ItemData& i) { return i.getStatus(); }) > 1;
}

void deletePreviewBitmaps(const std::vector<ProEString>& paths) {
  logEntry("deletePreviewBitmaps");
  for (const ProEString& path : paths)
    if (!path.IsEmpty()) DeleteFileA(path.GetString());
}

int showConfigurationDlg(bool& useCurrentOnly, bool& useSelectedOnly, bool& rememberChoice,
                         std::vector<ItemData>& items) {
  logEntry("showConfigurationDlg");
  return showDialog(ProEExportSettings::getInstance()->getFamilyTableOption(kStoredKind),
                    useCurrentOnly, useSelectedOnly, rememberChoice, items);
}

std::vector<ItemData> showFamilyTableDlg(bool& useCurrentOnly, bool& useSelectedOnly,
                                         ProFaminstance* instances, bool& rememberChoice) {
  logEntry("showFamilyTableDlg");
  std::vector<ItemData> items{ItemData("Default")};
  int n = std::max(arraySize(instances), 0);  // a count the host cannot tell: no instances
  for (int k = 0; k < n; ++k) items.emplace_back(ProEString(instances[k].name).GetString());
  if (showDialog(kFamilyInstances, useCurrentOnly, useSelectedOnly, rememberChoice, items) !=
      kDlgAccepted)
    return {};
  return items;
}

ProEString createPreviewBitmap(ProMdl model) {
  logEntry("createPreviewBitmap");
  int ownWindow = 0;
  bool hasOwnWindow = ProMdlWindowGet(model, &ownWindow) == PRO_TK_NO_ERROR;
  ProMdlType type = PRO_MDL_UNUSED;
  ProName name = {};
  ProMdlTypeGet(model, &type);
  ProMdlNameGet(model, name);
  if (type != PRO_MDL_PART && type != PRO_MDL_ASSEMBLY) return ProEString();

  int previous = -1;
  ProWindowCurrentGet(&previous);
  int window = 0;
  if (ProObjectwindowCreate(name, type, &window) != PRO_TK_NO_ERROR) return ProEString();
  ProEString path;
  try {
    ProWindowCurrentSet(window);
    ProMdlDisplay(model);
    if (ProWindowRefit(window) == PRO_TK_NO_ERROR) {
      ProEString folder;
      path = getTempFile("bmp", folder);
      // An image the host did not write is no preview: the path would name a missing file.
      if (!path.IsEmpty() &&
          ProRasterFileWrite(window, PRORASTERDEPTH_24, 8.0, 6.0, 100, PRORASTERTYPE_BMP,
                             path.getWideString()) != PRO_TK_NO_ERROR) {
        DeleteFileA(path.GetString());
        path = ProEString();
      }
    }
  } catch (...) {
    ProWindowCurrentSet(previous);
    if (!hasOwnWindow || window != ownWindow) ProWindowDelete(window);
    throw;
  }
  ProWindowCurrentSet(previous);
  // A window the host opened for the preview goes again, also when the model had one already.
  if (!hasOwnWindow || window != ownWindow) ProWindowDelete(window);
  return path;
}

int publishConfigurations(VXScene* scene) {
  logEntry("publishConfigurations");
  ProEExportSettings* settings = ProEExportSettings::getInstance();
  ProEApp& app = ProEApp::getInstance();
  HostRestorer host;
  Sources s;
  if (!readCurrent(s)) return 1;

  ProEString fullPath = s.document->getFullPathName(true, true);
  bool isPart = s.type == PRO_MDL_PART;
  if (isPart) {
    ProPart part = nullptr;
    ProPartSimprepRetrieve(fullPath.getWideString(), PRO_SIMPREP_MASTER_REP, nullptr, &part);
    if (part) ProMdlDisplay(reinterpret_cast<ProMdl>(part));
    host.representationChanged(s.model, true, fullPath, s.active, s.activeType, s.activeName);
  }

  int option = settings->getFamilyTableOption(kStoredKind);
  if (isPart && s.activeType == PRO_SIMPREP_MASTER_REP && option == kFamilyInstances)
    return processFamilyTable(s.model, scene);

  LeftOut leftOut;
  collectSources(s, host, leftOut);
  int F = static_cast<int>(s.familyNames.size());
  int R = static_cast<int>(s.repNames.size());
  std::vector<ItemData> familyItems;
  std::vector<ItemData> configItems;
  auto combinations = [&] {
    for (const ProEString& family : s.familyNames)
      for (const ProEString& rep : s.repNames)
        configItems.emplace_back((family + " [ " + rep + " ]").GetString());
  };
  if (option == kFamilyInstances) {
    if (F == 1) return publishDefaultConfiguration(scene);
    for (const ProEString& family : s.familyNames) familyItems.emplace_back(family.GetString());
    combinations();
  } else if (option == kSimplifiedReps) {
    if (R == 1) return publishDefaultConfiguration(scene);
    for (const ProEString& rep : s.repNames) configItems.emplace_back(rep.GetString());
  } else {
    if (F == 1 && R == 1) return publishDefaultConfiguration(scene);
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
          chosenNames.push_back(ProEString(item.getId()) + " [ " + s.activeName + " ]");
        }
    } else {
      for (const ItemData& item : configItems) count += item.getStatus() ? 1 : 0;
    }
    previews = count > 1;
  }

  bool assembly = s.type == PRO_MDL_ASSEMBLY;
  if ((assembly && option != kFamilyInstances) ||
      (s.activeType == PRO_SIMPREP_MASTER_REP && option == kFamilyInstances)) {
    activateMaster(s.model);
    if (assembly)
      host.representationChanged(s.model, false, fullPath, s.active, s.activeType, s.activeName);
  }

  int populated = 0;
  for (size_t i = 0; i < configItems.size(); ++i) {
    const ItemData& item = configItems[i];
    bool chosen = item.getStatus();
    if (option == kFamilyInstances)
      for (const ProEString& name : chosenNames) chosen = chosen || name.Compare(item.getId()) == 0;
    if (!chosen && useSelectedOnly) continue;
    int f = static_cast<int>(i) / R;
    int r = static_cast<int>(i) % R;
    ProEString name(item.getId());
    ProMdl m = s.model;
    if (f > 0 && host.retrieveInstance(f - 1, &m) != PRO_TK_NO_ERROR) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", name);
      continue;
    }
    if (assembly || f > 0 || r > 0) dropWrappers();
    ProEDocument* document = nullptr;
    if (!selectRepresentation(s, host, m, r, option != kFamilyInstances) || !m ||
        !(document = documentOf(m))) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", name);
      continue;
    }
    ProEString preview;
    if (previews) {
      preview = createPreviewBitmap(m);
      host.previews.push_back(preview);
      if (option == kFamilyInstances && s.repNames[r].CompareNoCase(s.activeName.GetString()) != 0)
        continue;
      if (preview.IsEmpty()) leftOut.add("IDS_PM_PREVIEW_LEFT_OUT", name);
    }
    if (!document->populateScene(scene, name, preview)) {
      failedConfiguration(name);
      return 0;
    }
    ++populated;
  }

  if (nothingPopulated(populated)) return 0;
  // The wrappers of the configurations may be gone: the current document is fetched again.
  bool written = write_vmodel(app.getCurrent(), scene);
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
  int n = 0;
  if (visitFailed(collectFamInstances(table, &host.instances)) ||
      (n = arraySize(host.instances)) < 0) {
    ProEDocument* current = ProEApp::getInstance().getCurrent();
    leftOut.add("IDS_PM_INSTANCES_NOT_LISTED", current ? current->getName() : ProEString());
    n = 0;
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
      ProEString folder;
      path = getTempFile("bmp", folder);
      previewPaths.push_back(path);
      int window = -1;
      ProWindowCurrentGet(&window);
      if (path.IsEmpty() ||
          ProRasterFileWrite(window, PRORASTERDEPTH_24, 8.0, 6.0, 100, PRORASTERTYPE_BMP,
                             path.getWideString()) != PRO_TK_NO_ERROR) {
        leftOut.add("IDS_PM_PREVIEW_LEFT_OUT", "Default");
        path = ProEString();
      }
    } else {
      more = false;
    }
    if (!document->populateScene(scene, "Default", path)) {
      failedConfiguration("Default");
      return 0;
    }
    ++populated;
  }

  for (int i = 0; i < n && more; ++i) {
    ProFaminstance& instance = host.instances[i];
    if (useSelectedOnly && !getItemStatus(chosen, ProEString(instance.name))) continue;
    ProEString instanceName(instance.name);
    ProMdl m = nullptr;
    if (host.retrieveInstance(i, &m) != PRO_TK_NO_ERROR || !m) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", instanceName);
      continue;
    }
    int window = 0;
    bool ownWindow = ProMdlWindowGet(m, &window) != PRO_TK_E_NOT_FOUND;
    // The generic is published in its master representation on this road; so is each instance.
    ProEDocument* instanceDocument = nullptr;
    if (!useMasterPart(host, m) || !(instanceDocument = documentOf(m))) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", instanceName);
      continue;
    }
    ProMatrix own;
    ProViewMatrixGet(m, nullptr, own);
    ProViewMatrixSet(m, nullptr, generic);
    // The instance gets its own view back however the configuration ends.
    struct ViewBack {
      ViewBack(ProMdl model, ProMatrix* matrix) : model(model), matrix(matrix) {}
      ViewBack(const ViewBack&) = delete;
      ~ViewBack() { ProViewMatrixSet(model, nullptr, *matrix); }
      ProMdl model;
      ProMatrix* matrix;
    };
    std::optional<ViewBack> viewBack;
    viewBack.emplace(m, &own);
    ProEString configName = instanceDocument->getName();
    ProEString path;
    bool translate = true;
    if (previews) {
      path = createPreviewBitmap(m);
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
    if (translate) ++populated;
    viewBack.reset();
    if (!ownWindow) host.eraseNow(instance);
  }

  if (nothingPopulated(populated)) return 0;
  if (write_vmodel(app.getCurrent(), scene) && leftOut.any())
    showWarning("IDS_PM_FILE_EXPORT_INCOMPLETE", "");
  return 0;
}

int batchPublishConfigurations(VXScene* scene, PublishOptions* options) {
  logEntry("batchPublishConfigurations");
  ProEApp& app = ProEApp::getInstance();
  HostRestorer host;
  Sources s;
  if (!readCurrent(s)) return 1;
  if (s.activeName.CompareNoCase("Master Rep") != 0 && s.activeType != PRO_SIMPREP_MASTER_REP)
    return batchPublishDefaultConfiguration(scene, options);

  LeftOut leftOut;
  collectSources(s, host, leftOut);
  int F = static_cast<int>(s.familyNames.size());
  int R = static_cast<int>(s.repNames.size());
  if (F == 1 && R == 1) {
    int result = batchPublishDefaultConfiguration(scene, options);
    return result == 0 && leftOut.any() ? kSaveIncomplete : result;
  }

  // (name, family entry, representation). With option 1 each family entry is published in the
  // master representation, so that its name and its model agree.
  struct Entry {
    ProEString name;
    int f;
    int r;
  };
  std::vector<Entry> entries;
  int option = ProEExportSettings::getInstance()->getFamilyTableOption(kStoredKind);
  if (option == kFamilyInstances) {
    for (int f = 0; f < F; ++f) entries.push_back({s.familyNames[f], f, 0});
  } else if (option == kSimplifiedReps) {
    for (int r = 0; r < R; ++r) entries.push_back({s.repNames[r], 0, r});
  } else {
    for (int f = 0; f < F; ++f)
      for (int r = 0; r < R; ++r)
        entries.push_back({s.familyNames[f] + " [ " + s.repNames[r] + " ]", f, r});
  }

  ProEString fullPath = s.document->getFullPathName(true, true);
  bool assembly = s.type == PRO_MDL_ASSEMBLY;
  host.representationChanged(s.model, !assembly, fullPath, s.active, s.activeType, s.activeName);
  if (assembly) activateMaster(s.model);

  int populated = 0;
  for (const Entry& entry : entries) {
    ProMdl m = s.model;
    if (entry.f > 0 && host.retrieveInstance(entry.f - 1, &m) != PRO_TK_NO_ERROR) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", entry.name);
      continue;
    }
    if (assembly || entry.f > 0 || entry.r > 0) dropWrappers();
    ProEDocument* document = nullptr;
    if (!selectRepresentation(s, host, m, entry.r, true) || !m || !(document = documentOf(m))) {
      leftOut.add("IDS_PM_CONFIGURATION_LEFT_OUT", entry.name);
      continue;
    }
    ProEString preview = createPreviewBitmap(m);
    host.previews.push_back(preview);
    if (preview.IsEmpty()) leftOut.add("IDS_PM_PREVIEW_LEFT_OUT", entry.name);
    if (!document->populateScene(scene, entry.name, preview)) {
      failedConfiguration(entry.name);
      return 1;
    }
    ++populated;
  }

  if (nothingPopulated(populated)) return 1;
  OUTCOME outcome = batch_write_vmodel(app.getCurrent(), scene, options);
  scene->releaseBMPHandle();
  if (outcome != VX_SUCCESS) return 1;
  if (!leftOut.any()) return 0;
  showWarning("IDS_PM_FILE_EXPORT_INCOMPLETE", "");
  return kSaveIncomplete;
}
