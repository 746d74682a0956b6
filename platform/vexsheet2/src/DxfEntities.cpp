// Reading DXF entities through dxflib's creation interface, then checking each one.
#include "DxfEntities.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <cmath>

namespace vexsheet2 {
namespace {

bool finite(double v, double limit = kLargestCoordinate) {
  return std::isfinite(v) && std::fabs(v) <= limit;
}
bool finite(const Point& p) {
  return finite(p[0]) && finite(p[1]) && finite(p[2]);
}

bool valid(const DxfEntity& e) {
  for (const Point& p : e.points)
    if (!finite(p)) return false;
  switch (e.kind) {
    case DxfEntity::Kind::Line:
      return e.points.size() == 2;
    case DxfEntity::Kind::Arc:
      return e.points.size() == 1 && finite(e.radius) && e.radius > 0 && finite(e.angle1, 1e6) &&
             finite(e.angle2, 1e6);
    case DxfEntity::Kind::Circle:
      return e.points.size() == 1 && finite(e.radius) && e.radius > 0;
    case DxfEntity::Kind::Ellipse:
      return e.points.size() == 1 && finite(e.majorAxis) &&
             (e.majorAxis[0] != 0 || e.majorAxis[1] != 0 || e.majorAxis[2] != 0) &&
             finite(e.ratio, 1.0) && e.ratio > 0 && finite(e.angle1, 1e3) && finite(e.angle2, 1e3);
    case DxfEntity::Kind::Polyline:
      return e.points.size() >= 2;
    case DxfEntity::Kind::Spline: {
      const size_t n = e.points.size();
      if (e.degree < 1 || e.degree > 25 || n < size_t(e.degree) + 1) return false;
      if (e.knots.size() != n + size_t(e.degree) + 1) return false;
      for (size_t i = 0; i < e.knots.size(); ++i)
        if (!finite(e.knots[i]) || (i > 0 && e.knots[i] < e.knots[i - 1])) return false;
      if (!(e.knots.back() > e.knots.front())) return false;
      if (!e.weights.empty() && e.weights.size() != n) return false;
      for (double w : e.weights)
        if (!finite(w) || !(w > 0)) return false;
      return true;
    }
  }
  return false;
}

class Collector : public DL_CreationAdapter {
 public:
  explicit Collector(DxfContent* out) : out_(out) {}
  ~Collector() override { finish(); }

  void addLine(const DL_LineData& d) override {
    DxfEntity& e = start(DxfEntity::Kind::Line);
    e.points = {{d.x1, d.y1, d.z1}, {d.x2, d.y2, d.z2}};
  }
  void addArc(const DL_ArcData& d) override {
    DxfEntity& e = start(DxfEntity::Kind::Arc);
    e.points = {{d.cx, d.cy, d.cz}};
    e.radius = d.radius;
    e.angle1 = d.angle1;
    e.angle2 = d.angle2;
  }
  void addCircle(const DL_CircleData& d) override {
    DxfEntity& e = start(DxfEntity::Kind::Circle);
    e.points = {{d.cx, d.cy, d.cz}};
    e.radius = d.radius;
  }
  void addEllipse(const DL_EllipseData& d) override {
    DxfEntity& e = start(DxfEntity::Kind::Ellipse);
    e.points = {{d.cx, d.cy, d.cz}};
    e.majorAxis = {d.mx, d.my, d.mz};
    e.ratio = d.ratio;
    e.angle1 = d.angle1;
    e.angle2 = d.angle2;
  }
  void addPolyline(const DL_PolylineData& d) override {
    DxfEntity& e = start(DxfEntity::Kind::Polyline);
    e.closed = (d.flags & 1) != 0;
  }
  void addVertex(const DL_VertexData& d) override {
    if (open_ && open_->kind == DxfEntity::Kind::Polyline) open_->points.push_back({d.x, d.y, d.z});
  }
  void addSpline(const DL_SplineData& d) override {
    DxfEntity& e = start(DxfEntity::Kind::Spline);
    e.degree = int(std::min(d.degree, 1000u));
  }
  void addKnot(const DL_KnotData& d) override {
    if (open_ && open_->kind == DxfEntity::Kind::Spline) open_->knots.push_back(d.k);
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (!open_ || open_->kind != DxfEntity::Kind::Spline) return;
    open_->points.push_back({d.x, d.y, d.z});
    open_->weights.push_back(d.w);
  }
  void endSection() override { finish(); }

 private:
  DxfEntity& start(DxfEntity::Kind kind) {
    finish();
    pending_ = DxfEntity{};
    pending_.kind = kind;
    const DL_Attributes& a = getAttributes();
    pending_.layer = a.getLayer();
    pending_.linetype = a.getLinetype();
    pending_.color = a.getColor();
    open_ = &pending_;
    return pending_;
  }
  void finish() {
    if (!open_) return;
    open_ = nullptr;
    // Weights of 1 throughout are no weights.
    if (std::all_of(pending_.weights.begin(), pending_.weights.end(),
                    [](double w) { return w == 1.0; }))
      pending_.weights.clear();
    if (valid(pending_))
      out_->entities.push_back(std::move(pending_));
    else
      ++out_->dropped;
  }

  DxfContent* out_;
  DxfEntity pending_;
  DxfEntity* open_ = nullptr;
};

}  // namespace

bool readDxf(std::istream& in, DxfContent* out) {
  *out = DxfContent{};
  DL_Dxf dxf;
  bool read = false;
  {
    Collector collector(out);
    read = dxf.in(in, &collector);
  }
  return read;
}

}  // namespace vexsheet2
