// ProEDrawingView: the wrapper of one host drawing view, keyed by the view's handle: its
// records (overlay, scale, transform, outline, name, type, cuts), showing and erasing it, and
// the model it shows.
#pragma once

#include <ProView.h>
#include <vexcore/Point3d.h>

#include "ProEDrawingVirtualView.h"
#include "ProEString.h"

class ProEComponent;
class ProEDrawing;

class ProEDrawingView : public ProEDrawingVirtualView {
 public:
  explicit ProEDrawingView(const ProEObjectKey& key) : ProEDrawingVirtualView(key) {}
  ~ProEDrawingView() override = default;

  ProView getView() const { return reinterpret_cast<ProView>(key_.getHandle()); }

  bool isOverlay();
  double getScale() override;           // 1 when the host gives none
  Transform3d getTransform() override;  // model units to sheet units; identity when none
  int eraseView();
  int resumeView();
  // Whether the view is erased in the host now; false when the host does not say.
  bool isErased();
  // The view's box on the sheet (sheet units), corners as the host gives them; zero when none.
  void getBoundary(Point3d& corner1, Point3d& corner2);
  ProEString getName();
  // The box of the view's model (model units); false when the host gives none.
  bool getModelOutline(Point3d& corner1, Point3d& corner2);
  // A detail view, a view with a visible area, a section or a simplified representation.
  bool isClipNeeded();
  // Neither exploded nor in perspective.
  bool showSolidData();
  // The wrapper of the view's model (part or assembly), or null. `windowId` is set to the
  // model's window, -1 when it had none; for an assembly without one a window is opened and
  // made current, and `openedWindow` set to it (else -1): the caller closes it.
  ProEComponent* getSolid(int& windowId, int& openedWindow);

 private:
  ProDrawing drawingHandle() const;
};
