// The codes the plug-in writes into the scene library's export parameters: the length unit,
// the kind of scene and the display mode, as the record shared with the scene library fixes them.
#pragma once

enum SceneUnitCode : int {
  kSceneUnitUnknown = -1,
  kSceneUnitMillimetre = 0,
  kSceneUnitCentimetre = 1,
  kSceneUnitMetre = 2,
  kSceneUnitInch = 3,
  kSceneUnitFoot = 4,
  kSceneUnitOther = 8,
};

enum SceneKind : int {
  kScenePart = 0,
  kSceneAssembly = 1,
  kSceneDrawing = 2,
};

enum SceneDisplayMode : int {
  kDisplayShaded = 0,
  kDisplayWireFrame = 2,
};
