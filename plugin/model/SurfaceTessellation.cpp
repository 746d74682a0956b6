// One surface's tessellation through prodb_surface_tessellation, its texture record built from
// the surface's appearance.
#include "SurfaceTessellation.h"

#include "ProEComponent.h"

namespace {

// Placement kind without placement values.
constexpr int kPlacementWithoutValues = 4;

}  // namespace

// False when the host gave no coordinate array or the mesh has no vertices. Otherwise the array's
// own size must equal vertexCount, so a shorter or longer coordinate array, or a failed size
// query, is not used per vertex.
bool HostSurfaceMesh::hasCoordinatesPerVertex() const {
  if (!coordinates.get() || vertexCount <= 0) return false;
  int count = 0;
  return ProArraySizeGet(coordinates.get(), &count) == PRO_TK_NO_ERROR && count == vertexCount;
}

// The element only borrows the raw pointers. It stays usable while this mesh keeps its HostArrays,
// because they free the host's arrays when the mesh goes.
ProSurfaceTessellationData HostSurfaceMesh::asElement(ProSurface surface) const {
  return ProSurfaceTessellationData{surface,       vertexCount, vertices.get(),
                                    normals.get(), facetCount,  facets.get()};
}

int readSurfaceTessellation(ProEComponent* model, int id, const std::pair<double, double>& params,
                            const ProESurfaceProps& props, HostSurfaceMesh* mesh) {
  if (!model || !mesh) return -1;
  ProSurfaceTextureRecord texture{};
  texture.placementKind = props.texturePlacementKind;
  // Placement kind 4 carries no values, so the twelve placement slots keep the zeros from the
  // value-initialised record.
  if (texture.placementKind != kPlacementWithoutValues)
    for (int k = 0; k < 12; ++k) texture.placement[k] = props.texturePlacement[k];
  int vertexCount = 0, facetCount = 0;
  // out() hands the host the address of each HostArray's pointer, so the arrays the host allocates
  // are owned, and later freed, by the mesh.
  int status =
      prodb_surface_tessellation(model->getModel(), id, params.first, params.second, &texture,
                                 &vertexCount, mesh->vertices.out(), mesh->normals.out(),
                                 mesh->coordinates.out(), &facetCount, mesh->facets.out());
  // The counts are stored only on status 0, so a failed call leaves the mesh's earlier counts
  // (zero for a new mesh).
  if (status == 0) {
    mesh->vertexCount = vertexCount;
    mesh->facetCount = facetCount;
  }
  return status;
}
