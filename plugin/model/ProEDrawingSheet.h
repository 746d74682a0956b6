// ProEDrawingSheet: one sheet of a host drawing: its number, the views that lie on it, whether
// it is exported, its transform to metres, and its DXF export through the host.
#pragma once

#include <vexcore/Transform3d.h>

#include <vector>

#include "ProEString.h"

class ProEDrawing;
class ProEDrawingView;
class ProEDrawingVirtualView;

class ProEDrawingSheet {
 public:
  ProEDrawingSheet(ProEDrawing* drawing, int number) : drawing_(drawing), number_(number) {}
  // Clears its views' pointers to it: the views live on in the registry.
  ~ProEDrawingSheet();
  ProEDrawingSheet(const ProEDrawingSheet&) = delete;
  ProEDrawingSheet& operator=(const ProEDrawingSheet&) = delete;

  bool seed();
  // Sheet units to metres; computed once.
  Transform3d getTransform();
  // Metres per sheet unit, read from the host: a unit without a factor, or a sheet the host
  // gives no record of, reads as millimetres (with a warning).
  double getUnitScale();
  void addVirtualview(ProEDrawingVirtualView* view);
  std::vector<ProEDrawingView*> getViews();
  const std::vector<ProEDrawingVirtualView*>& getVirtualViews() const { return views_; }
  // Writes the sheet as a DXF file into `folder` (a folder of the run's own) and returns its
  // path; empty when the host wrote nothing.
  ProEString saveDXF(const ProEString& folder);

  void setSelected(bool selected) { selected_ = selected; }
  bool isSelected() const { return selected_; }
  int getNumber() const { return number_; }
  ProEDrawing* getDrawing() const { return drawing_; }

 private:
  ProEDrawing* drawing_;
  int number_;
  std::vector<ProEDrawingVirtualView*> views_;
  bool transformCached_ = false;
  Transform3d transform_;
  bool selected_ = false;
};
