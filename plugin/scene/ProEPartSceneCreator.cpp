// ProEPartSceneCreator: whole-part faces grouped by appearance (triangles handed over in the
// reverse of the host's order), the host's texture coordinates of a surface, and the scene
// part's appearance, holes and bodies.
#include "ProEPartSceneCreator.h"
#include "SceneGeometry.h"

#include <ProConfigopt.h>
#include <prodb.h>
#include <vexcore/Logger.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXFace.h>
#include <vexcore/VXPart.h>

#include <map>

#include "Appearances.h"
#include "EntryLog.h"
#include "ProEApp.h"
#include "ProEBodyHolder.h"
#include "ProEColorMap.h"
#include "ProEDocument.h"
#include "HoleRecords.h"
#include "ProEPart.h"
#include "ProESurface.h"
#include "Textures.h"

namespace {

// The surface's own appearance into `props` (true), or the part's.
bool readSurfaceProps(ProEPart* part, ProSurface surface, ProESurfaceProps& props) {
  setDefaultProps(props);
  ProESurface* wrapper = ProEObject::getObject<ProESurface>(ProEObjectKey(surface));
  if (wrapper) {
    wrapper->setPart(part);
    if (wrapper->getProps(props)) return true;
  }
  setDefaultProps(props);
  part->getProps(props);
  return false;
}

// A texture the face can show: an image texture whose file can be read.
bool passesTextureTest(const ProESurfaceProps& props, bool same) {
  return same && props.texturePlacementKind != 1 && props.textureName &&
         props.textureName[0] != '\0' && props.textureType == 2 &&
         isReadableFile(resolveTexturePath(props.textureName));
}


template <class T>
void freeToolkitArray(T*& array) {
  ProArray plain = array;
  ProArrayFree(&plain);
  array = nullptr;
}

// The element as scene arrays: floats, and four ints per triangle with the corners reversed.
struct FaceArrays {
  std::vector<float> vertices;
  std::vector<float> normals;
  std::vector<int> list;

  bool fill(const ProSurfaceTessellationData& e) {
    if (e.n_vertices <= 0 || e.n_facets <= 0 || !e.vertices || !e.normals || !e.facets)
      return false;
    size_t n = static_cast<size_t>(e.n_vertices), m = static_cast<size_t>(e.n_facets);
    vertices.resize(3 * n);
    normals.resize(3 * n);
    list.resize(4 * m);
    for (size_t v = 0; v < n; ++v) {
      for (int k = 0; k < 3; ++k) {
        vertices[3 * v + k] = static_cast<float>(e.vertices[v][k]);
        normals[3 * v + k] = static_cast<float>(e.normals[v][k]);
      }
    }
    for (size_t f = 0; f < m; ++f) {
      list[4 * f] = 3;
      list[4 * f + 1] = e.facets[f][2];
      list[4 * f + 2] = e.facets[f][1];
      list[4 * f + 3] = e.facets[f][0];
    }
    return true;
  }
};

}  // namespace

bool ProEPartSceneCreator::populateFaces(const ProEPartTessellation& record, VXBody* body,
                                         const std::pair<double, double>& params, bool same) {
  logEntry("ProEPartSceneCreator::populateFaces");
  if (!body || !record.part) return false;
  bool whole = true;
  ProEColorMap colors;
  std::map<int, VXFace*> faces;
  int currentIsPart = -1;  // asked once, when a face first needs it
  FaceArrays arrays;
  std::vector<float> uv;
  ProSurfaceTessellationData* elements = record.tessellation.get();
  int count = 0;
  if (!record.tessellation.readSize(&count)) return false;

  for (int i = 0; i < count; ++i) {
    const ProSurfaceTessellationData& element = elements[i];
    if (!arrays.fill(element)) continue;
    // Every surface starts from the default, so none inherits the surface before it.
    ProESurfaceProps props;
    int c = readSurfaceProps(record.part, element.surface, props) ? colors.add(props) : -1;

    bool textured = passesTextureTest(props, same);
    ProEString name;
    Transform3d transform;
    if (textured) {
      tessellateSurface(record.part, element, params, uv);
      textured = !uv.empty();
    }
    if (textured) {
      name = getTextureBaseName(props.textureName);
      getTextureTransform(props, transform);
    }

    int n = element.n_vertices;
    int listLength = static_cast<int>(arrays.list.size());
    auto found = faces.find(c);
    if (found != faces.end()) {
      if (found->second->setFacets(n, arrays.vertices.data(), arrays.normals.data(), listLength,
                                   arrays.list.data(), 0) != VX_SUCCESS)
        whole = false;
      if (textured) found->second->setTextureParams(name.GetString(), 1.0, n, uv.data(), transform);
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
      textured =
          face->setTextureParams(name.GetString(), 1.0, n, uv.data(), transform) == VX_SUCCESS;
    if (!textured && same) {
      bool appearance = c >= 0;
      if (!appearance) {
        if (currentIsPart < 0) {
          ProEDocument* current = ProEApp::getInstance().getCurrent();
          currentIsPart = current && current->getType() == PRO_MDL_PART ? 1 : 0;
        }
        appearance = currentIsPart == 1;
      }
      if (appearance) face->setAppearance(getFloatAppearance(props));
    }
    faces[c] = face;
  }
  return whole;
}

void ProEPartSceneCreator::tessellateSurface(ProEPart* part,
                                             const ProSurfaceTessellationData& element,
                                             const std::pair<double, double>& params,
                                             std::vector<float>& uv) {
  logEntry("ProEPartSceneCreator::tessellateSurface");
  uv.clear();
  int id = -1;
  if (!part || ProSurfaceIdGet(element.surface, &id) != PRO_TK_NO_ERROR) return;
  ProESurfaceProps props;
  readSurfaceProps(part, element.surface, props);
  ProSurfaceTextureRecord texture{};
  texture.placementKind = props.texturePlacementKind;
  if (texture.placementKind != 4)
    for (int k = 0; k < 12; ++k) texture.placement[k] = props.texturePlacement[k];

  int vertexCount = 0, facetCount = 0;
  Pro3dPnt* vertices = nullptr;
  ProVector* normals = nullptr;
  float(*coordinates)[2] = nullptr;
  int(*facets)[3] = nullptr;
  int status = prodb_surface_tessellation(part->getModel(), id, params.first, params.second,
                                          &texture, &vertexCount, &vertices, &normals, &coordinates,
                                          &facetCount, &facets);
  // Coordinates of another triangulation would be read past their end or land on the wrong
  // vertices: they are only taken one per vertex of the element.
  if (status == 0 && coordinates && vertexCount == element.n_vertices)
    uv.assign(&coordinates[0][0], &coordinates[0][0] + 2 * static_cast<size_t>(vertexCount));
  freeToolkitArray(vertices);
  freeToolkitArray(normals);
  freeToolkitArray(coordinates);
  freeToolkitArray(facets);
}

bool hostOptionIsNo(const wchar_t* option) {
  ProPath value = {};
  ProConfigoptGet(option, value);
  return ProEString(value).CompareNoCase("NO") == 0;
}

bool ProEPartSceneCreator::populatePart(ProEPart* part, VXConfiguration* configuration,
                                        VXPart* scenePart) {
  logEntry("ProEPartSceneCreator::populatePart");
  if (!part) return true;
  ProEBodyHolder& holder = ProEBodyHolder::getInstance();
  int index = part->getBodyIndex();
  double factor = part->getMetreFactor();
  for (const ProEHoleProps& hole : holder.getHoles(index))
    addHoleProps(factor, Transform3d(), configuration, hole);

  ProESurfaceProps props;
  setDefaultProps(props);
  if (!hostOptionIsNo(L"COLOR")) {
    part->getProps(props);
    if (hostOptionIsNo(L"TRANSPARENCY")) props.transparency = 0.0;
  }
  bool attached = true;
  if (scenePart) {
    scenePart->setAppearance(getFloatAppearance(props), false);
    if (VXBody* body = holder.getBody(index))
      attached = scenePart->addBody(body) == VX_SUCCESS && attached;
    if (VXBody* curves = holder.getBody(index + 1))
      attached = scenePart->addBody(curves) == VX_SUCCESS && attached;
  }
  holder.addMassProps(index);
  return attached;
}
