// DWGDirectEngine::populate: the DXF file's checked entities as edges of one curve body, in
// metres, added to the view or the sheet; every call recorded.
#include "vexsheet2/DWGDirectEngine.h"

#include <vexcore/Logger.h>
#include <vexcore/VXBody.h>
#include <vexcore/VXEdge.h>
#include <vexcore/VXScene.h>
#include <vexcore/VXSheet.h>
#include <vexcore/VXView.h>
#include <vexwin/paths.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "DxfEntities.h"
#include "PopulateRecord.h"

namespace vexsheet2 {
namespace {

// Black on a light background, white on a dark one.
uint32_t contrastOf(unsigned long background) {
  double r = background & 0xFF, g = (background >> 8) & 0xFF, b = (background >> 16) & 0xFF;
  return 0.299 * r + 0.587 * g + 0.114 * b > 127.5 ? 0x000000u : 0xFFFFFFu;
}

// AutoCAD colour index of the few colours drawings use; others read as colour 7.
uint32_t colorOf(int index, unsigned long background) {
  switch (index) {
    case 1:
      return 0x0000FFu;
    case 2:
      return 0x00FFFFu;
    case 3:
      return 0x00FF00u;
    case 4:
      return 0xFFFF00u;
    case 5:
      return 0xFF0000u;
    case 6:
      return 0xFF00FFu;
    default:
      return contrastOf(background);
  }
}

int patternOf(std::string linetype) {
  for (char& c : linetype) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (linetype.find("DASH") != std::string::npos || linetype.find("HIDDEN") != std::string::npos)
    return 1;
  if (linetype.find("DOT") != std::string::npos) return 2;
  if (linetype.find("CENT") != std::string::npos) return 4;
  if (linetype.find("PHANTOM") != std::string::npos) return 8;
  return 0;
}

std::vector<float> placed(const std::vector<Point>& points, const Transform3d& t) {
  std::vector<float> out;
  for (const Point& p : points) {
    Point3d q = t.apply_to_position(Point3d(p[0], p[1], p[2]));
    out.insert(out.end(), {float(q.x), float(q.y), float(q.z)});
  }
  return out;
}

OUTCOME addEdge(VXEdge* edge, const DxfEntity& e, const Transform3d& t) {
  auto at = [&](const Point& p) { return t.apply_to_position(Point3d(p[0], p[1], p[2])); };
  const double toRad = M_PI / 180.0;
  switch (e.kind) {
    case DxfEntity::Kind::Line:
      return edge->setLine(at(e.points[0]), at(e.points[1]));
    case DxfEntity::Kind::Circle:
    case DxfEntity::Kind::Arc: {
      const Point& c = e.points[0];
      // A circle goes over as its first half: start, a quarter and the opposite point fix the
      // circle, where its start, opposite and start again would lie on one line.
      const bool full = e.kind == DxfEntity::Kind::Circle;
      double a1 = full ? 0 : e.angle1 * toRad;
      double a2 = full ? M_PI : e.angle2 * toRad;
      while (a2 <= a1) a2 += 2 * M_PI;
      double mid = (a1 + a2) / 2;
      auto on = [&](double a) {
        return at({c[0] + e.radius * std::cos(a), c[1] + e.radius * std::sin(a), c[2]});
      };
      return edge->setCircularArc(on(a1), on(mid), on(a2), full);
    }
    case DxfEntity::Kind::Ellipse: {
      Point3d major = t.apply_to_vector(Point3d(e.majorAxis[0], e.majorAxis[1], e.majorAxis[2]));
      // The minor axis turns the major one a quarter counter-clockwise in the sheet's plane.
      Point3d minor(-major.y * e.ratio, major.x * e.ratio, 0);
      return edge->setArc(at(e.points[0]), major, minor, float(e.angle1), float(e.angle2));
    }
    case DxfEntity::Kind::Polyline: {
      std::vector<float> pts = placed(e.points, t);
      return edge->setPolygon(int(e.points.size()), pts.data(), e.closed);
    }
    case DxfEntity::Kind::Spline: {
      std::vector<float> pts = placed(e.points, t);
      std::vector<float> weights(e.weights.begin(), e.weights.end());
      std::vector<float> knots(e.knots.begin(), e.knots.end());
      return edge->setSpline(e.degree, int(e.points.size()), pts.data(),
                             weights.empty() ? nullptr : weights.data(), knots.data(),
                             int(knots.size()));
    }
  }
  return VX_BAD_ARGUMENT;
}

// Open polylines one after another in the same layer, colour and line type, as the strokes of a
// text come, are one edge: a text costs a few numbers per point, not an edge per stroke.
bool joins(const DxfEntity& first, const DxfEntity& next) {
  return first.kind == DxfEntity::Kind::Polyline && !first.closed &&
         next.kind == DxfEntity::Kind::Polyline && !next.closed && next.layer == first.layer &&
         next.color == first.color && next.linetype == first.linetype;
}

OUTCOME addPolylines(VXEdge* edge, const DxfEntity* from, const DxfEntity* to,
                     const Transform3d& t) {
  std::vector<int> counts;
  std::vector<float> pts;
  for (const DxfEntity* e = from; e != to; ++e) {
    counts.push_back(int(e->points.size()));
    std::vector<float> one = placed(e->points, t);
    pts.insert(pts.end(), one.begin(), one.end());
  }
  return edge->setPolylines(int(counts.size()), counts.data(), pts.data());
}

}  // namespace
}  // namespace vexsheet2

OUTCOME DWGDirectEngine::populate(const char* path, VXSheet* sheet, Transform3d& transform,
                                  unsigned long background, VXScene* scene, VXView* view,
                                  bool flag1, bool flag2, bool flag3, bool flag4, bool flag5,
                                  bool sheetItems) {
  using namespace vexsheet2;
  Logger::getLogger(nullptr)->info("DWGDirectEngine::populate");
  PopulateCall call;
  call.path = path ? path : "";
  call.sheetGiven = sheet != nullptr;
  call.viewGiven = view != nullptr;
  call.scale = transform.getScale();
  call.background = background;
  call.flags = {flag1, flag2, flag3, flag4, flag5, sheetItems};
  struct Record {
    PopulateCall& c;
    ~Record() { recordPopulate(c); }
  } record{call};

  if (call.path.empty()) return VX_SUCCESS;
  if (!scene || (!sheet && !view)) return VX_BAD_ARGUMENT;
  std::string posix = call.path;
  DWORD error = 0;
  if (posix.size() > 1 && posix[1] == ':' && !vexwin::toPosixPath(call.path, &posix, &error))
    return VX_SUCCESS;
  std::ifstream in(posix, std::ios::binary);
  if (!in) return VX_SUCCESS;
  DxfContent content;
  call.fileRead = readDxf(in, &content);
  call.dropped = content.dropped;
  if (!call.fileRead)
    Logger::getLogger(nullptr)->warn(
        ("DWGDirectEngine::populate: " + call.path + ": " + content.fault).c_str());
  if (content.dropped)
    Logger::getLogger(nullptr)->warn(("DWGDirectEngine::populate: " + call.path + ": " +
                                      std::to_string(content.dropped) + " bad entities dropped")
                                         .c_str());
  VXBody* body = nullptr;
  // The first step the scene refused; the other entities are still added.
  OUTCOME refused = VX_SUCCESS;
  auto keep = [&refused](OUTCOME o) {
    if (o != VX_SUCCESS && refused == VX_SUCCESS) refused = o;
    return o == VX_SUCCESS;
  };
  const std::vector<DxfEntity>& entities = content.entities;
  for (std::size_t i = 0, next = 0; i < entities.size(); i = next) {
    const DxfEntity& e = entities[i];
    next = i + 1;
    while (next < entities.size() && joins(e, entities[next])) ++next;
    if (e.layer == "0" && !sheetItems) continue;
    if (!body) {
      OUTCOME o = scene->createBody("sheet2d", &body, 1, nullptr, false);
      if (o != VX_SUCCESS || !body) return o != VX_SUCCESS ? o : VX_BAD_ARGUMENT;
    }
    VXEdge* edge = nullptr;
    if (!keep(body->createEdge(&edge, nullptr, false)) || !edge) continue;
    keep(edge->setColor(colorOf(e.color, background)));
    keep(edge->setPattern(patternOf(e.linetype)));
    const OUTCOME shaped = next - i > 1
                               ? addPolylines(edge, &entities[i], entities.data() + next, transform)
                               : addEdge(edge, e, transform);
    if (keep(shaped)) ++call.added;
  }
  if (!body) return VX_SUCCESS;
  OUTCOME added = view ? view->addBody(body) : sheet->addBody(body);
  return added != VX_SUCCESS ? added : refused;
}
