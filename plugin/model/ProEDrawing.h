// ProEDrawing: the wrapper of one host drawing model: which sheets are exported (the setting
// sheet_dialog_option and the sheet dialog), one ProEDrawingSheet per host sheet with the views
// on it, the current sheet, and the document view transform without rotation.
#pragma once

#include <vexdlg.h>

#include <memory>
#include <vector>

#include "ProEDocument.h"
#include "ProEDrawingSheet.h"

class ProEDrawing : public ProEDocument {
 public:
  explicit ProEDrawing(const ProEObjectKey& key) : ProEDocument(key) {}
  ~ProEDrawing() override;

  Transform3d getViewTransform() override;

  ProDrawing getDrawing() const { return reinterpret_cast<ProDrawing>(key_.getHandle()); }
  // The host's current sheet; -1 when the host gives none.
  int getCurrentSheet();
  bool setCurrentSheet(int sheet);

  bool populateDrawing();
  // Chooses the sheets and files the views (once per object). False when nothing is to be
  // exported: the sheet dialog was cancelled (wasCancelled), or no sheet is selected.
  bool seed();
  bool wasCancelled() const { return cancelled_; }
  // The sheet dialog over `count` sheets; an empty list when it was not accepted.
  std::vector<ItemData> selectSheets(int count, bool& useCurrentOnly, bool& useSelectedOnly,
                                     bool& rememberChoice);

  const std::vector<std::unique_ptr<ProEDrawingSheet>>& getSheets() const { return sheets_; }

 private:
  std::vector<std::unique_ptr<ProEDrawingSheet>> sheets_;
  bool cancelled_ = false;
};
