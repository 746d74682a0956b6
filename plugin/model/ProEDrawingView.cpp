// The drawing view wrapper: every host call passes the drawing of the view's sheet and the view.
#include "ProEDrawingView.h"

#include <ProDrawing.h>
#include <ProSolid.h>
#include <ProWindows.h>

#include "EntryLog.h"
#include "HostMatrix.h"
#include "ProEComponent.h"
#include "ProEDrawing.h"
#include "ProEDrawingSheet.h"
#include "TranslationLosses.h"

ProDrawing ProEDrawingView::drawingHandle() const {
  ProEDrawingSheet* sheet = getSheet();
  // When the view is on no sheet, every host call below gets a null drawing.
  return sheet && sheet->getDrawing() ? sheet->getDrawing()->getDrawing() : nullptr;
}

bool ProEDrawingView::isOverlay() {
  logEntry("ProEDrawingView::isOverlay");
  ProBoolean overlay = PRO_B_FALSE;
  // A failed query is noted and reads as not an overlay.
  if (ProDrawingViewIsOverlay(drawingHandle(), getView(), &overlay) != PRO_TK_NO_ERROR)
    noteTranslationLoss("the kind of a drawing view");
  return overlay == PRO_B_TRUE;
}

double ProEDrawingView::getScale() {
  logEntry("ProEDrawingView::getScale");
  double scale = 1.0;
  if (ProDrawingViewScaleGet(drawingHandle(), getView(), &scale) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("the scale of a drawing view");
    return 1.0;
  }
  return scale;
}

Transform3d ProEDrawingView::getTransform() {
  logEntry("ProEDrawingView::getTransform");
  // Starts as identity; after a failed call a default Transform3d is returned instead of this
  // matrix.
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  if (ProDrawingViewTransformGet(drawingHandle(), getView(), PRO_B_TRUE, matrix) !=
      PRO_TK_NO_ERROR) {
    noteTranslationLoss("the placement of a drawing view");
    return Transform3d();
  }
  return toTransform3d(matrix);
}

int ProEDrawingView::eraseView() {
  logEntry("ProEDrawingView::eraseView");
  // Returns the host's status as an int for the caller to test; no loss is noted here.
  return ProDrawingViewErase(drawingHandle(), getView());
}

int ProEDrawingView::resumeView() {
  logEntry("ProEDrawingView::resumeView");
  return ProDrawingViewResume(drawingHandle(), getView());
}

bool ProEDrawingView::isErased() {
  logEntry("ProEDrawingView::isErased");
  ProBoolean erased = PRO_B_FALSE;
  // A failed query reads as not erased, and no loss is noted.
  if (ProDrawingViewIsErased(drawingHandle(), getView(), &erased) != PRO_TK_NO_ERROR) return false;
  return erased == PRO_B_TRUE;
}

void ProEDrawingView::getBoundary(Point3d& corner1, Point3d& corner2) {
  logEntry("ProEDrawingView::getBoundary");
  Pro3dPnt outline[2] = {{0, 0, 0}, {0, 0, 0}};
  if (ProDrawingViewOutlineGet(drawingHandle(), getView(), outline) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("the outline of a drawing view");
    // Both corners are zeroed after a failure, whatever the host left in them.
    outline[0][0] = outline[0][1] = outline[0][2] = outline[1][0] = outline[1][1] = outline[1][2] =
        0;
  }
  corner1 = Point3d(outline[0][0], outline[0][1], outline[0][2]);
  corner2 = Point3d(outline[1][0], outline[1][1], outline[1][2]);
}

ProEString ProEDrawingView::getName() {
  logEntry("ProEDrawingView::getName");
  ProName name = {};
  if (ProDrawingViewNameGet(drawingHandle(), getView(), name) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("the name of a drawing view");
    return ProEString();
  }
  return ProEString(name);
}

bool ProEDrawingView::getModelOutline(Point3d& corner1, Point3d& corner2) {
  ProSolid solid = nullptr;
  // A view without a model has no depth; a model the host does not tell loses it.
  ProError status = ProDrawingViewSolidGet(drawingHandle(), getView(), &solid);
  // Not found means the view has no model, which returns false without a loss; any other failure
  // is noted.
  if (status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND)
    noteTranslationLoss("the depth of a drawing view");
  if (status != PRO_TK_NO_ERROR || !solid) return false;
  Pro3dPnt outline[2] = {{0, 0, 0}, {0, 0, 0}};
  if (ProSolidOutlineGet(solid, outline) != PRO_TK_NO_ERROR) {
    noteTranslationLoss("the depth of a drawing view");
    return false;
  }
  Point3d a(outline[0][0], outline[0][1], outline[0][2]);
  Point3d b(outline[1][0], outline[1][1], outline[1][2]);
  // Swaps whole corners, not single coordinates: (5,5,5) and (1,1,1) become (1,1,1) and (5,5,5).
  if (a.x > b.x || a.y > b.y || a.z > b.z) std::swap(a, b);
  corner1 = a;
  corner2 = b;
  return true;
}

bool ProEDrawingView::isClipNeeded() {
  logEntry("ProEDrawingView::isClipNeeded");
  int type = 0, section = -1, visibleArea = 0;
  ProSimprep rep{};
  rep.id = -1;
  // The type and visible-area statuses are not checked; both start at 0, which on its own asks for
  // no clip.
  ProDrawingViewTypeGet(drawingHandle(), getView(), &type);
  if (ProDrawingViewSectionTypeGet(drawingHandle(), getView(), &section) != PRO_TK_NO_ERROR)
    section = -1;
  ProDrawingViewVisibleareaTypeGet(drawingHandle(), getView(), &visibleArea);
  if (ProDrawingViewSimplifiedGet(drawingHandle(), getView(), &rep) != PRO_TK_NO_ERROR) rep.id = -1;
  // Any one reason is enough: a section other than -1, a representation id other than -1, a
  // nonzero visible area, or type 3.
  return type == 3 || visibleArea != 0 || section != -1 || rep.id != -1;
}

bool ProEDrawingView::showSolidData() {
  logEntry("ProEDrawingView::showSolidData");
  ProBoolean exploded = PRO_B_FALSE;
  double eye = 0, size = 0;
  ProDrawingViewExplodedGet(drawingHandle(), getView(), &exploded);
  // A failed perspective query reads as no perspective.
  if (ProDrawingViewPerspectiveScaleGet(drawingHandle(), getView(), &eye, &size) != PRO_TK_NO_ERROR)
    eye = size = 0;
  // A positive eye or size means perspective and gives false, as does an exploded view.
  return !(eye > 0) && !(size > 0) && exploded != PRO_B_TRUE;
}

ProEComponent* ProEDrawingView::getSolid(int& windowId, int& openedWindow) {
  logEntry("ProEDrawingView::getSolid");
  // Cleared first, so every return leaves openedWindow at -1 unless a window is opened below.
  openedWindow = -1;
  ProSolid solid = nullptr;
  // No model, or a failed query, returns null before windowId is set.
  if (ProDrawingViewSolidGet(drawingHandle(), getView(), &solid) != PRO_TK_NO_ERROR || !solid)
    return nullptr;
  if (ProMdlWindowGet(solid, &windowId) != PRO_TK_NO_ERROR) windowId = -1;
  ProMdlType type = PRO_MDL_UNUSED;
  // A failed type query returns null with windowId already set and no window opened.
  if (ProMdlTypeGet(solid, &type) != PRO_TK_NO_ERROR) return nullptr;
  if (type == PRO_MDL_ASSEMBLY) {
    // Only an assembly without a window of its own gets one, and the caller closes only that.
    if (windowId == -1) {
      ProName name = {};
      int window = -1;
      if (ProMdlNameGet(solid, name) == PRO_TK_NO_ERROR &&
          ProObjectwindowCreate(name, PRO_MDL_ASSEMBLY, &window) == PRO_TK_NO_ERROR && window > 0) {
        openedWindow = window;
        ProWindowCurrentSet(window);
      }
    }
  } else if (type != PRO_MDL_PART) {
    return nullptr;
  }
  // The result is the registry wrapper keyed by the solid's handle.
  return ProEObject::getObject<ProEComponent>(ProEObjectKey(static_cast<const void*>(solid)));
}
