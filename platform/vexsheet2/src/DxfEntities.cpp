// Reading DXF entities through dxflib's creation interface, then checking each one. The text
// is first rewritten group by group into a form dxflib reads safely: counts bounded, comments
// left out, lines cut to dxflib's buffer.
#include "DxfEntities.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <istream>
#include <streambuf>
#include <string>

namespace vexsheet2 {
namespace {

// dxflib reads each line into a buffer of DL_DXF_MAXLINE (1024) characters and loops for ever
// on a longer one; no value we read is near this long.
constexpr size_t kLongestLine = 1000;

// A line as dxflib sees it: up to the first NUL, without leading blanks and trailing blanks
// and line ends, cut to what its buffer holds.
std::string strippedLine(std::string line) {
  line.resize(std::min(line.find('\0'), line.size()));
  size_t end = line.find_last_not_of(" \t\r\n");
  line.resize(end == std::string::npos ? 0 : end + 1);
  line.erase(0, std::min(line.find_first_not_of(" \t"), line.size()));
  if (line.size() > kLongestLine) line.resize(kLongestLine);
  return line;
}

// An integer as dxflib reads it (strtol, then kept in an int).
int dxfInt(const std::string& text) {
  long v = std::strtol(text.c_str(), nullptr, 10);
  return int(std::clamp<long>(v, INT_MIN, INT_MAX));
}

// The groups that announce how many items dxflib allocates for the entity they are in.
struct CountGroup {
  const char* entity;
  int code;
  const char* items;
};
constexpr CountGroup kCountGroups[] = {
    {"SPLINE", 72, "knots"},        {"SPLINE", 73, "control points"}, {"SPLINE", 74, "fit points"},
    {"LWPOLYLINE", 90, "vertices"}, {"LEADER", 76, "vertices"},
};

// The groups of `in` rewritten for dxflib as it reads them, a pair at a time, so that a large
// file is never held whole: every count of the entity types above is set to 0 at the entity's
// start (dxflib keeps the last entity's counts otherwise), bounded, and cut to the groups left,
// so that what dxflib allocates and walks stays within twice the groups of the file; comments
// (999) are left out, as dxflib's reading of its own version comment throws on short ones. The
// text ends at the first count refused, with `fault` saying why.
class RewrittenGroups : public std::streambuf {
 public:
  // `lines`: the lines `in` holds from where it stands.
  RewrittenGroups(std::istream& in, size_t lines) : in_(in), pairs_((lines + 1) / 2) {}
  const std::string& fault() const { return fault_; }

 protected:
  int_type underflow() override {
    while (gptr() == egptr()) {
      if (!fault_.empty() || pair_ >= pairs_) return traits_type::eof();
      chunk_.clear();
      rewriteNextPair();
      ++pair_;
      setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
    }
    return traits_type::to_int_type(*gptr());
  }

 private:
  // dxflib reads a last code line alone with an empty value.
  std::string nextLine() {
    std::string line;
    std::getline(in_, line);
    return strippedLine(std::move(line));
  }

  void put(int code, const std::string& value) {
    chunk_ += std::to_string(code);
    chunk_ += '\n';
    chunk_ += value;
    chunk_ += '\n';
  }

  void rewriteNextPair() {
    const int code = dxfInt(nextLine());
    const std::string value = nextLine();
    if (code == 999) return;
    if (code == 0 || code == 9) {
      put(code, value);
      entity_ = value;
      for (const CountGroup& g : kCountGroups)
        if (entity_ == g.entity) put(g.code, "0");
      return;
    }
    const CountGroup* counted = nullptr;
    for (const CountGroup& g : kCountGroups)
      if (entity_ == g.entity && code == g.code) counted = &g;
    if (!counted) {
      put(code, value);
      return;
    }
    int count = dxfInt(value);
    if (count > 0) {
      const CountGroup& g = *counted;
      const std::string where = "line " + std::to_string(2 * pair_ + 2) + ": a " + entity_ +
                                " with " + std::to_string(count) + " " + g.items;
      if (count > kMostPointsPerEntity) {
        fault_ = where + ", more than the limit of " + std::to_string(kMostPointsPerEntity);
        return;
      }
      // Each item takes a group at least: more than the groups left is a cut file, whose entity
      // gets no more room than the file has left.
      count = int(std::min<size_t>(size_t(count), pairs_ - pair_ - 1));
      announced_ += count;
      if (announced_ > 2 * long(pairs_)) {
        fault_ = where + ": the counts of the file add up to more than it holds";
        return;
      }
    }
    // Written as the number checked here: dxflib would wrap a text beyond the int range.
    put(code, std::to_string(count));
  }

  std::istream& in_;
  const size_t pairs_;
  size_t pair_ = 0;
  long announced_ = 0;
  std::string entity_;
  std::string chunk_;
  std::string fault_;
};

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
    // Room for the vertices it announces (bounded before dxflib read the count), so that the
    // many small polylines of a stroked text hold no spare room.
    e.points.reserve(std::min<size_t>(d.number, size_t(kMostPointsPerEntity)));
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

  // Takes the entity still open at the end of the text.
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

  DxfContent* out_;
  DxfEntity pending_;
  DxfEntity* open_ = nullptr;
};

}  // namespace

bool readDxf(std::istream& in, DxfContent* out) {
  *out = DxfContent{};
  // The groups' bounds need the file's length: its lines are counted first, then read again.
  const std::istream::pos_type start = in.tellg();
  size_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  in.clear();
  in.seekg(start);
  if (start == std::istream::pos_type(-1) || !in) {
    out->fault = "the DXF text cannot be read twice";
    return false;
  }
  RewrittenGroups groups(in, lines);
  std::istream safe(&groups);
  DL_Dxf dxf;
  bool read = false;
  try {
    Collector collector(out);
    read = dxf.in(safe, &collector);
    collector.finish();
  } catch (const std::exception& e) {
    // What dxflib throws on a file it cannot read (no memory and the like).
    *out = DxfContent{};
    out->fault = std::string("the DXF reader failed: ") + e.what();
    return false;
  }
  if (!groups.fault().empty()) {
    *out = DxfContent{};
    out->fault = groups.fault();
    return false;
  }
  if (!read) out->fault = "no DXF text could be read";
  return read;
}

}  // namespace vexsheet2
