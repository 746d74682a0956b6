// ProEDrawingVirtualView: what every view of a drawing sheet has: the sheet it lies on, its
// scale and its transform from model units to sheet units.
#pragma once

#include <vexcore/Transform3d.h>

#include "ProEObject.h"

class ProEDrawingSheet;

class ProEDrawingVirtualView : public ProEObject {
 public:
  explicit ProEDrawingVirtualView(const ProEObjectKey& key) : ProEObject(key) {}
  ~ProEDrawingVirtualView() override { sheet_ = nullptr; }

  virtual double getScale() = 0;
  virtual Transform3d getTransform() = 0;

  // The sheet (not owned); null until a sheet files the view, and again when it goes.
  ProEDrawingSheet* getSheet() const { return sheet_; }
  void setSheet(ProEDrawingSheet* sheet) { sheet_ = sheet; }

 private:
  ProEDrawingSheet* sheet_ = nullptr;
};
