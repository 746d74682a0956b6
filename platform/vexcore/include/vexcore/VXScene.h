// VXScene: the scene a publish builds. It owns every object created in it (configurations,
// bodies, textures, the drawing, stamps) and frees them all in destroyScene; callers never delete
// scene objects. serialize writes it as a viewer file.
#pragma once

#include "vexcore/ConfigParam.h"
#include "vexcore/ExportParams.h"
#include "vexcore/ImageData.h"
#include "vexcore/Outcome.h"
#include "vexcore/SceneParam.h"

class VXBody;
class VXConfiguration;
class VXDrawing;
class VXStamp;

namespace vexcore {
struct SceneState;
namespace model {
struct Scene;
}
}  // namespace vexcore

class VXScene {
 public:
  // A new empty scene with the header texts. Failure injection: "VXScene::createScene".
  static OUTCOME createScene(const SceneParam& param, VXScene** scene);
  // Frees the scene and every object in it. A null scene gives VX_BAD_ARGUMENT.
  static OUTCOME destroyScene(VXScene* scene);

  // Writes the viewer file at `path` (Windows form or POSIX), replacing it only when the whole
  // file was written. Failure injection: "VXScene::serialize".
  OUTCOME serialize(const char* path, const ExportParams& params);
  // Why the last serialize failed, as one sentence that names the file and the system's reason
  // ("cannot create a temporary file for \"/out/a.vPRT\": Not a directory"); empty when it wrote
  // the file or none was asked for. The text lives until the next serialize or destroyScene.
  const char* getWriteError() const;

  // The name the viewer shows for the scene.
  OUTCOME setDisplayFileName(const char* name);
  const char* getDisplayFileName() const;

  // A configuration. `previewPath` names a bitmap (Windows form or POSIX; null or empty for
  // none) shown at width x height: it is read at once, so the file may be deleted afterwards; a
  // preview that cannot be read is logged and left out, the configuration is made all the same.
  // The file keeps no path of the bitmap: its name there is the configuration's name with the
  // bitmap's extension.
  OUTCOME createConfiguration(const ConfigParam& param, VXConfiguration** configuration,
                              const char* previewPath, int width, int height);
  // The scene's drawing; a scene has at most one.
  OUTCOME createDrawing(VXDrawing** drawing);
  // A body: `kind` 0 for faces, 1 for curves (either may hold faces and edges). Names may
  // repeat. `alias` (may be null) and `flag` are kept as given.
  OUTCOME createBody(const char* name, VXBody** body, int kind, const char* alias, bool flag);
  OUTCOME createStamp(const char* name, VXStamp** stamp);
  // A texture that faces name through VXFace::setTextureParams. `tiling`: 0 clamp, 1 mirrored
  // repeat, 2 repeat; `nearestFilter` turns smoothing off. Empty image data makes a texture that
  // keeps only its name; a later createTexture of that name adds the image. A name that already
  // has an image gives VX_FAILURE (the first stays); a picture over 2^26 pixels, which no viewer
  // file holds, VX_BAD_ARGUMENT.
  OUTCOME createTexture(const char* name, double scale, const ImageData& image, int tiling,
                        bool nearestFilter);
  // True when a texture of that name holds an image.
  bool isTextureDataPresent(const char* name) const;
  // Lets go of the preview bitmap files. They were read when their configuration was made, so
  // this always succeeds and the files may be deleted at any time.
  OUTCOME releaseBMPHandle();

  // The scene's data (src/model/SceneModel.h), for the library's writer and tests.
  const vexcore::model::Scene& getModel() const;
  vexcore::SceneState& state() const { return *state_; }

  VXScene(const VXScene&) = delete;
  VXScene& operator=(const VXScene&) = delete;

 private:
  VXScene();
  ~VXScene();
  vexcore::SceneState* state_;
};
