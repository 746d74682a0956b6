// ProEPart::populateTexturedFaces, the per-surface route: each surface tessellated on its own,
// textured surfaces unrolled with one (u, v) per corner and their images taken into the scene,
// faces shared by colour index as on the whole-part route.
#include <prodb.h>
#include <vexcore/Logger.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXFace.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Appearances.h"
#include "EntryLog.h"
#include "FaceArrays.h"
#include "PartSurfaces.h"
#include "ProEColorMap.h"
#include "ProEPart.h"
#include "SurfaceTessellation.h"
#include "TextureImages.h"
#include "Textures.h"
#include "TranslationLosses.h"

namespace {

void warnSkipped(const char* why, int id) {
  Logger::getLogger(nullptr)->warn(
      ProEString("ProEPart::populateTexturedFaces: surface %d left out: %s", id, why).GetString());
}

// A surface the host or the scene refused is missing from the file: the user is told.
void leaveOut(ProEPart* part, const char* why, int id) {
  warnSkipped(why, id);
  noteTranslationLoss("a face of " + part->getName());
}

}  // namespace

bool ProEPart::populateTexturedFaces(VXScene* scene, VXBody* faceBody, bool hasTextures) {
  logEntry("ProEPart::populateTexturedFaces");
  if (!faceBody) return false;
  std::vector<ProSurface> surfaces = collectPartSurfaces(this);
  if (surfaces.empty()) return true;
  // The same for every surface: asked once.
  const std::pair<double, double> quality = getTessellationParams();
  const std::pair<double, double> finest{0.0, 0.0};
  const bool same = compareAppearance();
  const double factor = getMetreFactor();

  bool whole = true;
  ProEColorMap colors;
  // By colour index and the texture the face names (empty for none): a face whose vertices
  // have texture coordinates never takes a surface without them, nor the other way round.
  std::map<std::pair<int, std::string>, VXFace*> faces;
  FaceArrays arrays;
  for (ProSurface surface : surfaces) {
    int id = -1;
    if (ProSurfaceIdGet(surface, &id) != PRO_TK_NO_ERROR) {
      leaveOut(this, "no id", id);
      continue;
    }
    ProESurfaceProps props;
    int c = readSurfaceProps(this, surface, props) ? colors.add(props) : -1;
    bool usable = hasTextures && hasTextureFile(props);

    HostSurfaceMesh mesh;
    if (readSurfaceTessellation(this, id, usable ? finest : quality, props, &mesh) != 0) {
      leaveOut(this, "the host did not tessellate it", id);
      continue;
    }
    // A texture needs one (u, v) per vertex and an image the scene took.
    bool textured = usable && noteUnlessDone(mesh.hasCoordinatesPerVertex(), [&] {
                      return "the texture of a face of " + getName();
                    });
    ProEString name;
    if (textured) {
      name = takeTextureIntoScene(scene, props.textureName);
      textured = !name.IsEmpty();
    }
    ProSurfaceTessellationData element = mesh.asElement(surface);
    bool filled = textured ? arrays.fillUnrolled(element, factor, mesh.coordinates.get())
                           : arrays.fill(element, factor);
    if (!filled) {
      warnSkipped("no triangles", id);
      continue;
    }

    bool named = textured && same;
    Transform3d transform;
    if (named) getTextureTransform(props, transform);
    std::pair<int, std::string> key{c, named ? name.GetString() : ""};
    auto found = faces.find(key);
    VXFace* face = found != faces.end() ? found->second : nullptr;
    bool isNew = !face;
    if (isNew && (faceBody->createFace(&face, nullptr, false) != VX_SUCCESS || !face)) {
      warnSkipped("the scene made no face", id);
      whole = false;
      continue;
    }
    if (face->setFacets(arrays.vertexCount(), arrays.vertices.data(), arrays.normals.data(),
                        arrays.listLength(), arrays.list.data(), 0) != VX_SUCCESS) {
      warnSkipped("the scene did not take its triangles", id);
      whole = false;
      if (isNew) faces[key] = face;
      continue;
    }
    bool showsTexture =
        named && face->setTextureParams(name.GetString(), 1.0, arrays.vertexCount(),
                                        arrays.coordinates.data(), transform) == VX_SUCCESS;
    if (named && !showsTexture) noteTranslationLoss("the texture of a face of " + getName());
    // Vertices without coordinates on a face with them would keep the file from being written.
    if (named && !showsTexture && !isNew) whole = false;
    if (isNew) {
      if (!showsTexture && same)
        noteUnlessDone(face->setAppearance(getFloatAppearance(props)) == VX_SUCCESS,
                       [&] { return "the colour of a face of " + getName(); });
      faces[key] = face;
    }
  }
  return whole;
}
