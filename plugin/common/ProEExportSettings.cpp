// Export settings: defaults, the kind-dependent options, the working lists of a translation,
// and the registry: 25 numbers and two paths under HKCU\Software\Vextra\PROEOptions. Numbers
// read back are clamped into their range; the password and run-time fields are never stored.
#include "ProEExportSettings.h"

#include <vexcore/Logger.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <variant>

#include "CleanupStep.h"
#include "EntryLog.h"
#include "Paths.h"

namespace {

constexpr const char* kOptionsKey = "Software\\Vextra\\PROEOptions";
constexpr DWORD kPathBufferSize = 1024;

}  // namespace

// One registry number: a flag or an int field. Ints carry the range that a value read back is
// clamped into (writing keeps its own rule: quality and transparency outside 0..100 become 0).
struct ProEExportSettings::NumberValue {
  const char* name;
  std::variant<bool ProEExportSettings::*, int ProEExportSettings::*> field;
  int min;
  int max;
  bool ranged;
};

const std::vector<ProEExportSettings::NumberValue>& ProEExportSettings::numberValues() {
  using S = ProEExportSettings;
  auto flag = [](const char* name, bool S::*field) {
    return NumberValue{name, field, 0, 0, false};
  };
  auto number = [](const char* name, int S::*field, int min, int max) {
    return NumberValue{name, field, min, max, true};
  };
  static const std::vector<NumberValue> values = {
      flag("measure", &S::measure_),
      number("save_as_type", &S::saveAsType_, kSaveViewerFile, kSaveExePackage),
      flag("export_stl", &S::exportSTL_),
      flag("export_shaded", &S::exportShaded_),
      flag("export_hidden", &S::exportHidden_),
      flag("export_configs", &S::exportConfigs_),
      number("quality", &S::quality_, 0, 100),
      number("config_dialog_option", &S::assemblyConfigOption_, kCurrentOnly, kShowDialog),
      number("sheet_dialog_option", &S::sheetDialogOption_, kCurrentOnly, kShowDialog),
      flag("isStamp", &S::stamp_),
      // Stamp alignment codes are 0 or more; a negative one would cost the stamp its image.
      number("last_alignment", &S::lastAlignment_, 0, INT_MAX),
      flag("export_mass_property", &S::assemblyMassProperty_),
      flag("export_part_mass_property", &S::partMassProperty_),
      flag("export_datums", &S::assemblyDatums_),
      flag("export_part_datums", &S::partDatums_),
      flag("export_with_node", &S::exportWithNode_),
      number("datum_transparency", &S::datumTransparency_, 0, 100),
      number("family_table_option", &S::assemblyFamilyTableOption_, kFamilyInstances,
             kInstancesAndReps),
      number("part_family_table_option", &S::partFamilyTableOption_, kFamilyInstances,
             kInstancesAndReps),
      number("part_config_dialog_option", &S::partConfigOption_, kCurrentOnly, kShowDialog),
      flag("export_bom_table", &S::exportBOMTable_),
      // 1 top level only; 2 all parts, and 0, which a headless "all parts" run stores.
      number("bom_table_option", &S::bomTableOption_, 0, 2),
      flag("allow_correct_measurement", &S::allowCorrectMeasurement_),
      flag("maintain_aspect_ratio", &S::maintainAspectRatio_),
      flag("do_not_resize", &S::doNotResize_),
  };
  return values;
}

ProEExportSettings* ProEExportSettings::getInstance() {
  static ProEExportSettings settings;
  return &settings;
}

ProEExportSettings::ProEExportSettings() {
  logEntry("ProEExportSettings::ProEExportSettings");
  // The table of numbers is made before the settings are: it then outlives them, and the writing
  // at unload never reads a destroyed table (load makes it only when the registry has the key).
  numberValues();
  load();
  // The stamp image once more: a missing value keeps what load left.
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kOptionsKey, 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) {
    bool found = false;
    ProEString bmp = readPathValue(key, "last_bmp_path", &found);
    if (found) lastBmpPath_ = bmp;
    RegCloseKey(key);
  }
}

ProEExportSettings::~ProEExportSettings() {
  // Runs at unload: a registry call that throws must not end the host, nor keep the others back.
  runCleanupStep("ProEExportSettings::~ProEExportSettings",
                 [] { logEntry("ProEExportSettings::~ProEExportSettings"); });
  runCleanupStep("ProEExportSettings::save", [this] { save(); });
  runCleanupStep("ProEExportSettings::saveLastSavePath", [this] { saveLastSavePath(); });
  runCleanupStep("ProEExportSettings::saveLastBmpPath", [this] { saveLastBmpPath(); });
}

// ---- Options kept for parts and for assemblies

bool ProEExportSettings::usesPartValue(int kind) const {
  if (kind == kPartKind) return true;
  if (kind == kAssemblyKind) return false;
  return documentType_ == kPartKind;
}

int ProEExportSettings::getConfigDialogOption(int kind) const {
  return usesPartValue(kind) ? partConfigOption_ : assemblyConfigOption_;
}

void ProEExportSettings::setConfigDialogOption(int value, int kind) {
  (usesPartValue(kind) ? partConfigOption_ : assemblyConfigOption_) = value;
}

int ProEExportSettings::getFamilyTableOption(int kind) const {
  return usesPartValue(kind) ? partFamilyTableOption_ : assemblyFamilyTableOption_;
}

void ProEExportSettings::setFamilyTableOption(int value, int kind) {
  (usesPartValue(kind) ? partFamilyTableOption_ : assemblyFamilyTableOption_) = value;
}

bool ProEExportSettings::isExportDatums(int kind) const {
  if (kind != kPartKind && kind != kAssemblyKind && kind != kStoredKind) return assemblyDatums_;
  return usesPartValue(kind) ? partDatums_ : assemblyDatums_;
}

void ProEExportSettings::setExportDatums(bool value, int kind) {
  (usesPartValue(kind) ? partDatums_ : assemblyDatums_) = value;
}

bool ProEExportSettings::isExportMassProperty(int kind) const {
  if (kind != kPartKind && kind != kAssemblyKind && kind != kStoredKind)
    return assemblyMassProperty_;
  return usesPartValue(kind) ? partMassProperty_ : assemblyMassProperty_;
}

void ProEExportSettings::setExportMassProperty(bool value, int kind) {
  if (kind != kPartKind && kind != kAssemblyKind && kind != kStoredKind) return;
  (usesPartValue(kind) ? partMassProperty_ : assemblyMassProperty_) = value;
}

// ---- Working lists

void ProEExportSettings::pushVisibility(bool visible) {
  visibility_.push_back(visible);
}

bool ProEExportSettings::popVisibility() {
  if (visibility_.empty()) {
    Logger::getLogger(nullptr)->info("ProEExportSettings::popVisibility: empty stack");
    return false;
  }
  bool top = visibility_.back();
  visibility_.pop_back();
  return top;
}

void ProEExportSettings::addHarnessOwner(std::uintptr_t owner) {
  harnessOwners_.push_back(owner);
}

void ProEExportSettings::setHarnessOwners(const std::list<std::uintptr_t>& owners) {
  harnessOwners_ = owners;
}

bool ProEExportSettings::isHarnessOwner(std::uintptr_t owner) const {
  return std::find(harnessOwners_.begin(), harnessOwners_.end(), owner) != harnessOwners_.end();
}

void ProEExportSettings::addHarnessAssembly(int id) {
  harnessAssemblies_.push_back(id);
}

bool ProEExportSettings::isHarnessAssembly(int id) const {
  return std::find(harnessAssemblies_.begin(), harnessAssemblies_.end(), id) !=
         harnessAssemblies_.end();
}

int ProEExportSettings::getHarnessAssemblyCount() const {
  return static_cast<int>(harnessAssemblies_.size());
}

void ProEExportSettings::addSubAssemblyHarnessOwner(std::uintptr_t owner) {
  subAssemblyHarnessOwners_.push_back(owner);
}

std::list<std::uintptr_t> ProEExportSettings::getSubAssemblyHarnessOwners() const {
  return subAssemblyHarnessOwners_;
}

void ProEExportSettings::clearHarnessOwners() {
  harnessOwners_.clear();
  harnessAssemblies_.clear();
}

void ProEExportSettings::clearExportState() {
  visibility_.clear();
  harnessOwners_.clear();
  harnessAssemblies_.clear();
  subAssemblyHarnessOwners_.clear();
}

// ---- Registry

ProEString ProEExportSettings::readPathValue(HKEY key, const char* name, bool* found) const {
  // One byte more than the value may fill, so a value that fills it is still terminated.
  char buffer[kPathBufferSize + 1] = {};
  DWORD size = kPathBufferSize;
  DWORD type = 0;
  *found = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) ==
           ERROR_SUCCESS;
  if (!*found) return ProEString();
  buffer[std::min(size, kPathBufferSize)] = '\0';
  return ProEString(buffer);
}

void ProEExportSettings::load() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kOptionsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return;
  }
  for (const NumberValue& value : numberValues()) {
    DWORD number = 0;
    DWORD size = sizeof(number);
    DWORD type = 0;
    LONG status =
        RegQueryValueExA(key, value.name, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size);
    // Shorter data would leave part of the number unset: keep the field then.
    if (status != ERROR_SUCCESS || size != sizeof(number)) continue;
    int read = static_cast<int>(number);
    if (auto flag = std::get_if<bool ProEExportSettings::*>(&value.field)) {
      this->** flag = read != 0;
    } else {
      int ProEExportSettings::*field = std::get<int ProEExportSettings::*>(value.field);
      // The registry is user-editable: a value out of range would reach the tessellation,
      // the transparency and the dialogs unchecked.
      this->*field = value.ranged ? std::clamp(read, value.min, value.max) : read;
    }
  }
  bool found = false;
  ProEString savePath = readPathValue(key, "last_save_path", &found);
  lastSavePath_ = found ? savePath : getCurrentDir();
  ProEString bmpPath = readPathValue(key, "last_bmp_path", &found);
  lastBmpPath_ = found ? bmpPath : ProEString();
  RegCloseKey(key);
}

void ProEExportSettings::loadLastSavePath() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kOptionsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return;
  }
  bool found = false;
  ProEString savePath = readPathValue(key, "last_save_path", &found);
  lastSavePath_ = found ? savePath : getCurrentDir();
  RegCloseKey(key);
}

bool ProEExportSettings::save() {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kOptionsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, &disposition) != ERROR_SUCCESS) {
    return false;
  }
  bool allWritten = true;
  for (const NumberValue& value : numberValues()) {
    DWORD number = 0;
    if (auto flag = std::get_if<bool ProEExportSettings::*>(&value.field)) {
      number = (this->**flag) ? 1 : 0;
    } else {
      int field = this->*std::get<int ProEExportSettings::*>(value.field);
      bool percent = value.ranged && value.min == 0 && value.max == 100;
      if (percent && (field < 0 || field > 100)) field = 0;
      number = static_cast<DWORD>(field);
    }
    if (RegSetValueExA(key, value.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                       sizeof(number)) != ERROR_SUCCESS) {
      allWritten = false;
    }
  }
  RegCloseKey(key);
  return allWritten;
}

bool ProEExportSettings::writePathValue(const char* name, const ProEString& text) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kOptionsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, &disposition) != ERROR_SUCCESS) {
    return false;
  }
  const char* bytes = text.GetString();
  LONG status = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes),
                               static_cast<DWORD>(std::strlen(bytes) + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool ProEExportSettings::saveLastSavePath() {
  ProEString path = lastSavePath_;
  path.Replace('/', '\\');
  return writePathValue("last_save_path", path);
}

bool ProEExportSettings::saveLastBmpPath() {
  return writePathValue("last_bmp_path", lastBmpPath_);
}
