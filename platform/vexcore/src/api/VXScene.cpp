// VXScene: creation and destruction, the scene-level objects (configurations, drawing, bodies,
// stamps, textures) and serialize, which hands the data to the viewer-file writer.
#include "vexcore/VXScene.h"

#include <string>

#include "api/ImageFiles.h"
#include "api/SceneState.h"
#include "file/ImageCodec.h"
#include "file/ViewerFile.h"
#include "vexcore/Logger.h"

using vexcore::fail;
using vexcore::injectedOutcome;
namespace model = vexcore::model;

// The scene owns its state through a raw pointer that the destructor deletes.
VXScene::VXScene() : state_(new vexcore::SceneState(this)) {}

VXScene::~VXScene() { delete state_; }

// The out pointer is cleared before the injected outcome is checked, so every failure after the
// null check leaves it null. The header takes its title, version and build from param.
OUTCOME VXScene::createScene(const SceneParam& param, VXScene** scene) {
  const char* call = "VXScene::createScene";
  if (!scene) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *scene = nullptr;
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  auto* s = new VXScene();
  s->state_->model.header = {param.getTitle().str(), param.getVersion().str(),
                             param.getBuild().str()};
  *scene = s;
  return VX_SUCCESS;
}

OUTCOME VXScene::destroyScene(VXScene* scene) {
  if (!scene) return fail(VX_BAD_ARGUMENT, "VXScene::destroyScene", "null scene");
  delete scene;
  return VX_SUCCESS;
}

// writeError is cleared on each call and then holds the reason for the latest failure, which
// getWriteError returns. The export settings are copied into the model before the writer runs, so
// they stay in the model even when the write fails. The password from params goes only to the
// writer.
OUTCOME VXScene::serialize(const char* path, const ExportParams& params) {
  const char* call = "VXScene::serialize";
  std::string& why = state_->writeError;
  why.clear();
  auto refuse = [&](OUTCOME outcome, const std::string& reason) {
    why = reason;
    return fail(outcome, call, reason);
  };
  if (!path || !*path) return refuse(VX_BAD_ARGUMENT, "no path");
  // An injected failure records its reason directly and returns without calling fail.
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) {
    why = "the scene library refused the write (injected failure)";
    return o;
  }
  if (!params.viewTransform.isFinite()) return refuse(VX_BAD_ARGUMENT, "view transform not finite");
  model::ExportSettings& e = state_->model.exportSettings;
  e.present = true;
  e.previousExportCrashed = params.previousExportCrashed;
  e.shadedSolids = params.shadedSolids;
  e.enableViewerTools = params.enableViewerTools;
  e.measure = params.measure;
  e.stl = params.stl;
  e.shaded = params.shaded;
  e.hiddenLines = params.hiddenLines;
  e.unitCode = params.unitCode;
  e.displayMode = params.displayMode;
  e.sceneKind = params.sceneKind;
  e.viewTransform = vexcore::toModel(params.viewTransform);
  e.backgroundColor = params.backgroundColor;
  std::string error;
  if (!vexcore::file::writeViewerFile(state_->model, path, params.getPassword(), &error))
    return refuse(VX_IO_ERROR, error);
  return VX_SUCCESS;
}

const char* VXScene::getWriteError() const { return state_->writeError.c_str(); }

OUTCOME VXScene::setDisplayFileName(const char* name) {
  if (!name) return fail(VX_BAD_ARGUMENT, "VXScene::setDisplayFileName", "null name");
  state_->model.displayFileName = name;
  return VX_SUCCESS;
}

const char* VXScene::getDisplayFileName() const { return state_->model.displayFileName.c_str(); }

namespace {

// The name a configuration's preview is kept under: the configuration's own name with the
// picture's extension. The picture's path is local (often a random temporary file): kept, it
// would disclose the folder and make two publishes of one model differ.
std::string previewName(const std::string& configuration, const char* picture) {
  // For configuration Default, C:\tmp\ab12.png gives Default.png. /tmp/a.b/pic gives just Default,
  // because its only dot comes before the last slash. No picture gives an empty name.
  if (!picture || !*picture) return "";
  std::string path = picture;
  size_t slash = path.find_last_of("\\/");
  size_t dot = path.rfind('.');
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return configuration + (hasExtension ? path.substr(dot) : std::string());
}

}  // namespace

// A preview that cannot be read is dropped and the configuration is still made, while the given
// width and height are stored either way. The name must be set before previewName is called, since
// the stored preview name is derived from it.
OUTCOME VXScene::createConfiguration(const ConfigParam& param, VXConfiguration** configuration,
                                     const char* previewPath, int width, int height) {
  const char* call = "VXScene::createConfiguration";
  if (!configuration) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *configuration = nullptr;
  if (width < 0 || height < 0) return fail(VX_BAD_ARGUMENT, call, "negative preview size");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  ImageData preview;
  if (previewPath && *previewPath &&
      vexcore::readImageFile(previewPath, &preview, false, call) != VX_SUCCESS) {
    // The configuration is still worth publishing without its picture.
    preview.clear();
  }
  VXConfiguration* c = state_->addConfiguration();
  model::Configuration& m = state_->configuration(c->index());
  m.name = param.getName().str();
  m.previewPath = previewName(m.name, previewPath);
  m.previewWidth = width;
  m.previewHeight = height;
  // Kept as the file will hold it: a raw picture per configuration would outgrow the file.
  m.preview = state_->previews.encode(vexcore::toModelImage(preview));
  *configuration = c;
  return VX_SUCCESS;
}

// A scene holds at most one drawing. The injected outcome is consulted before the existing-drawing
// check, so an injected failure is returned even when a drawing already exists.
OUTCOME VXScene::createDrawing(VXDrawing** drawing) {
  const char* call = "VXScene::createDrawing";
  if (!drawing) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *drawing = nullptr;
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  if (state_->drawing) return fail(VX_FAILURE, call, "the scene has a drawing already");
  *drawing = state_->addDrawing();
  return VX_SUCCESS;
}

// Kind 0 makes a body of faces and kind 1 one of curves; any other value fails. A null alias is
// stored as empty.
OUTCOME VXScene::createBody(const char* name, VXBody** body, int kind, const char* alias,
                            bool flag) {
  const char* call = "VXScene::createBody";
  if (!body) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *body = nullptr;
  if (!name) return fail(VX_BAD_ARGUMENT, call, "null name");
  if (kind != 0 && kind != 1) return fail(VX_BAD_ARGUMENT, call, "unknown body kind");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  VXBody* b = state_->addBody();
  model::Body& m = state_->body(b->index());
  m.name = name;
  m.alias = alias ? alias : "";
  m.flag = flag;
  m.kind = kind == 0 ? model::BodyKind::Faces : model::BodyKind::Curves;
  *body = b;
  return VX_SUCCESS;
}

OUTCOME VXScene::createStamp(const char* name, VXStamp** stamp) {
  const char* call = "VXScene::createStamp";
  if (!stamp) return fail(VX_BAD_ARGUMENT, call, "null out pointer");
  *stamp = nullptr;
  if (!name) return fail(VX_BAD_ARGUMENT, call, "null name");
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  VXStamp* s = state_->addStamp();
  // The name is set on the last entry of model.stamps, so this depends on addStamp having appended
  // the new stamp there.
  state_->model.stamps.back().name = name;
  *stamp = s;
  return VX_SUCCESS;
}

// Requires a non-empty name, a finite positive scale and tiling 0, 1 or 2. The pixel count is
// multiplied in size_t, so a size such as 50000 by 50000, past the int range, is still compared
// correctly.
OUTCOME VXScene::createTexture(const char* name, double scale, const ImageData& image, int tiling,
                               bool nearestFilter) {
  const char* call = "VXScene::createTexture";
  if (!name || !*name) return fail(VX_BAD_ARGUMENT, call, "no texture name");
  if (!std::isfinite(scale) || scale <= 0.0) return fail(VX_BAD_ARGUMENT, call, "bad scale");
  if (tiling < 0 || tiling > 2) return fail(VX_BAD_ARGUMENT, call, "unknown tiling");
  // The viewer file holds no larger picture: taking one would fail the whole write later.
  if (std::size_t(image.getWidth()) * std::size_t(image.getHeight()) >
      vexcore::file::kMaxImagePixels)
    return fail(VX_BAD_ARGUMENT, call,
                std::string("picture over ") + std::to_string(vexcore::file::kMaxImagePixels) +
                    " pixels: " + name);
  if (OUTCOME o = injectedOutcome(call); o != VX_SUCCESS) return o;
  // A texture already listed under this exact name but without an image is filled in place. One
  // that already has an image makes this call fail, so a picture is never replaced.
  for (model::Texture& t : state_->model.textures) {
    if (t.name != name) continue;
    if (!t.image.empty()) return fail(VX_FAILURE, call, std::string("texture exists: ") + name);
    t.scale = scale;
    t.tiling = tiling;
    t.nearestFilter = nearestFilter;
    t.image = vexcore::toModelImage(image);
    return VX_SUCCESS;
  }
  // No texture had the name, so a new one is appended.
  model::Texture t;
  t.name = name;
  t.scale = scale;
  t.tiling = tiling;
  t.nearestFilter = nearestFilter;
  t.image = vexcore::toModelImage(image);
  state_->model.textures.push_back(std::move(t));
  return VX_SUCCESS;
}

// Only the first texture with the name counts; a null name, an unknown name or an entry without an
// image all give false.
bool VXScene::isTextureDataPresent(const char* name) const {
  if (!name) return false;
  for (const model::Texture& t : state_->model.textures)
    if (t.name == name) return !t.image.empty();
  return false;
}

OUTCOME VXScene::releaseBMPHandle() { return VX_SUCCESS; }

// The reference points into the scene's own state and lives only as long as the scene.
const vexcore::model::Scene& VXScene::getModel() const { return state_->model; }
