// ProEInplace's writing half: an assembly level's in-place body (faces of its surfaces, textured
// when the host option asks for it, and of its harnesses, edges of its curves), its datum body
// (datum rectangles) and its hole records.
#include <ProArray.h>
#include <vexcore/VXAssembly.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXConfiguration.h>
#include <vexcore/VXFace.h>
#include <vexcore/VXPart.h>
#include <vexcore/VXScene.h>

#include <map>
#include <optional>
#include <vector>

#include "AppearanceOptions.h"
#include "Appearances.h"
#include "EntryLog.h"
#include "FaceArrays.h"
#include "HostOptions.h"
#include "HoleRecords.h"
#include "ProEArray.h"
#include "ProEAssembly.h"
#include "ProEColorMap.h"
#include "ProECurve.h"
#include "ProEDatumSurface.h"
#include "ProEExportSettings.h"
#include "ProEInplace.h"
#include "ProEPart.h"
#include "ProESurface.h"
#include "ProEUnit.h"
#include "SceneGeometry.h"
#include "SurfaceTessellation.h"
#include "TextureImages.h"
#include "Textures.h"
#include "TranslationLosses.h"

namespace {

// The scale every length of a level's own geometry and its holes gets: the model's length-unit
// factor divided by kInchesPerMetre. Callers test it with !(s > 0.0), so zero, negative and NaN
// all count as no unit.
double metresOf(ProEComponent* model) {
  return model->getLengthUnit().factor / kInchesPerMetre;
}


}  // namespace

// Builds the level's scene bodies from the handle lists already held in curves_, surfaces_,
// harnesses_ and datumSurfaces_, then reads the holes again. body_ is made only when there are
// curves, surfaces or harnesses. datumBody_ is made only when there are datum surfaces and the
// stored settings export datums. placement_ is kept for addHoles, which runs later. A return after
// a failed body creation comes before holes_.clear(), so holes_ keeps its earlier content.
void ProEInplace::populate(VXScene* scene, ProEAssembly* assembly, Transform3d placement) {
  // With either pointer null nothing changes, not even placement_.
  if (!scene || !assembly) return;
  placement_ = placement;
  // Every length of the level's own geometry is scaled by its unit: without it none is placed.
  if (!(metresOf(assembly) > 0.0)) {
    // The loss is noted only when there was geometry to lose. Datum surfaces count here even when
    // the settings would not export them.
    if (!curves_.empty() || !surfaces_.empty() || !harnesses_.empty() || !datumSurfaces_.empty())
      noteTranslationLoss("the in-place geometry of " + assembly->getName());
    // Clearing both bodies and the holes makes createInPlaceFeature, createDatumFeature,
    // addDatumBody and addHoles add nothing for this level.
    body_ = datumBody_ = nullptr;
    holes_.clear();
    return;
  }
  if (!curves_.empty() || !surfaces_.empty() || !harnesses_.empty()) {
    // A failed call or a null body stops here, so neither the datum body nor the holes of this
    // level are built.
    if (scene->createBody("inPlace", &body_, 1, nullptr, false) != VX_SUCCESS || !body_) {
      noteTranslationLoss("the in-place geometry of " + assembly->getName());
      body_ = nullptr;
      return;
    }
    // A transform the body refused is only noted; the body is still filled.
    noteUnlessDone(body_->setTransform(assembly->getTransform(false)) == VX_SUCCESS,
                   "the in-place geometry of " + assembly->getName());
  }
  // Read once, then used both to make datumBody_ and to fill it.
  bool datums = ProEExportSettings::getInstance()->isExportDatums(kStoredKind);
  if (!datumSurfaces_.empty() && datums) {
    if (scene->createBody("inPlace", &datumBody_, 1, nullptr, false) != VX_SUCCESS || !datumBody_) {
      noteTranslationLoss("the datum planes of " + assembly->getName());
      datumBody_ = nullptr;
      return;
    }
  }
  // hostOptionIs gives an optional. A false answer skips textures silently. An empty one still
  // notes a texture loss for each surface that has a texture file.
  if (body_ && !surfaces_.empty()) populateSurfaces(scene, assembly, hostOptionIs(L"texture", "yes"));
  if (body_ && !curves_.empty()) populateCurves(assembly);
  if (body_ && !harnesses_.empty()) populateHarness(assembly);
  // The datum corners get the same placement that was saved in placement_ above.
  if (datumBody_ && datums) populateDatumSurfaces(assembly, placement);
  holes_.clear();
  // The holes come from the assembly's own model; addHoles later scales them by its unit and
  // places them with placement_.
  findHoleProps(holes_, static_cast<ProSolid>(assembly->getModel()));
}

// Fills props in tiers: defaults first, then the surface's own props, then the assembly's. It goes
// back to defaults when the surface has none and the assembly's getProps returns 0. With the
// colour option off, props stay at the defaults and the transparency option is not applied.
void ProEInplace::getSurfaceColor(ProEAssembly* assembly, ProESurfaceProps& props,
                                  ProESurface* surface) {
  setDefaultProps(props);
  if (!colourOptionOn([&] { return "the colour of a surface of " + assembly->getName(); })) return;
  if (!surface->getProps(props) && assembly->getProps(props) == 0) setDefaultProps(props);
  applyTransparencyOption(
      props, [&] { return "the transparency of a surface of " + assembly->getName(); });
}

// Surfaces share a VXFace by the index colours.add returns. If add returns 0, 1, 0 for three
// surfaces, two faces are made and the third surface's facets go to the face the first one made.
// Only a face's first surface sets its appearance.
void ProEInplace::populateSurfaces(VXScene* scene, ProEAssembly* assembly,
                                   std::optional<bool> textures) {
  ProEColorMap colours;
  std::map<int, VXFace*> faces;
  // One scale for every surface, handed to FaceArrays::fill.
  double s = metresOf(assembly);
  for (ProSurface handle : surfaces_) {
    int id = -1;
    if (ProSurfaceIdGet(handle, &id) != PRO_TK_NO_ERROR) {  // no id, no tessellation
      noteTranslationLoss("a surface of " + assembly->getName());
      continue;
    }
    auto* surface = ProEObject::getObject<ProESurface>(ProEObjectKey(handle));
    // A handle with no registered ProESurface is skipped without a loss note.
    if (!surface) continue;
    surface->setPart(assembly);
    ProESurfaceProps props;
    getSurfaceColor(assembly, props, surface);
    int colour = colours.add(props);
    HostSurfaceMesh mesh;
    if (readSurfaceTessellation(assembly, id, {0.0, 0.0}, props, &mesh) != 0) {
      noteTranslationLoss("a surface of " + assembly->getName());
      continue;
    }
    // n is the count a texture coordinate array must match.
    int n = mesh.vertexCount;
    FaceArrays arrays;
    arrays.fill(mesh.asElement(handle), s);
    // A texture needs one (u, v) pair per vertex; without them the surface is untextured. An
    // option the host would not tell leaves it untextured too.
    std::vector<float> coordinates;
    ProEString name;
    float(*uv)[2] = mesh.coordinates.get();
    int uvCount = 0;
    bool counted = false;
    if (textures.value_or(true) && hasTextureFile(props)) {
      // Textures are used only when the option answered yes, the mesh has a (u, v) array and its
      // size equals n. For example, 24 vertices with 24 pairs qualify, but 24 with 20 do not, and
      // a loss is noted.
      counted = textures.has_value() && uv && ProArraySizeGet(uv, &uvCount) == PRO_TK_NO_ERROR &&
                uvCount == n;
      noteUnlessDone(counted, [&] { return "the texture of a surface of " + assembly->getName(); });
    }
    if (counted) {
      // Named by the file it resolves to, as part surfaces are: two images of one base name in
      // different folders are two textures.
      name = takeTextureIntoScene(scene, props.textureName);
      // An empty name means the scene did not take the image: coordinates stay empty and the
      // surface is untextured.
      if (!name.IsEmpty())
        for (int i = 0; i < n; ++i) coordinates.insert(coordinates.end(), {uv[i][0], uv[i][1]});
    }
    // Set once a tessellation was read; createInPlaceFeature makes no feature without it.
    hasGeometry_ = true;
    bool textured = !coordinates.empty();
    Transform3d transform;
    if (textured) getTextureTransform(props, transform);
    // A reference into the map, so a face created through it serves later surfaces of this colour.
    // Reset to null on failure, so the next surface of the colour tries to create one again.
    VXFace*& face = faces[colour];
    bool made = false;
    if (!face) {
      if (body_->createFace(&face, nullptr, false) != VX_SUCCESS || !face) {
        noteTranslationLoss("a surface of " + assembly->getName());
        face = nullptr;
        continue;
      }
      made = true;
    }
    noteUnlessDone(
        face->setFacets(arrays.vertexCount(), arrays.vertices.data(), arrays.normals.data(),
                        arrays.listLength(), arrays.list.data(), 0) == VX_SUCCESS,
        [&] { return "a surface of " + assembly->getName(); });
    // A refused texture clears textured, so a newly made face falls back to the colour appearance.
    if (textured)
      textured = noteUnlessDone(
          face->setTextureParams(name.GetString(), 1.0, n, coordinates.data(), transform) ==
              VX_SUCCESS,
          [&] { return "the texture of a surface of " + assembly->getName(); });
    // Later surfaces of an existing face, and textured first surfaces, leave the appearance as it
    // is.
    if (made && !textured)
      noteUnlessDone(face->setAppearance(getFloatAppearance(props)) == VX_SUCCESS,
                     [&] { return "the colour of a surface of " + assembly->getName(); });
  }
}

// Each curve becomes an edge of body_ scaled to metres. A curve without an id is noted lost; a
// hidden one is skipped silently.
void ProEInplace::populateCurves(ProEAssembly* assembly) {
  Transform3d toMetres;
  toMetres.scale(metresOf(assembly));
  for (ProCurve handle : curves_) {
    int id = -1;
    // An id of -1 is treated the same as a failed read.
    if (ProCurveIdGet(handle, &id) != PRO_TK_NO_ERROR || id == -1) {
      noteTranslationLoss("a curve of " + assembly->getName());
      continue;
    }
    if (!isFeatureVisible(id)) continue;
    auto* curve = ProEObject::getObject<ProECurve>(ProEObjectKey(handle));
    if (!curve) continue;
    addCurveEdge(curve, body_, toMetres);
    hasGeometry_ = true;
  }
}

// Each harness gets a face of its own, not shared by colour. It is meshed with the assembly's
// tessellation params and scaled by the harness model's own unit, not the assembly's.
void ProEInplace::populateHarness(ProEAssembly* assembly) {
  // first is the chord height and second the angle control, as the setters below use them.
  std::pair<double, double> params = tessellationParamsOf(*assembly);
  for (ProHarness harness : harnesses_) {
    const ProEString lost = "a harness of " + assembly->getName();
    ProSurfaceTessellationInput input = nullptr;
    if (ProSurfacetessellationinputAlloc(&input) != PRO_TK_NO_ERROR) {
      noteTranslationLoss(lost);
      continue;
    }
    // A harness meshed at the host's default fineness is not the one asked for.
    bool set = ProSurfacetessellationinputChordheightSet(input, params.first) == PRO_TK_NO_ERROR;
    // The call comes before && set, so the second setter runs even when the first failed.
    set =
        ProSurfacetessellationinputAnglecontrolSet(input, params.second) == PRO_TK_NO_ERROR && set;
    noteUnlessDone(set, "the mesh fineness of a harness of " + assembly->getName());
    ProTessellation tessellation = nullptr;
    ProError status = ProHarnessTessellationGet(harness, input, &tessellation);
    // Freed before the status test, so it is released on both paths.
    ProSurfacetessellationinputFree(input);
    if (status != PRO_TK_NO_ERROR || !tessellation) {
      noteTranslationLoss(lost);
      continue;
    }
    ProTriangle* facets = nullptr;
    ProVector* normals = nullptr;
    Pro3dPnt* vertices = nullptr;
    int m = 0, n = 0, normalCount = 0;
    // One normal per vertex is required (normalCount == n); otherwise the harness is lost.
    bool read = ProTessellationFacetsGet(tessellation, &facets) == PRO_TK_NO_ERROR &&
                ProTessellationNormalsGet(tessellation, &normals) == PRO_TK_NO_ERROR &&
                ProTessellationVerticesGet(tessellation, &vertices) == PRO_TK_NO_ERROR &&
                ProArraySizeGet(facets, &m) == PRO_TK_NO_ERROR &&
                ProArraySizeGet(normals, &normalCount) == PRO_TK_NO_ERROR &&
                ProArraySizeGet(vertices, &n) == PRO_TK_NO_ERROR && normalCount == n;
    // The harness's own part gives both the scale and the colour props.
    auto* model = ProEObject::getObject<ProEPart>(ProEObjectKey(harness));
    if (!read || !model) noteTranslationLoss(lost);
    if (read && model) {
      FaceArrays arrays;
      arrays.fill(ProSurfaceTessellationData{nullptr, n, vertices, normals, m, facets},
                  metresOf(model));
      ProESurfaceProps props;
      if (!model->getProps(props)) setDefaultProps(props);
      VXFace* face = nullptr;
      if (body_->createFace(&face, nullptr, false) == VX_SUCCESS && face) {
        noteUnlessDone(
            face->setFacets(arrays.vertexCount(), arrays.vertices.data(), arrays.normals.data(),
                            arrays.listLength(), arrays.list.data(), 0) == VX_SUCCESS,
            lost);
        noteUnlessDone(face->setAppearance(getFloatAppearance(props)) == VX_SUCCESS,
                       "the colour of " + lost);
        hasGeometry_ = true;
      } else {
        noteTranslationLoss(lost);
      }
    }
    // Freed on every path that got a tessellation, including the unread one.
    ProTessellationFree(&tessellation);
  }
  // Cleared so that a later populate finds no harnesses to mesh again.
  harnesses_.clear();
}

// Only visible plane surfaces become rectangles. Other surface types and datums without data are
// skipped without a loss note. Unlike the part route, the corners are placed with placement.
void ProEInplace::populateDatumSurfaces(ProEAssembly* assembly, const Transform3d& placement) {
  double s = metresOf(assembly);
  for (ProSurface handle : datumSurfaces_) {
    int id = -1;
    if (ProSurfaceIdGet(handle, &id) != PRO_TK_NO_ERROR) {
      noteTranslationLoss("a datum plane of " + assembly->getName());
      continue;
    }
    if (!isFeatureVisible(id)) continue;
    ProSrftype type = 0;
    if (ProSurfaceTypeGet(handle, &type) != PRO_TK_NO_ERROR || type != PRO_SRF_PLANE) continue;
    auto* datum = ProEObject::getObject<ProEDatumSurface>(ProEObjectKey(handle));
    ProSurfacedata data{};
    if (!datum || datum->getData(data) == -1) continue;
    addDatumRectangle(datumBody_, data, s, &placement);
  }
}

// Does nothing when populate made no datum body.
void ProEInplace::addDatumBody(VXPart* part) {
  if (part && datumBody_)
    noteUnlessDone(part->addBody(datumBody_) == VX_SUCCESS, "the datum planes of an assembly");
}

// No feature when no geometry was read, even if body_ exists.
void ProEInplace::createInPlaceFeature(VXAssembly* assembly) {
  if (!assembly || !body_ || !hasGeometry_) return;
  VXFeature* feature = nullptr;
  bool made =
      assembly->createFeature("inplacefeature", &feature, nullptr, false, false) == VX_SUCCESS &&
      feature && feature->addGeom(body_) == VX_SUCCESS;
  noteUnlessDone(made, "the in-place geometry of an assembly");
}

// Needs only the datum body; hasGeometry_ is not consulted.
void ProEInplace::createDatumFeature(VXAssembly* assembly) {
  if (!assembly || !datumBody_) return;
  VXFeature* feature = nullptr;
  bool made =
      assembly->createFeature("datumfeature", &feature, nullptr, false, false) == VX_SUCCESS &&
      feature && feature->addGeom(datumBody_) == VX_SUCCESS;
  noteUnlessDone(made, "the datum planes of an assembly");
}

// The level's holes lie in its model's frame: placed like its in-place body.
void ProEInplace::addHoles(VXConfiguration* configuration, ProEAssembly* assembly) {
  // The unit is read at call time from the assembly passed here.
  if (!configuration || !assembly) return;
  for (const ProEHoleProps& hole : holes_)
    addHoleProps(metresOf(assembly), placement_, configuration, hole);
}

// The drawing-view counterpart: the same holes, scale and placement_.
void ProEInplace::addHoles(VXView* view, ProEAssembly* assembly) {
  if (!view || !assembly) return;
  for (const ProEHoleProps& hole : holes_)
    addViewHoleProps(metresOf(assembly), placement_, view, hole);
}
