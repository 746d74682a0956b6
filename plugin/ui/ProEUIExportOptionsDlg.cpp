// The export options dialog: construction with the stamp test and the enabling rules, the
// transfers, storing on OK, the stamp dialog, Reset, and the actions that read their component.
#include "ProEUIExportOptionsDlg.h"

#include <ProUICheckbutton.h>
#include <ProUIDialog.h>
#include <ProUIPushbutton.h>
#include <ProUIRadiogroup.h>
#include <ProUISlider.h>
#include <vexdlg.h>

#include <initializer_list>

#include "EntryLog.h"
#include "Paths.h"
#include "ProEExportSettings.h"
#include "TessellationQuality.h"

ProEUIExportOptionsDlg::ProEUIExportOptionsDlg()
    : name("pm_dlg_options_prof"),
      chkStamp(this, "chkStamp"),
      btnStamp(this, "btnStamp"),
      sldQuality(this, "sldQuality"),
      chkPartExportMassProperty(this, "chkPartExportMassProperty"),
      chkPartExportDatums(this, "chkPartExportDatums"),
      radioGroupPartConfigOptions(this, "radioGroupPartConfigOptions"),
      radioGroupPartFamilyTableOptions(this, "radioGroupPartFamilyTableOptions"),
      chkExportMassProperty(this, "chkExportMassProperty"),
      chkExportHidden(this, "chkExportHidden"),
      chkExportDatums(this, "chkExportDatums"),
      chkExportWithNode(this, "chkExportWithNode"),
      chkExportBOMTable(this, "chkExportBOMTable"),
      radioGroupBOMTableOptions(this, "radioGroupBOMTableOptions"),
      radioGroupConfigOptions(this, "radioGroupConfigOptions"),
      radioGroupFamilyTableOptions(this, "radioGroupFamilyTableOptions"),
      chkExportShaded(this, "chkExportShaded"),
      radioGroupSheetOptions(this, "radioGroupSheetOptions"),
      btnOK(this, "btnOK"),
      btnCancel(this, "btnCancel"),
      btnReset(this, "btnReset") {
  created = createDialog(getName());
  // A dialog the host does not have is never shown: nothing to fill, nothing changed.
  if (!created) return;
  // The order matters: the values are loaded from the settings, the actions are registered, and
  // updateData(0) writes every value to the widgets. The stamp test and the enabling rules come
  // last, so they override what that write put on screen.
  getConfigOptions();
  registerActions();
  updateData(0);
  // Coming after updateData(0), the stamp test's setCheck wins over chkStamp.value as loaded; for
  // example, a stamp stored as on whose BMP is gone shows unchecked.
  applyStampTest();
  // The stamp button follows the settings' flag, which applyStampTest has just cleared when the
  // image is missing.
  btnStamp.enable(ProEExportSettings::getInstance()->isStamp());
  // The with-node box follows the datum setting of kStoredKind.
  chkExportWithNode.enable(ProEExportSettings::getInstance()->isExportDatums(kStoredKind));
  // The BOM options are only disabled here, when the BOM table is off; when it is on, they keep
  // the state the dialog was created with.
  if (!ProEExportSettings::getInstance()->isExportBOMTable()) radioGroupBOMTableOptions.enable(0);
}

// Every action gets `this` as its data, and dialogOf casts it back, so each callback reaches this
// object while show() runs.
void ProEUIExportOptionsDlg::registerActions() {
  const char* d = getName();
  ProUISliderUpdateActionSet(d, "sldQuality", onSldQualityUpdate, this);
  ProUICheckbuttonActivateActionSet(d, "chkStamp", onChkStampActivate, this);
  ProUIPushbuttonActivateActionSet(d, "btnStamp", onBtnStampActivate, this);
  ProUICheckbuttonActivateActionSet(d, "chkPartExportMassProperty",
                                    onChkPartExportMassPropertyActivate, this);
  ProUICheckbuttonActivateActionSet(d, "chkPartExportDatums", onChkPartExportDatumsActivate, this);
  ProUIRadiogroupSelectActionSet(d, "radioGroupPartConfigOptions",
                                 onRadioGroupPartConfigOptionsSelect, this);
  ProUIRadiogroupSelectActionSet(d, "radioGroupPartFamilyTableOptions",
                                 onRadioGroupPartFamilyTableOptionsSelect, this);
  ProUICheckbuttonActivateActionSet(d, "chkExportHidden", onChkExportHiddenActivate, this);
  ProUICheckbuttonActivateActionSet(d, "chkExportMassProperty", onChkExportMassPropertyActivate,
                                    this);
  ProUICheckbuttonActivateActionSet(d, "chkExportBOMTable", onChkExportBOMTableActivate, this);
  ProUICheckbuttonActivateActionSet(d, "chkExportDatums", onChkExportDatumsActivate, this);
  ProUICheckbuttonActivateActionSet(d, "chkExportWithNode", onChkExportWithNodeActivate, this);
  ProUIRadiogroupSelectActionSet(d, "radioGroupConfigOptions", onRadioGroupConfigOptionsSelect,
                                 this);
  ProUIRadiogroupSelectActionSet(d, "radioGroupFamilyTableOptions",
                                 onRadioGroupFamilyTableOptionsSelect, this);
  ProUIRadiogroupSelectActionSet(d, "radioGroupBOMTableOptions", onRadioGroupBOMTableOptionsSelect,
                                 this);
  ProUICheckbuttonActivateActionSet(d, "chkExportShaded", onChkExportShadedActivate, this);
  ProUIRadiogroupSelectActionSet(d, "radioGroupSheetOptions", onRadioGroupSheetOptionsSelect, this);
  ProUIPushbuttonActivateActionSet(d, "btnOK", onBtnOKActivate, this);
  ProUIPushbuttonActivateActionSet(d, "btnCancel", onBtnCancelActivate, this);
  ProUIPushbuttonActivateActionSet(d, "btnReset", onBtnResetActivate, this);
  ProUIDialogCloseActionSet(d, onDialogClose, this);
}

// A stamp whose image is gone shows unchecked and is off in the settings at once; the value of
// the box keeps what was loaded until its next read.
void ProEUIExportOptionsDlg::applyStampTest() {
  // The stamp stays on only when the settings have it on and the last BMP path names an existing
  // file. The setStamp below stores the outcome at once, without waiting for OK.
  bool stamp = fileExists(ProEExportSettings::getInstance()->getLastBmpPath()) &&
               ProEExportSettings::getInstance()->isStamp();
  chkStamp.setCheck(stamp);
  ProEExportSettings::getInstance()->setStamp(stamp);
}

// Check values come from checkValue as 1 or 0; the slider and radio groups take the settings'
// integers as they are.
void ProEUIExportOptionsDlg::getConfigOptions() {
  logEntry("ProEUIExportOptionsDlg::getConfigOptions");
  ProEExportSettings& s = *ProEExportSettings::getInstance();
  sldQuality.value = s.getQuality();
  chkPartExportMassProperty.value = checkValue(s.isExportMassProperty(kPartKind));
  chkPartExportDatums.value = checkValue(s.isExportDatums(kPartKind));
  radioGroupPartFamilyTableOptions.value = s.getFamilyTableOption(kPartKind);
  radioGroupPartConfigOptions.value = s.getConfigDialogOption(kPartKind);
  chkExportHidden.value = checkValue(s.isExportHidden());
  chkExportMassProperty.value = checkValue(s.isExportMassProperty(kAssemblyKind));
  chkExportDatums.value = checkValue(s.isExportDatums(kAssemblyKind));
  chkExportWithNode.value = checkValue(s.isExportWithNode());
  chkExportBOMTable.value = checkValue(s.isExportBOMTable());
  radioGroupBOMTableOptions.value = s.getBOMTableOption();
  radioGroupFamilyTableOptions.value = s.getFamilyTableOption(kAssemblyKind);
  radioGroupConfigOptions.value = s.getConfigDialogOption(kAssemblyKind);
  chkExportShaded.value = checkValue(s.isExportShaded());
  radioGroupSheetOptions.value = s.getSheetDialogOption();
  chkStamp.value = checkValue(s.isStamp());
  // These five boxes are enabled on every load; the part boxes keep the state they were created
  // with.
  for (ProEUICheckButton* box : {&chkExportShaded, &chkExportHidden, &chkExportMassProperty,
                                 &chkExportDatums, &chkExportBOMTable})
    box->enable(1);
}

// Called only from show() after OK, so the values are those the OK action has just read from the
// host. A check value other than 1 is stored as off.
void ProEUIExportOptionsDlg::setConfigOptions() {
  logEntry("ProEUIExportOptionsDlg::setConfigOptions");
  ProEExportSettings& s = *ProEExportSettings::getInstance();
  s.setQuality(sldQuality.value);
  s.setExportMassProperty(chkPartExportMassProperty.value == 1, kPartKind);
  s.setExportDatums(chkPartExportDatums.value == 1, kPartKind);
  s.setFamilyTableOption(radioGroupPartFamilyTableOptions.value, kPartKind);
  s.setConfigDialogOption(radioGroupPartConfigOptions.value, kPartKind);
  s.setExportHidden(chkExportHidden.value == 1);
  // Configurations are always exported whatever the dialog shows: no component holds this setting.
  s.setExportConfigs(true);
  s.setExportMassProperty(chkExportMassProperty.value == 1, kAssemblyKind);
  s.setExportDatums(chkExportDatums.value == 1, kAssemblyKind);
  s.setExportWithNode(chkExportWithNode.value == 1);
  s.setExportBOMTable(chkExportBOMTable.value == 1);
  s.setBOMTableOption(radioGroupBOMTableOptions.value);
  s.setFamilyTableOption(radioGroupFamilyTableOptions.value, kAssemblyKind);
  s.setConfigDialogOption(radioGroupConfigOptions.value, kAssemblyKind);
  s.setExportShaded(chkExportShaded.value == 1);
  s.setSheetDialogOption(radioGroupSheetOptions.value);
  s.setStamp(chkStamp.value == 1);
  // Only this path writes the settings out. The stamp, stamp-dialog and with-node actions change
  // the settings object at once, and Cancel does not undo those changes.
  s.save();
  s.saveLastBmpPath();
}

// Every listed component moves its value, the push buttons included. The components' results are
// not checked, so this always returns 1.
int ProEUIExportOptionsDlg::updateData(int fromUI) {
  for (ProEUIComponent* component : std::initializer_list<ProEUIComponent*>{
           &chkStamp, &sldQuality, &chkPartExportMassProperty, &chkPartExportDatums,
           &radioGroupPartConfigOptions, &radioGroupPartFamilyTableOptions, &chkExportHidden,
           &chkExportMassProperty, &chkExportDatums, &chkExportWithNode, &chkExportBOMTable,
           &radioGroupBOMTableOptions, &radioGroupConfigOptions, &radioGroupFamilyTableOptions,
           &chkExportShaded, &radioGroupSheetOptions, &btnOK, &btnCancel, &btnStamp})
    component->updateData(fromUI);
  return 1;
}

// The settings are stored only for kDialogConfirmed; Cancel, a closed window or a dialog never
// created stores nothing here.
int ProEUIExportOptionsDlg::show() {
  int status = showDialog(getName(), created);
  if (status == kDialogConfirmed) setConfigOptions();
  return status;
}

// The stamp image, its alignment and its two size flags, edited in the stamp dialog while the
// stamp is on, go into the settings at once. The path is held whole, however long.
void ProEUIExportOptionsDlg::runStampDialog() {
  // Starts from the stored values; a path to a missing file goes to the stamp dialog as an empty
  // image.
  ProEExportSettings& s = *ProEExportSettings::getInstance();
  ProEString path = s.getLastBmpPath();
  ProEString image = fileExists(path) ? path : ProEString();
  auto alignment = static_cast<STAMP_ALIGNMENT>(s.getLastAlignment());
  int keep = s.isMaintainAspectRatio() ? 1 : 0;
  int noResize = s.isDoNotResize() ? 1 : 0;
  // The stamp dialog opens only while the stamp box is checked; otherwise the stored values are
  // written back unchanged below.
  if (chkStamp.value == 1) {
    StampDlgParams params(image.GetString(), alignment, keep, noResize);
    ShowStampSettingDlg(params);
    path = params.imagePath;
    alignment = params.alignment;
    keep = params.keepAspect;
    noResize = params.doNotResize;
  }
  s.setLastBmpPath(path);
  s.setLastAlignment(alignment);
  // The integer flags become bools: any nonzero value counts as true.
  s.setMaintainAspectRatio(keep != 0);
  s.setDoNotResize(noResize != 0);
}

// Reset fills the default values first and writes them all to the widgets at the end. The stamp
// fields of the settings are cleared at once, but the settings' stamp flag itself is left for OK
// to store from chkStamp.value.
void ProEUIExportOptionsDlg::reset() {
  chkStamp.value = 0;
  sldQuality.value = kDefaultQuality;
  chkPartExportMassProperty.value = 1;
  chkPartExportDatums.value = 0;
  radioGroupPartConfigOptions.value = 3;
  radioGroupPartFamilyTableOptions.value = 3;
  chkExportMassProperty.value = 1;
  chkExportHidden.value = 0;
  chkExportDatums.value = 0;
  chkExportWithNode.value = 0;
  chkExportBOMTable.value = 1;
  radioGroupBOMTableOptions.value = 1;
  radioGroupConfigOptions.value = 3;
  radioGroupFamilyTableOptions.value = 3;
  chkExportShaded.value = 1;
  radioGroupSheetOptions.value = 3;

  ProEExportSettings& s = *ProEExportSettings::getInstance();
  s.setMaintainAspectRatio(true);
  s.setDoNotResize(true);
  s.setLastBmpPath("");
  s.setLastAlignment(0);

  // The enabling below matches the reset values under the actions' rules: with datums at 0 the
  // with-node box is disabled, and with the stamp at 0 the stamp button is disabled.
  chkStamp.setCheck(0);
  chkPartExportMassProperty.enable(1);
  chkPartExportDatums.enable(1);
  chkExportHidden.enable(1);
  chkExportHidden.setCheck(0);
  chkExportMassProperty.enable(1);
  chkExportDatums.enable(1);
  radioGroupBOMTableOptions.enable(1);
  chkExportShaded.enable(1);
  chkExportWithNode.enable(0);
  btnStamp.enable(0);
  // This comes after the enable calls, so disabled components still receive their reset values.
  updateData(0);
}

// ---- Actions

void ProEUIExportOptionsDlg::onSldQualityUpdate(char*, char*, ProAppData data) {
  // A plain action only reads its component into its value; nothing reaches the settings until OK.
  dialogOf<ProEUIExportOptionsDlg>(data).sldQuality.updateData(1);
}

// Toggling the stamp enables the stamp button and stores the flag at once. runStampDialog relies
// on chkStamp.value being current when it checks it.
void ProEUIExportOptionsDlg::onChkStampActivate(char*, char*, ProAppData data) {
  ProEUIExportOptionsDlg& dlg = dialogOf<ProEUIExportOptionsDlg>(data);
  dlg.chkStamp.updateData(1);
  bool on = dlg.chkStamp.value == 1;
  dlg.btnStamp.enable(on);
  ProEExportSettings::getInstance()->setStamp(on);
}

void ProEUIExportOptionsDlg::onBtnStampActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).runStampDialog();
}

void ProEUIExportOptionsDlg::onChkPartExportMassPropertyActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).chkPartExportMassProperty.updateData(1);
}

void ProEUIExportOptionsDlg::onChkPartExportDatumsActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).chkPartExportDatums.updateData(1);
}

void ProEUIExportOptionsDlg::onRadioGroupPartConfigOptionsSelect(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).radioGroupPartConfigOptions.updateData(1);
}

void ProEUIExportOptionsDlg::onRadioGroupPartFamilyTableOptionsSelect(char*, char*,
                                                                      ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).radioGroupPartFamilyTableOptions.updateData(1);
}

void ProEUIExportOptionsDlg::onChkExportHiddenActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).chkExportHidden.updateData(1);
}

void ProEUIExportOptionsDlg::onChkExportMassPropertyActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).chkExportMassProperty.updateData(1);
}

// The BOM options are editable only while the BOM table is checked; their value stays as it is.
void ProEUIExportOptionsDlg::onChkExportBOMTableActivate(char*, char*, ProAppData data) {
  ProEUIExportOptionsDlg& dlg = dialogOf<ProEUIExportOptionsDlg>(data);
  dlg.chkExportBOMTable.updateData(1);
  dlg.radioGroupBOMTableOptions.enable(dlg.chkExportBOMTable.value == 1);
}

// The with-node box is enabled only while datums are checked; its value is kept even when it is
// disabled.
void ProEUIExportOptionsDlg::onChkExportDatumsActivate(char*, char*, ProAppData data) {
  ProEUIExportOptionsDlg& dlg = dialogOf<ProEUIExportOptionsDlg>(data);
  dlg.chkExportDatums.updateData(1);
  dlg.chkExportWithNode.enable(dlg.chkExportDatums.value == 1);
}

// The value read is written straight back to the widget and stored in the settings at once.
void ProEUIExportOptionsDlg::onChkExportWithNodeActivate(char*, char*, ProAppData data) {
  ProEUIExportOptionsDlg& dlg = dialogOf<ProEUIExportOptionsDlg>(data);
  dlg.chkExportWithNode.updateData(1);
  dlg.chkExportWithNode.setCheck(dlg.chkExportWithNode.value);
  ProEExportSettings::getInstance()->setExportWithNode(dlg.chkExportWithNode.value == 1);
}

void ProEUIExportOptionsDlg::onRadioGroupConfigOptionsSelect(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).radioGroupConfigOptions.updateData(1);
}

void ProEUIExportOptionsDlg::onRadioGroupFamilyTableOptionsSelect(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).radioGroupFamilyTableOptions.updateData(1);
}

void ProEUIExportOptionsDlg::onRadioGroupBOMTableOptionsSelect(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).radioGroupBOMTableOptions.updateData(1);
}

void ProEUIExportOptionsDlg::onChkExportShadedActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).chkExportShaded.updateData(1);
}

void ProEUIExportOptionsDlg::onRadioGroupSheetOptionsSelect(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).radioGroupSheetOptions.updateData(1);
}

// OK reads every component before exiting, so the values setConfigOptions stores match the screen.
void ProEUIExportOptionsDlg::onBtnOKActivate(char* dialog, char*, ProAppData data) {
  if (dialogOf<ProEUIExportOptionsDlg>(data).updateData(1) == 1)
    ProUIDialogExit(dialog, kDialogConfirmed);
}

// Cancel exits without reading; show() skips setConfigOptions for this status.
void ProEUIExportOptionsDlg::onBtnCancelActivate(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, kDialogRefused);
}

// Reset leaves the dialog open.
void ProEUIExportOptionsDlg::onBtnResetActivate(char*, char*, ProAppData data) {
  dialogOf<ProEUIExportOptionsDlg>(data).reset();
}

// Closing the window counts as Cancel.
void ProEUIExportOptionsDlg::onDialogClose(char* dialog, char*, ProAppData) {
  ProUIDialogExit(dialog, kDialogRefused);
}
