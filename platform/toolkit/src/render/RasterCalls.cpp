// Toolkit calls that draw windows: ProRasterFileWrite (the window's model, a part or an
// assembly with its shown components, shaded from its view matrix, into a BMP) and
// ProSolidDisplay.
#include <ProMdl.h>
#include <ProRaster.h>
#include <ProSolidDisplay.h>
#include <vexwin/paths.h>

#include <cmath>

#include "Colors.h"
#include "PartModel.h"
#include "Raster.h"
#include "Tessellate.h"
#include "assembly/AssemblyModel.h"
#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

namespace vexhost {
namespace {

// Grey is used when neither the surface nor the part has an appearance.
constexpr std::array<std::uint8_t, 3> kDefaultColour{178, 178, 178};

// Each channel, taken as 0 to 1, is clamped and then rounded to a byte: 0.5 gives
// lround(127.5)=128, and 1.2 gives 255.
std::array<std::uint8_t, 3> toBytes(const std::array<double, 3>& c) {
  std::array<std::uint8_t, 3> out{};
  for (int k = 0; k < 3; ++k)
    out[k] = static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(c[k], 0.0), 1.0) * 255));
  return out;
}

// The part's triangles placed by `place` (its model units into the shown model's), seen through
// `view`; false when it cannot be meshed.
bool viewTriangles(PartModel& part, const Matrix4& place, const Matrix4& view,
                   std::vector<RasterTriangle>* out) {
  PartGeometry& g = *part.geometry;
  double chord = 0, angle = 0;
  defaultFineness(g, &chord, &angle);
  std::vector<SurfaceMesh> meshes;
  // A preview needs far less than the publish's fineness.
  if (!tessellatePart(g, chord * 10, 0.5, false, &meshes)) return false;
  // Points use row 3 of m as a translation and directions do not, so the corners and the summed
  // normal are mapped by the same matrix.
  Matrix4 m = then(place, view);
  auto toView = [&](const Vec3& p, bool point) {
    std::array<double, 3> v{};
    for (int c = 0; c < 3; ++c)
      v[c] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + (point ? m[3][c] : 0.0);
    return v;
  };
  for (const SurfaceMesh& mesh : meshes) {
    // Colour precedence: the surface's appearance, then the part's, then the default grey.
    std::array<std::uint8_t, 3> colour = kDefaultColour;
    if (mesh.surface && mesh.surface->appearance)
      colour = toBytes(mesh.surface->appearance->color);
    else if (g.appearance)
      colour = toBytes(g.appearance->color);
    for (const auto& t : mesh.triangles) {
      RasterTriangle r;
      Vec3 normal{0, 0, 0};
      for (int i = 0; i < 3; ++i) {
        r.corners[i] = toView(mesh.vertices[t[i]], true);
        // The face normal is the sum of the three vertex normals, left unnormalised because
        // rasterise divides by its length.
        for (int k = 0; k < 3; ++k) normal[k] += mesh.normals[t[i]][k];
      }
      r.normal = toView(normal, false);
      r.colour = colour;
      out->push_back(r);
    }
  }
  return true;
}

// An assembly's own geometry and its shown components at every depth.
bool assemblyTriangles(AssemblyModel& a, const Matrix4& place, const Matrix4& view,
                       std::vector<RasterTriangle>* out) {
  // The assembly's own shape is drawn first, and any part that fails to mesh aborts the whole
  // drawing.
  if (!a.geometry->shape.IsNull() && !viewTriangles(a, place, view, out)) return false;
  double si = a.geometry->lengthUnit.siFactor;
  for (const AssemblyComponent& c : a.components) {
    auto* model = dynamic_cast<PartModel*>(c.model);
    // Skipped: components that are not part models, components whose feature is not active, and
    // components the assembly excludes.
    if (!model || (c.feature && c.feature->status != kFeatureActive) || !a.included(c.id))
      continue;
    auto* sub = dynamic_cast<AssemblyModel*>(model);
    if (!sub && model->geometry->shape.IsNull()) continue;  // nothing to draw
    Matrix4 local = c.placement;
    // The rotation rows are scaled by the ratio of unit factors, and the translation row is not.
    // For example, a factor of 0.001 for the component under 1 for the assembly scales it by
    // 0.001.
    double s = model->geometry->lengthUnit.siFactor / si;
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 3; ++k) local[r][k] *= s;
    // An exploded assembly shifts each component's translation by that component's explode offset.
    if (a.exploded)
      for (int k = 0; k < 3; ++k) local[3][k] += c.explode[k];
    Matrix4 placed = then(local, place);
    // Subassemblies recurse with the placement accumulated so far.
    bool drawn = sub ? assemblyTriangles(*sub, placed, view, out)
                     : viewTriangles(*model, placed, view, out);
    if (!drawn) return false;
  }
  return true;
}

}  // namespace
}  // namespace vexhost

using namespace vexhost;

extern "C" {

// Checks run in this order: window, BMP type, depth 8 or 24, each size 0.1 to 100 with a positive
// dpi, 1 to 4096 pixels a side, and a non-empty path. Pixels are size times dpi: 4 by 3 at 100 dpi
// gives 400 by 300. The depth is only checked, and the image is always written at 3 bytes a pixel.
ProError ProRasterFileWrite(int window_id, ProRasterDepth depth, double width, double height,
                            ProDotsPerInch dpi, ProRasterType type, const wchar_t* output_file) {
  VEX_HOST_CALL();
  Session& s = Session::instance();
  Window* window = s.window(window_id);
  if (!window || type != PRORASTERTYPE_BMP ||
      (depth != PRORASTERDEPTH_8 && depth != PRORASTERDEPTH_24))
    return PRO_TK_BAD_INPUTS;
  if (!(width >= 0.1 && width <= 100 && height >= 0.1 && height <= 100) || dpi <= 0)
    return PRO_TK_BAD_INPUTS;
  long pixelsX = std::lround(width * dpi), pixelsY = std::lround(height * dpi);
  if (pixelsX < 1 || pixelsY < 1 || pixelsX > 4096 || pixelsY > 4096) return PRO_TK_BAD_INPUTS;
  if (!output_file || !output_file[0]) return PRO_TK_BAD_INPUTS;
  std::string posix;
  DWORD error = 0;
  if (!vexwin::toPosixPath(narrow(output_file), &posix, &error)) return PRO_TK_GENERAL_ERROR;

  std::vector<RasterTriangle> triangles;
  // A window that shows no part model gives an image of background only.
  if (auto* part = dynamic_cast<PartModel*>(window->model)) {
    Matrix4 view;
    // The part's stored view matrix is copied element by element, and the model itself is placed
    // at identity.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) view[r][c] = part->geometry->viewMatrix[r][c];
    auto* assembly = dynamic_cast<AssemblyModel*>(part);
    bool drawn = assembly ? assemblyTriangles(*assembly, identityMatrix(), view, &triangles)
                          : viewTriangles(*part, identityMatrix(), view, &triangles);
    if (!drawn) return PRO_TK_GENERAL_ERROR;
  }
  std::array<double, 3> background = hostColor(3).rgb;
  RasterImage image = rasterise(triangles, static_cast<int>(pixelsX), static_cast<int>(pixelsY),
                                toBytes(background));
  return writeBmp(image, posix) ? PRO_TK_NO_ERROR : PRO_TK_GENERAL_ERROR;
}

ProError ProSolidDisplay(ProSolid solid) {
  VEX_HOST_CALL();
  // The solid must be a model in session; the display is then handed to ProMdlDisplay.
  if (!Session::instance().model(static_cast<ProMdl>(static_cast<void*>(solid))))
    return PRO_TK_BAD_INPUTS;
  return ProMdlDisplay(static_cast<ProMdl>(static_cast<void*>(solid)));
}

}  // extern "C"
