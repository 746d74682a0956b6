// Toolkit calls that tessellate parts (whole parts and single surfaces), the texture search,
// and the log of tessellation requests.
#include <ProArray.h>
#include <ProTessellation.h>
#include <ProTexture.h>
#include <prodb.h>
#include <vexwin/paths.h>

#include <Standard_Failure.hxx>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "PartModel.h"
#include "Tessellate.h"
#include "TessellationLog.h"
#include "host/Arrays.h"
#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using namespace vexhost;

namespace {

// Log of every accepted tessellation call, kept for the whole session and emptied only by
// clearTessellationRequests.
std::vector<TessellationRequest>& requests() {
  static auto* r = new std::vector<TessellationRequest>();
  return *r;
}

// Addresses of the result arrays that ProPartTessellate has handed out and that are not yet freed.
std::set<const void*>& liveTessellations() {
  static auto* s = new std::set<const void*>();
  return *s;
}

// Zero is accepted for either value, while negative, NaN and infinite values are refused: chord
// 0.01 with angle 0.5 passes, and chord −1 fails.
bool validFineness(double chord, double angle) {
  return std::isfinite(chord) && std::isfinite(angle) && chord >= 0 && angle >= 0;
}

// A toolkit array of n zeroed elements.
template <class T>
T* newArray(int n) {
  ProArray a = nullptr;
  if (vexhost::arrayAlloc(n, sizeof(T), 1, &a) != PRO_TK_NO_ERROR) return nullptr;
  return static_cast<T*>(a);
}

template <class T>
void freeArray(T* p) {
  ProArray a = p;
  if (a) vexhost::arrayFree(&a);
}

// All three arrays are allocated before any is filled. On failure it returns false with whichever
// arrays did succeed still stored in the outputs, and the caller must free them.
bool fillVertices(const SurfaceMesh& m, Pro3dPnt** vertices, ProVector** normals,
                  int (**facets)[3]) {
  int nv = int(m.vertices.size()), nf = int(m.triangles.size());
  *vertices = newArray<Pro3dPnt>(nv);
  *normals = newArray<ProVector>(nv);
  *facets = newArray<int[3]>(nf);
  if (!*vertices || !*normals || !*facets) return false;
  for (int i = 0; i < nv; ++i) {
    std::memcpy((*vertices)[i], m.vertices[i].data(), sizeof(Pro3dPnt));
    std::memcpy((*normals)[i], m.normals[i].data(), sizeof(ProVector));
  }
  for (int i = 0; i < nf; ++i) std::memcpy((*facets)[i], m.triangles[i].data(), 3 * sizeof(int));
  return true;
}

// Converts the path to POSIX, checks that it is a regular file, and returns the Windows form of
// that POSIX path; a failed conversion or a missing file gives an empty result.
std::string existingFile(const std::string& windowsPath) {
  std::string posix;
  DWORD error = 0;
  std::error_code ec;
  if (!vexwin::toPosixPath(windowsPath, &posix, &error) ||
      !std::filesystem::is_regular_file(posix, ec))
    return "";
  return vexwin::toWindowsPath(posix);
}

// Open CASCADE reports a mesh it cannot make (a chord or angle out of its range) by an
// exception; a host call answers a status. A half-made mesh is never kept for its fineness.
template <class Mesh>
bool meshSafely(Mesh mesh) {
  try {
    return mesh();
  } catch (const Standard_Failure&) {
    return false;
  }
}

// Placement kinds of a texture record: 2 lays the texture flat, 0, 4 and every other kind
// follow the surface's own (u, v).
constexpr int kPlanarPlacement = 2;

// Planar texture coordinates from the record's origin, u and v directions and the lengths
// along them (model units). False when the placement names no plane (a zero direction or
// length, a value that is not finite): the surface's own coordinates stay then.
bool planarCoordinates(const ProSurfaceTextureRecord& record, const SurfaceMesh& mesh,
                       std::vector<std::array<double, 2>>* uv) {
  // Placement layout: values 0–2 are the origin, 3–5 the u direction, 6–8 the v direction, and 9
  // and 10 the lengths along u and v.
  const double* p = record.placement;
  double origin[3] = {p[0], p[1], p[2]};
  double axes[2][3] = {{p[3], p[4], p[5]}, {p[6], p[7], p[8]}};
  double lengths[2] = {p[9], p[10]};
  for (int a = 0; a < 2; ++a) {
    double norm =
        std::sqrt(axes[a][0] * axes[a][0] + axes[a][1] * axes[a][1] + axes[a][2] * axes[a][2]);
    if (!std::isfinite(norm) || norm == 0 || !std::isfinite(lengths[a]) || lengths[a] == 0)
      return false;
    // Dividing by norm·length makes the later dot product measure distance in units of that
    // length: a u direction of (2,0,0) with length 10 becomes (0.1,0,0), so a vertex 5 along u
    // gets u = 0.5.
    for (double& c : axes[a]) c /= norm * lengths[a];
  }
  for (double c : origin)
    if (!std::isfinite(c)) return false;
  uv->resize(mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3& v = mesh.vertices[i];
    double d[3] = {v[0] - origin[0], v[1] - origin[1], v[2] - origin[2]};
    for (int a = 0; a < 2; ++a)
      (*uv)[i][a] = d[0] * axes[a][0] + d[1] * axes[a][1] + d[2] * axes[a][2];
  }
  return true;
}

}  // namespace

namespace vexhost {

// Returns a copy, so requests recorded later do not change a list already returned.
std::vector<TessellationRequest> tessellationRequests() {
  return requests();
}
void clearTessellationRequests() {
  requests().clear();
}
void recordTessellationRequest(const TessellationRequest& r) {
  requests().push_back(r);
}

}  // namespace vexhost

extern "C" {

ProError ProPartTessellate(ProPart part, double chord_ht, double angle_cntrl,
                           ProBoolean include_quilts, ProSurfaceTessellationData** tessellation) {
  VEX_HOST_CALL();
  // The output is nulled before any check, so every failure leaves it null.
  if (!tessellation) return PRO_TK_BAD_INPUTS;
  *tessellation = nullptr;
  PartModel* p = partOf(part);
  if (!p || !validFineness(chord_ht, angle_cntrl)) return PRO_TK_BAD_INPUTS;
  // The request is logged before meshing, so a request whose meshing then fails is still recorded.
  recordTessellationRequest(
      {p->handle(), -1, chord_ht, angle_cntrl, include_quilts != PRO_B_FALSE});
  std::vector<SurfaceMesh> meshes;
  if (!meshSafely([&] {
        return tessellatePart(*p->geometry, chord_ht, angle_cntrl, include_quilts != PRO_B_FALSE,
                              &meshes);
      }))
    return PRO_TK_GENERAL_ERROR;
  // One entry per surface mesh; each entry's surface handle is the address of the mesh's surface
  // item.
  auto* out = newArray<ProSurfaceTessellationData>(int(meshes.size()));
  if (!out) return PRO_TK_OUT_OF_MEMORY;
  liveTessellations().insert(out);
  for (size_t i = 0; i < meshes.size(); ++i) {
    ProSurfaceTessellationData& d = out[i];
    d.surface = reinterpret_cast<ProSurface>(meshes[i].surface);
    d.n_vertices = int(meshes[i].vertices.size());
    d.n_facets = int(meshes[i].triangles.size());
    if (!fillVertices(meshes[i], &d.vertices, &d.normals, &d.facets)) {
      // Entries after the failing one still hold null arrays, which freeArray skips; the free also
      // resets out to null, and the caller's output stays null.
      ProPartTessellationFree(&out);
      return PRO_TK_OUT_OF_MEMORY;
    }
    meshes[i] = SurfaceMesh();  // copied: the whole part is not held twice
  }
  *tessellation = out;
  return PRO_TK_NO_ERROR;
}

ProError ProPartTessellationFree(ProSurfaceTessellationData** tessellation) {
  VEX_HOST_CALL();
  if (!tessellation) return PRO_TK_BAD_INPUTS;
  if (!*tessellation) return PRO_TK_NO_ERROR;
  // A pointer not in the live set, including one already freed, is refused before any memory is
  // touched.
  if (!liveTessellations().erase(*tessellation)) return PRO_TK_BAD_INPUTS;
  int n = 0;
  vexhost::arraySize(*tessellation, &n);
  for (int i = 0; i < n; ++i) {
    freeArray((*tessellation)[i].vertices);
    freeArray((*tessellation)[i].normals);
    freeArray((*tessellation)[i].facets);
  }
  freeArray(*tessellation);
  *tessellation = nullptr;
  return PRO_TK_NO_ERROR;
}

int prodb_surface_tessellation(ProMdl model, int surface_id, double chord_ht, double angle_cntrl,
                               const ProSurfaceTextureRecord* texture, int* n_vertices,
                               Pro3dPnt** vertices, ProVector** normals, float (**uv)[2],
                               int* n_facets, int (**facets)[3]) {
  VEX_HOST_CALL();
  PartModel* p = partOf(model);
  // Returns 0 on success and −1 on any failure, including bad fineness, an id that is not a
  // surface, and a failed mesh.
  if (!p || !validFineness(chord_ht, angle_cntrl)) return -1;
  Item* item = p->geometry->item(surface_id);
  if (!item || item->type != ItemType::Surface) return -1;
  recordTessellationRequest({p->handle(), surface_id, chord_ht, angle_cntrl, false});
  SurfaceMesh m;
  if (!meshSafely([&] {
        return tessellateSurface(*p->geometry, static_cast<SurfaceItem*>(item), chord_ht,
                                 angle_cntrl, &m);
      }))
    return -1;
  // Planar coordinates replace the surface's own only for placement kind 2 and a placement that
  // names a plane.
  if (texture && texture->placementKind == kPlanarPlacement) {
    std::vector<std::array<double, 2>> planar;
    if (planarCoordinates(*texture, m, &planar)) m.uv = std::move(planar);
  }
  // A host that hands out no texture coordinates, for the callers that must do without.
  int noCoordinates = 0;
  // When the injection key is set, no coordinate array is made: t stays null, and *uv receives
  // null.
  bool withCoordinates = !vexctl::injected("prodb_surface_tessellation.uv", &noCoordinates);
  Pro3dPnt* v = nullptr;
  ProVector* n = nullptr;
  int(*f)[3] = nullptr;
  auto* t = withCoordinates ? newArray<float[2]>(int(m.uv.size())) : nullptr;
  // If any allocation fails, all four arrays are freed, and no output is written.
  if (!fillVertices(m, &v, &n, &f) || (withCoordinates && !t)) {
    freeArray(v);
    freeArray(n);
    freeArray(f);
    freeArray(t);
    return -1;
  }
  for (size_t i = 0; t && i < m.uv.size(); ++i) {
    t[i][0] = float(m.uv[i][0]);
    t[i][1] = float(m.uv[i][1]);
  }
  // Outputs the caller did not ask for are freed at once.
  if (n_vertices) *n_vertices = int(m.vertices.size());
  if (n_facets) *n_facets = int(m.triangles.size());
  if (vertices)
    *vertices = v;
  else
    freeArray(v);
  if (normals)
    *normals = n;
  else
    freeArray(n);
  if (facets)
    *facets = f;
  else
    freeArray(f);
  if (uv)
    *uv = t;
  else
    freeArray(t);
  return 0;
}

ProError ProTexturePathGet(const wchar_t* name, const wchar_t*, const wchar_t*, ProPath full_path) {
  VEX_HOST_CALL();
  if (!name || !full_path) return PRO_TK_BAD_INPUTS;
  full_path[0] = L'\0';
  std::string file = narrow(name);
  if (file.empty()) return PRO_TK_E_NOT_FOUND;
  std::vector<std::string> candidates;
  // A path starting with a drive letter and colon, with at least one more character, is tried as
  // it is; other names are tried in the working directory first and then in each texture_path
  // folder.
  bool absolute =
      file.size() > 2 && std::isalpha(static_cast<unsigned char>(file[0])) && file[1] == ':';
  if (absolute) {
    candidates.push_back(file);
  } else {
    Session& s = Session::instance();
    candidates.push_back(s.workingDirectory() + file);
    if (auto folders = s.option(L"texture_path")) {
      std::stringstream list(narrow(*folders));
      std::string folder;
      while (std::getline(list, folder, ';')) {
        if (folder.empty()) continue;
        // Empty entries between semicolons are skipped, and a folder without a trailing separator
        // gets a backslash before the file name.
        if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
        candidates.push_back(folder + file);
      }
    }
  }
  // The first candidate that exists wins. When none exists, full_path is left as the empty string
  // it was cleared to.
  for (const auto& c : candidates) {
    std::string found = existingFile(c);
    if (found.empty()) continue;
    copyToBuffer(widen(found), full_path, PRO_PATH_SIZE);
    return PRO_TK_NO_ERROR;
  }
  return PRO_TK_E_NOT_FOUND;
}

}  // extern "C"
