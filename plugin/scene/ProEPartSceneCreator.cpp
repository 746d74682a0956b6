// ProEPartSceneCreator: whole-part faces grouped by appearance (triangles handed over in the
// reverse of the host's order), the host's texture coordinates of a surface, and the scene
// part's appearance, holes and bodies.
#include "ProEPartSceneCreator.h"

#include <prodb.h>
#include <vexcore/Logger.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXFace.h>
#include <vexcore/VXPart.h>

#include <map>

#include "AppearanceOptions.h"
#include "Appearances.h"
#include "EntryLog.h"
#include "FaceArrays.h"
#include "HoleRecords.h"
#include "PartSurfaces.h"
#include "ProEApp.h"
#include "ProEBodyHolder.h"
#include "ProEColorMap.h"
#include "ProEDocument.h"
#include "ProEPart.h"
#include "SurfaceTessellation.h"
#include "Textures.h"
#include "TranslationLosses.h"

bool ProEPartSceneCreator::populateFaces(const ProEPartTessellation& record, VXBody* body,
                                         const std::pair<double, double>& params, bool same) {
  logEntry("ProEPartSceneCreator::populateFaces");
  if (!body || !record.part) return false;
  // Turns false only when a face is not made or its triangles are refused; a failed texture or
  // colour is only noted.
  bool whole = true;
  ProEColorMap colors;
  // Maps a colour index to its face: later surfaces with the same index add their triangles to
  // that face. Index -1 gathers every surface whose props could not be read.
  std::map<int, VXFace*> faces;
  int currentIsPart = -1;  // asked once, when a face first needs it
  FaceArrays arrays;
  std::vector<float> uv;
  ProSurfaceTessellationData* elements = record.tessellation.get();
  int count = 0;
  // An unreadable count returns false before any face is made.
  if (!record.tessellation.readSize(&count)) return false;

  for (int i = 0; i < count; ++i) {
    const ProSurfaceTessellationData& element = elements[i];
    if (!arrays.fill(element, 1.0)) continue;  // in metres already
    // Every surface starts from the default, so none inherits the surface before it.
    ProESurfaceProps props;
    // A failed read gives index -1; otherwise colors.add gives the index shared by equal props.
    int c = readSurfaceProps(record.part, element.surface, props) ? colors.add(props) : -1;

    // A texture the face can show: an image texture whose file can be read.
    bool textured = same && hasTextureFile(props);
    ProEString name;
    Transform3d transform;
    if (textured) {
      // When no coordinates come back, the texture is noted as lost and the face falls back to the
      // colour branch.
      tessellateSurface(record.part, element, params, uv);
      textured = noteUnlessDone(
          !uv.empty(), [&] { return "the texture of a face of " + record.part->getName(); });
    }
    if (textured) {
      name = getTextureBaseName(props.textureName);
      getTextureTransform(props, transform);
    }

    int n = element.n_vertices;
    int listLength = arrays.listLength();
    auto found = faces.find(c);
    // An existing face gets the triangles, and the texture if there is one, but never a new
    // appearance, so the first surface of each index decides the face's colour.
    if (found != faces.end()) {
      if (found->second->setFacets(n, arrays.vertices.data(), arrays.normals.data(), listLength,
                                   arrays.list.data(), 0) != VX_SUCCESS)
        whole = false;
      if (textured)
        noteUnlessDone(found->second->setTextureParams(name.GetString(), 1.0, n, uv.data(),
                                                       transform) == VX_SUCCESS,
                       [&] { return "the texture of a face of " + record.part->getName(); });
      continue;
    }
    VXFace* face = nullptr;
    if (body->createFace(&face, nullptr, false) != VX_SUCCESS || !face) {
      whole = false;
      continue;
    }
    if (face->setFacets(n, arrays.vertices.data(), arrays.normals.data(), listLength,
                        arrays.list.data(), 0) != VX_SUCCESS)
      whole = false;
    if (textured)
      textured = noteUnlessDone(
          face->setTextureParams(name.GetString(), 1.0, n, uv.data(), transform) == VX_SUCCESS,
          [&] { return "the texture of a face of " + record.part->getName(); });
    // An untextured face takes `props` as its appearance; for index -1 it does so only when the
    // host's current document is a part, which is asked at most once per call.
    if (!textured && same) {
      bool appearance = c >= 0;
      if (!appearance) {
        if (currentIsPart < 0) {
          ProEDocument* current = ProEApp::getInstance().getCurrent();
          currentIsPart = current && current->getType() == PRO_MDL_PART ? 1 : 0;
        }
        appearance = currentIsPart == 1;
      }
      if (appearance)
        noteUnlessDone(face->setAppearance(getFloatAppearance(props)) == VX_SUCCESS,
                       [&] { return "the colour of a face of " + record.part->getName(); });
    }
    // Recorded even when setFacets failed, so later surfaces of this index still join this face.
    faces[c] = face;
  }
  return whole;
}

void ProEPartSceneCreator::tessellateSurface(ProEPart* part,
                                             const ProSurfaceTessellationData& element,
                                             const std::pair<double, double>& params,
                                             std::vector<float>& uv) {
  logEntry("ProEPartSceneCreator::tessellateSurface");
  // Cleared first, so every early return leaves the coordinates empty.
  uv.clear();
  int id = -1;
  if (!part || ProSurfaceIdGet(element.surface, &id) != PRO_TK_NO_ERROR) return;
  ProESurfaceProps props;
  readSurfaceProps(part, element.surface, props);
  HostSurfaceMesh mesh;
  // The host's tessellation of this one surface at the same params, using the surface's own props.
  int status = readSurfaceTessellation(part, id, params, props, &mesh);
  // Coordinates of another triangulation would be read past their end or land on the wrong
  // vertices: they are only taken one per vertex of the element.
  if (status == 0 && mesh.hasCoordinatesPerVertex() && mesh.vertexCount == element.n_vertices)
    uv.assign(&mesh.coordinates.get()[0][0],
              &mesh.coordinates.get()[0][0] + 2 * static_cast<size_t>(mesh.vertexCount));
}

bool ProEPartSceneCreator::populatePart(ProEPart* part, VXConfiguration* configuration,
                                        VXPart* scenePart) {
  logEntry("ProEPartSceneCreator::populatePart");
  // A null part counts as success.
  if (!part) return true;
  ProEBodyHolder& holder = ProEBodyHolder::getInstance();
  int index = part->getBodyIndex();
  double factor = part->getMetreFactor();
  for (const ProEHoleProps& hole : holder.getHoles(index))
    addHoleProps(factor, Transform3d(), configuration, hole);

  ProESurfaceProps props;
  setDefaultProps(props);
  // Colour and transparency are read only when the colour option is on; otherwise the defaults
  // stand.
  if (colourOptionOn([&] { return "the colour of " + part->getName(); })) {
    part->getProps(props);
    applyTransparencyOption(props, [&] { return "the transparency of " + part->getName(); });
  }
  bool attached = true;
  if (scenePart) {
    noteUnlessDone(scenePart->setAppearance(getFloatAppearance(props), false) == VX_SUCCESS,
                   "the colour of " + part->getName());
    // The face body at `index` and the curve body at `index + 1` are added when the holder has
    // them; a refused add makes the result false, while a missing body or a missing scene part
    // leaves it true.
    if (VXBody* body = holder.getBody(index))
      attached = scenePart->addBody(body) == VX_SUCCESS && attached;
    if (VXBody* curves = holder.getBody(index + 1))
      attached = scenePart->addBody(curves) == VX_SUCCESS && attached;
  }
  // Mass properties are added even without a scene part.
  holder.addMassProps(index);
  return attached;
}
