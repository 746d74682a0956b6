// ProEDrawingSceneCreator: the chosen sheets of a drawing as scene sheets: each filled with its
// 2D content from a DXF export of the host (vexsheet2), one scene view per drawing view, and the
// 3D content of each view's part or assembly, whose bodies are built once per drawing.
#pragma once

#include <vexcore/Matrix3d.h>
#include <vexcore/Point3d.h>

#include <vector>

#include "ProEString.h"
#include "ProESurfaceProps.h"

class ProEAssembly;
class ProEDrawing;
class ProEDrawingSheet;
class ProEDrawingView;
class ProEPart;
class VXAssembly;
class VXDrawing;
class VXPart;
class VXScene;
class VXView;

class ProEDrawingSceneCreator {
 public:
  // Fills the scene drawing with the drawing's selected sheets. The host's current sheet, the
  // views' shown or erased state and the current window are as before afterwards, also when
  // something throws. Always true.
  static bool populateScene(ProEDrawing* drawing, VXDrawing* sceneDrawing, VXScene* scene);
  // The 3D content of a view: its part's bodies (built once, listed in `populatedModels`).
  static void populateView(ProEDrawingSheet* sheet, ProEDrawingView* view, VXScene* scene,
                           VXView* sceneView, std::vector<ProEString>& populatedModels);
  // How far behind the sheet a view's 3D content lies, from its model's box (corners p, q), the
  // view's rotation and scale: between 100 and 1000, else 1000.
  static double getViewExtent(const Point3d& p, const Point3d& q, const Matrix3d& rotation,
                              double scale);
  static bool processViewPart(ProEPart* part, VXView* sceneView, VXPart* scenePart);
  // One level of a view's assembly: its displayed parts and all its sub-assemblies (plain model
  // names), then the level's in-place geometry.
  static bool populateDrawAssm(ProEAssembly* assembly, VXView* sceneView, VXAssembly* level);
  static bool processVXDrawPart(VXView* sceneView, VXPart* scenePart, ProEPart* part,
                                const ProESurfaceProps& props);
};
