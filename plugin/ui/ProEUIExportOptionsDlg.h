// ProEUIExportOptionsDlg: the export options dialog. It shows the export settings the user edits
// (quality, stamp, what parts, assemblies and drawings publish), stores them all on OK, and puts
// the dialog back to fixed values on Reset. The stamp choices, the with-node box and Reset take
// effect in the settings at once and stay after Cancel.
#pragma once

#include <ProUI.h>

#include "ProEString.h"
#include "ProEUICheckButton.h"
#include "ProEUIDialog.h"
#include "ProEUIPushButton.h"
#include "ProEUIRadiogroup.h"
#include "ProEUISlider.h"

class ProEUIExportOptionsDlg : public ProEUIDialog {
 public:
  // Creates the host dialog "pm_dlg_options_prof" and shows the settings in it.
  ProEUIExportOptionsDlg();

  // Moves every component but Reset; returns 1.
  int updateData(int fromUI) override;
  const char* getName() override { return name.GetString(); }
  // The exit status; on kDialogConfirmed the components are stored first. A dialog the host
  // could not create or show is refused and stores nothing.
  int show();

  // Components from the settings, and back into the settings and the registry.
  void getConfigOptions();
  void setConfigOptions();

  static void onSldQualityUpdate(char* dialog, char* component, ProAppData data);
  static void onChkStampActivate(char* dialog, char* component, ProAppData data);
  static void onBtnStampActivate(char* dialog, char* component, ProAppData data);
  static void onChkPartExportMassPropertyActivate(char* dialog, char* component, ProAppData data);
  static void onChkPartExportDatumsActivate(char* dialog, char* component, ProAppData data);
  static void onRadioGroupPartConfigOptionsSelect(char* dialog, char* component, ProAppData data);
  static void onRadioGroupPartFamilyTableOptionsSelect(char* dialog, char* component,
                                                       ProAppData data);
  static void onChkExportHiddenActivate(char* dialog, char* component, ProAppData data);
  static void onChkExportMassPropertyActivate(char* dialog, char* component, ProAppData data);
  static void onChkExportBOMTableActivate(char* dialog, char* component, ProAppData data);
  static void onChkExportDatumsActivate(char* dialog, char* component, ProAppData data);
  static void onChkExportWithNodeActivate(char* dialog, char* component, ProAppData data);
  static void onRadioGroupConfigOptionsSelect(char* dialog, char* component, ProAppData data);
  static void onRadioGroupFamilyTableOptionsSelect(char* dialog, char* component, ProAppData data);
  static void onRadioGroupBOMTableOptionsSelect(char* dialog, char* component, ProAppData data);
  static void onChkExportShadedActivate(char* dialog, char* component, ProAppData data);
  static void onRadioGroupSheetOptionsSelect(char* dialog, char* component, ProAppData data);
  static void onBtnOKActivate(char* dialog, char* component, ProAppData data);
  static void onBtnCancelActivate(char* dialog, char* component, ProAppData data);
  static void onBtnResetActivate(char* dialog, char* component, ProAppData data);
  static void onDialogClose(char* dialog, char* component, ProAppData data);

 private:
  void registerActions();
  void applyStampTest();
  void runStampDialog();
  void reset();

  ProEString name;
  ProEUICheckButton chkStamp;
  ProEUIPushButton btnStamp;
  ProEUISlider sldQuality;
  ProEUICheckButton chkPartExportMassProperty;
  ProEUICheckButton chkPartExportDatums;
  ProEUIRadiogroup radioGroupPartConfigOptions;
  ProEUIRadiogroup radioGroupPartFamilyTableOptions;
  ProEUICheckButton chkExportMassProperty;
  ProEUICheckButton chkExportHidden;
  ProEUICheckButton chkExportDatums;
  ProEUICheckButton chkExportWithNode;
  ProEUICheckButton chkExportBOMTable;
  ProEUIRadiogroup radioGroupBOMTableOptions;
  ProEUIRadiogroup radioGroupConfigOptions;
  ProEUIRadiogroup radioGroupFamilyTableOptions;
  ProEUICheckButton chkExportShaded;
  ProEUIRadiogroup radioGroupSheetOptions;
  ProEUIPushButton btnOK;
  ProEUIPushButton btnCancel;
  ProEUIPushButton btnReset;
  bool created = false;
};
