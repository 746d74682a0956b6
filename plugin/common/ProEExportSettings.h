// The one process-wide record of how a model is published: the user's export options (kept in
// the registry under Software\Vextra\PROEOptions), the state of the running export, and the
// crash list that tells a publish that an earlier publish of the same model never ended.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>
#include <vector>

#include "DialogOption.h"
#include "DocumentKind.h"
#include "ExportMode.h"
#include "FamilyTableOption.h"
#include "ProEString.h"
#include "SaveType.h"
#include "TessellationQuality.h"

class ProEExportSettings {
 public:
  // The settings of this process: defaults, then the registry, on first use; written back to
  // the registry when the library unloads.
  static ProEExportSettings* getInstance();

  // Public for tests, which need fresh instances over a prepared registry.
  ProEExportSettings();
  ~ProEExportSettings();
  ProEExportSettings(const ProEExportSettings&) = delete;
  ProEExportSettings& operator=(const ProEExportSettings&) = delete;

  // ---- Plain options
  bool isMeasure() const { return measure_; }
  void setMeasure(bool value) { measure_ = value; }
  int getSaveAsType() const { return saveAsType_; }
  void setSaveAsType(int value) { saveAsType_ = value; }
  bool isExportSTL() const { return exportSTL_; }
  void setExportSTL(bool value) { exportSTL_ = value; }
  bool isExportShaded() const { return exportShaded_; }
  void setExportShaded(bool value) { exportShaded_ = value; }
  bool isExportHidden() const { return exportHidden_; }
  void setExportHidden(bool value) { exportHidden_ = value; }
  bool isExportConfigs() const { return exportConfigs_; }
  void setExportConfigs(bool value) { exportConfigs_ = value; }
  bool isUsePassword() const { return usePassword_; }
  void setUsePassword(bool value) { usePassword_ = value; }
  bool isStamp() const { return stamp_; }
  void setStamp(bool value) { stamp_ = value; }
  bool isExportWithNode() const { return exportWithNode_; }
  void setExportWithNode(bool value) { exportWithNode_ = value; }
  bool isPrevExportCrashed() const { return prevExportCrashed_; }
  void setPrevExportCrashed(bool value) { prevExportCrashed_ = value; }
  bool isExportBOMTable() const { return exportBOMTable_; }
  void setExportBOMTable(bool value) { exportBOMTable_ = value; }
  bool isAllowCorrectMeasurement() const { return allowCorrectMeasurement_; }
  void setAllowCorrectMeasurement(bool value) { allowCorrectMeasurement_ = value; }
  bool isExportAsPart() const { return exportAsPart_; }
  void setExportAsPart(bool value) { exportAsPart_ = value; }
  bool isMaintainAspectRatio() const { return maintainAspectRatio_; }
  void setMaintainAspectRatio(bool value) { maintainAspectRatio_ = value; }
  bool isDoNotResize() const { return doNotResize_; }
  void setDoNotResize(bool value) { doNotResize_ = value; }
  int getLastAlignment() const { return lastAlignment_; }
  void setLastAlignment(int value) { lastAlignment_ = value; }
  int getQuality() const { return quality_; }
  void setQuality(int value) { quality_ = value; }
  int getSheetDialogOption() const { return sheetDialogOption_; }
  void setSheetDialogOption(int value) { sheetDialogOption_ = value; }
  int getDatumTransparency() const { return datumTransparency_; }
  void setDatumTransparency(int value) { datumTransparency_ = value; }
  int getBOMTableOption() const { return bomTableOption_; }
  void setBOMTableOption(int value) { bomTableOption_ = value; }
  int getUnitType() const { return unitType_; }
  void setUnitType(int value) { unitType_ = value; }
  // An ExportMode: which command publishes now.
  int getExportMode() const { return exportMode_; }
  void setExportMode(int value) { exportMode_ = value; }
  // Host model type of the document being exported (1 assembly, 2 part, 4 drawing).
  void setDocumentType(int value) { documentType_ = value; }

  ProEString getLastSavePath() const { return lastSavePath_; }
  void setLastSavePath(const ProEString& value) { lastSavePath_ = value; }
  ProEString getOutputFileName() const { return outputFileName_; }
  void setOutputFileName(const ProEString& value) { outputFileName_ = value; }
  // Held for the running export only; never written anywhere.
  ProEString getPassword() const { return password_; }
  void setPassword(const ProEString& value) { password_ = value; }
  // Ends the password's use: the text is overwritten and emptied, the use-password flag cleared.
  void wipePassword() {
    password_.wipe();
    usePassword_ = false;
  }
  // Wipes the password when a publish run ends, however it ends.
  class PasswordWipe {
   public:
    PasswordWipe() = default;
    PasswordWipe(const PasswordWipe&) = delete;
    PasswordWipe& operator=(const PasswordWipe&) = delete;
    ~PasswordWipe() { getInstance()->wipePassword(); }
  };
  ProEString getLastBmpPath() const { return lastBmpPath_; }
  void setLastBmpPath(const ProEString& value) { lastBmpPath_ = value; }

  // ---- Options kept for parts and for assemblies. The kind comes last, a DocumentKind: the part
  // value, the assembly value, or with kStoredKind the one of the document being exported.
  int getConfigDialogOption(int kind) const;
  void setConfigDialogOption(int value, int kind);
  int getFamilyTableOption(int kind) const;
  void setFamilyTableOption(int value, int kind);
  bool isExportDatums(int kind) const;  // any other kind: the assembly value
  void setExportDatums(bool value, int kind);
  bool isExportMassProperty(int kind) const;         // any other kind: the assembly value
  void setExportMassProperty(bool value, int kind);  // any other kind: nothing changes

  // ---- Working lists of the running translation
  void pushVisibility(bool visible);
  // The flag on top, removed; false (and logged) on an empty stack.
  bool popVisibility();
  // Harness owners are host handles, kept pointer-sized.
  void addHarnessOwner(std::uintptr_t owner);
  void setHarnessOwners(const std::list<std::uintptr_t>& owners);
  bool isHarnessOwner(std::uintptr_t owner) const;
  void addHarnessAssembly(int id);
  bool isHarnessAssembly(int id) const;
  int getHarnessAssemblyCount() const;
  void addSubAssemblyHarnessOwner(std::uintptr_t owner);
  std::list<std::uintptr_t> getSubAssemblyHarnessOwners() const;
  // Empties the harness-owner and harness-assembly lists (not the sub-assembly list).
  void clearHarnessOwners();
  // Empties the visibility stack and all three lists.
  void clearExportState();

  // ---- Registry
  // Writes the 25 numbers; true only when the key opened and every write succeeded.
  bool save();
  // Reads the 25 numbers and both paths. Numbers outside their range are clamped into it.
  void load();
  bool saveLastSavePath();
  bool saveLastBmpPath();
  void loadLastSavePath();

  // ---- Crash list ("vextraCrashFile.log" in the process's current directory)
  // "name.TYPE" of the current model; empty when there is none.
  ProEString getCurrentModelName() const;
  std::vector<ProEString> readCrashFile() const;
  // Both replace the file with exactly these names, one per line.
  void writeCrashFile(const std::vector<ProEString>& names) const;
  void updateCrashFile(const std::vector<ProEString>& names) const;

 private:
  struct NumberValue;  // one registry number (ProEExportSettings.cpp)
  static const std::vector<NumberValue>& numberValues();
  bool usesPartValue(int kind) const;
  ProEString readPathValue(HKEY key, const char* name, bool* found) const;
  bool writePathValue(const char* name, const ProEString& text);

  // Field order as the record is laid out; defaults are the shipped ones.
  bool measure_ = true;
  int saveAsType_ = kSaveViewerFile;
  bool exportSTL_ = true;
  bool exportShaded_ = true;
  bool exportHidden_ = false;
  bool exportConfigs_ = true;
  bool usePassword_ = false;
  bool stamp_ = true;
  bool assemblyMassProperty_ = true;
  bool partMassProperty_ = true;
  bool assemblyDatums_ = true;
  bool partDatums_ = true;
  bool exportWithNode_ = false;
  bool prevExportCrashed_ = false;
  bool exportBOMTable_ = true;
  bool allowCorrectMeasurement_ = false;
  bool exportAsPart_ = false;
  bool maintainAspectRatio_ = true;
  bool doNotResize_ = true;
  int lastAlignment_ = 0;
  int quality_ = kDefaultQuality;
  int assemblyConfigOption_ = kShowDialog;
  int partConfigOption_ = kShowDialog;
  int sheetDialogOption_ = kShowDialog;
  int datumTransparency_ = 95;
  int assemblyFamilyTableOption_ = kInstancesAndReps;
  int partFamilyTableOption_ = kInstancesAndReps;
  int bomTableOption_ = 1;
  int unitType_ = 0;
  ProEString lastSavePath_;
  ProEString outputFileName_;
  ProEString password_;
  ProEString lastBmpPath_;
  int exportMode_ = kExportIdle;
  std::list<bool> visibility_;
  std::list<std::uintptr_t> harnessOwners_;
  std::list<int> harnessAssemblies_;
  std::list<std::uintptr_t> subAssemblyHarnessOwners_;
  int documentType_ = 0;
};
