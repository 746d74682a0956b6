// Writing a sheet as DXF 2000 with dxflib: tables (line types, a layer per view), then the
// entities. dxflib leaves out control point weights, so they are written here (group 41).
#include "DxfWriter.h"

#include <dxflib/dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "HersheyFont.h"
#include "host/Text.h"

namespace vexhost {
namespace {

// Multiplying by this turns radians into degrees; dividing turns degrees into radians.
constexpr double kDegrees = 180.0 / M_PI;
// The same name goes into the line type table and into the attributes of hidden curves, so the two
// must match.
const char* kHiddenType = "DASHED";

// dxflib prints every real with "%.16lf" into a fixed buffer of 256 characters, so a value
// of about 1e240 overflows it. dxflib writes 1e20 itself in its tables; nothing on a sheet comes
// near this limit.
constexpr double kLargestDxfReal = 1e30;

// dxflib's writer, every real checked before dxflib prints it: a value out of range is written
// as 0 and remembered, and the file is then refused.
class BoundedWriter : public DL_WriterA {
 public:
  BoundedWriter(const char* path, DL_Codes::version version) : DL_WriterA(path, version) {}
  // Every real that dxflib writes passes through here. The first value out of range is kept and 0
  // is written in its place, so the file stays well formed until writeSheetDxf checks outOfRange
  // after closing it.
  void dxfReal(int code, double value) const override {
    if (!std::isfinite(value) || std::fabs(value) > kLargestDxfReal) {
      if (!outOfRange_) outOfRange_ = value;
      value = 0;
    }
    DL_WriterA::dxfReal(code, value);
  }
  // The first value out of range, if any.
  const std::optional<double>& outOfRange() const { return outOfRange_; }

 private:
  // Mutable because dxflib declares dxfReal const.
  mutable std::optional<double> outOfRange_;
};

// Pairs dxflib's entity and table writer with the bounded output stream; `w` is owned by
// writeSheetDxf's unique_ptr.
struct Out {
  DL_Dxf dxf;
  BoundedWriter* w;
};

DL_Attributes attributes(const std::string& layer, bool dashed) {
  // Colour 256 is BYLAYER in DXF. A dashed entity names the DASHED type; any other entity takes
  // its layer's CONTINUOUS type.
  return DL_Attributes(layer, 256, -1, dashed ? kHiddenType : "BYLAYER", 1.0);
}

void writeTables(Out& o, const std::vector<std::string>& layers, int unit) {
  // DXF needs the sections in this order: header, tables, blocks, with the entities written by the
  // caller after them. The header is left open here so $INSUNITS can be added before sectionEnd.
  o.dxf.writeHeader(*o.w);
  // Sheet units: millimetres, centimetres, metres, inches, mils, feet, microns, kilometres.
  static const int kInsUnits[] = {0, 4, 5, 6, 1, 8, 2, 13, 7};
  o.w->dxfString(9, "$INSUNITS");
  o.w->dxfInt(70, unit >= 1 && unit <= 8 ? kInsUnits[unit] : 0);
  o.w->sectionEnd();
  o.w->sectionTables();
  o.dxf.writeVPort(*o.w);
  // A dash of 6 followed by a gap of 3 (negative lengths are gaps), so the pattern length passed
  // below is 9.
  double dash[2] = {6.0, -3.0};
  // The count given to each table must equal the number of entries written in it: four line types
  // here.
  o.w->tableLinetypes(4);
  o.dxf.writeLinetype(*o.w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
  o.dxf.writeLinetype(*o.w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
  o.dxf.writeLinetype(*o.w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
  o.dxf.writeLinetype(*o.w, DL_LinetypeData(kHiddenType, "Dashed __ __ __", 0, 2, 9.0, dash));
  o.w->tableEnd();
  // Layer "0" plus one layer per shown view, each white and continuous.
  o.w->tableLayers(int(layers.size()));
  for (const auto& name : layers)
    o.dxf.writeLayer(*o.w, DL_LayerData(name, 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
  o.w->tableEnd();
  o.w->tableStyle(1);
  o.dxf.writeStyle(*o.w, DL_StyleData("standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
  o.w->tableEnd();
  o.dxf.writeView(*o.w);
  o.dxf.writeUcs(*o.w);
  o.w->tableAppid(1);
  o.dxf.writeAppid(*o.w, "ACAD");
  o.w->tableEnd();
  o.dxf.writeDimStyle(*o.w, 2.5, 1.25, 0.625, 0.625, 2.5);
  o.dxf.writeBlockRecord(*o.w);
  o.w->tableEnd();
  o.w->sectionEnd();
  o.w->sectionBlocks();
  // Empty blocks for model space and paper space, written after the block records of the tables.
  o.dxf.writeBlock(*o.w, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
  o.dxf.writeEndBlock(*o.w, "*Model_Space");
  o.dxf.writeBlock(*o.w, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
  o.dxf.writeEndBlock(*o.w, "*Paper_Space");
  o.dxf.writeBlock(*o.w, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
  o.dxf.writeEndBlock(*o.w, "*Paper_Space0");
  o.w->sectionEnd();
}

void writePolyline(Out& o, const std::vector<Vec2>& points, bool closed, const DL_Attributes& a) {
  // A POLYLINE header with its vertex count, then its vertices, then the closing SEQEND.
  o.dxf.writePolyline(*o.w, DL_PolylineData(int(points.size()), 0, 0, closed ? 1 : 0), a);
  for (const Vec2& p : points) o.dxf.writeVertex(*o.w, DL_VertexData(p[0], p[1], 0.0, 0.0));
  o.dxf.writePolylineEnd(*o.w);
}

std::string substitute(std::string text, const DrawingModel& d) {
  const std::string key = "&model_name";
  std::string name = d.models.empty() ? "" : narrow(d.models.front()->name);
  // The search resumes after the inserted name, so a name holding the key is not expanded again;
  // with no model the key is removed.
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + name.size()))
    text.replace(at, key.size(), name);
  return text;
}

bool writeItem(Out& o, const SheetItem& item, const DrawingModel& d, bool stroke,
               std::string* fault) {
  // All sheet and format items go on layer "0" with the layer's line type; every item has at least
  // one point, and a line has two.
  DL_Attributes a = attributes("0", false);
  const Vec2& p = item.points.front();
  switch (item.kind) {
    case SheetItem::Kind::Line:
      o.dxf.writeLine(*o.w, DL_LineData(p[0], p[1], 0, item.points[1][0], item.points[1][1], 0), a);
      break;
    case SheetItem::Kind::Arc:
      // Sheet arc angles are already in degrees and pass through unconverted, unlike projected
      // arcs.
      o.dxf.writeArc(*o.w, DL_ArcData(p[0], p[1], 0, item.radius, item.angle1, item.angle2), a);
      break;
    case SheetItem::Kind::Circle:
      o.dxf.writeCircle(*o.w, DL_CircleData(p[0], p[1], 0, item.radius), a);
      break;
    case SheetItem::Kind::Polyline:
      writePolyline(o, item.points, item.closed, a);
      break;
    case SheetItem::Kind::Text: {
      std::string text = substitute(item.text, d);
      if (!stroke) {
        // dxflib takes the text angle in radians, hence the division.
        o.dxf.writeText(*o.w,
                        DL_TextData(p[0], p[1], 0, p[0], p[1], 0, item.height, 1.0, 0, 0, 0, text,
                                    "standard", item.angle / kDegrees),
                        a);
        break;
      }
      std::vector<Stroke> strokes;
      // A font that cannot be read fails the item; the caller's `ok &&` then skips all later
      // items.
      if (!strokeText(text, p, item.height, item.angle, &strokes, fault)) return false;
      for (const Stroke& s : strokes) writePolyline(o, s, false, a);
      break;
    }
  }
  return true;
}

void writeCurve(Out& o, const ProjectedCurve& c, const DrawingView& v, bool dashed) {
  // The layer is named after the view, matching the layer table written in writeTables.
  DL_Attributes a = attributes(narrow(v.name), dashed);
  // View frame (model units) to sheet units.
  const double s = std::sqrt(v.matrix[0][0] * v.matrix[0][0] + v.matrix[1][0] * v.matrix[1][0] +
                             v.matrix[2][0] * v.matrix[2][0]);
  auto sheet = [&](const Vec2& q) -> Vec2 {
    return {v.matrix[3][0] + s * q[0], v.matrix[3][1] + s * q[1]};
  };
  switch (c.kind) {
    case ProjectedCurve::Kind::Line: {
      Vec2 a0 = sheet(c.start), a1 = sheet(c.end);
      o.dxf.writeLine(*o.w, DL_LineData(a0[0], a0[1], 0, a1[0], a1[1], 0), a);
      break;
    }
    case ProjectedCurve::Kind::Arc: {
      Vec2 m = sheet(c.centre);
      // A full arc is written as a CIRCLE; a partial arc's radians become DXF degrees.
      if (c.full)
        o.dxf.writeCircle(*o.w, DL_CircleData(m[0], m[1], 0, c.radius * s), a);
      else
        o.dxf.writeArc(
            *o.w, DL_ArcData(m[0], m[1], 0, c.radius * s, c.angle1 * kDegrees, c.angle2 * kDegrees),
            a);
      break;
    }
    case ProjectedCurve::Kind::Ellipse: {
      Vec2 m = sheet(c.centre);
      // The major axis vector is scaled to sheet units, while the ratio and the radian parameters
      // need no change.
      o.dxf.writeEllipse(*o.w,
                         DL_EllipseData(m[0], m[1], 0, c.majorAxis[0] * s, c.majorAxis[1] * s, 0,
                                        c.ratio, c.angle1, c.angle2),
                         a);
      break;
    }
    case ProjectedCurve::Kind::Spline: {
      // Flag 8 marks the spline planar, and 12 adds 4 for rational when weights exist.
      o.dxf.writeSpline(*o.w,
                        DL_SplineData(c.degree, int(c.knots.size()), int(c.poles.size()), 0,
                                      c.weights.empty() ? 8 : 12),
                        a);
      for (double k : c.knots) o.dxf.writeKnot(*o.w, DL_KnotData(k));
      for (size_t i = 0; i < c.poles.size(); ++i) {
        Vec2 q = sheet(c.poles[i]);
        o.dxf.writeControlPoint(*o.w, DL_ControlPointData(q[0], q[1], 0, 1.0));
        // Each weight is written right after its control point as group 41, the form DXF readers
        // expect.
        if (!c.weights.empty()) o.w->dxfReal(41, c.weights[i]);
      }
      break;
    }
  }
}

}  // namespace

bool writeSheetDxf(const DrawingModel& d, int sheetNumber, const std::string& posixPath,
                   bool strokeTexts, std::string* fault) {
  // Sheets are numbered from 1.
  if (sheetNumber < 1 || size_t(sheetNumber) > d.sheets.size()) {
    *fault = "no sheet has this number";
    return false;
  }
  const DrawingSheet& sheet = d.sheets[size_t(sheetNumber - 1)];
  std::vector<const DrawingView*> shown;
  // Layer "0" comes first and holds the sheet items.
  std::vector<std::string> layers{"0"};
  for (const auto& v : d.views)
    if (v->sheet == sheetNumber && !v->erased) {
      shown.push_back(v.get());
      layers.push_back(narrow(v->name));
    }
  // Everything is written to "path.part" and renamed only on success, so a file already at
  // posixPath survives any failure.
  const std::string temporary = posixPath + ".part";
  Out o;
  // Written as DL_Dxf::out would, which writes DXF 2000 too, through the bounded writer.
  auto writer = std::make_unique<BoundedWriter>(temporary.c_str(), DL_VERSION_2000);
  if (writer->openFailed()) {
    *fault = "the file cannot be created";
    return false;
  }
  o.w = writer.get();
  writeTables(o, layers, sheet.unit);
  o.w->sectionEntities();
  bool ok = true;
  // An erased overlay hides both the sheet's own items and its format items.
  if (!(sheet.overlay && sheet.overlay->erased)) {
    if (sheet.format)
      for (const SheetItem& item : d.format) ok = ok && writeItem(o, item, d, strokeTexts, fault);
    for (const SheetItem& item : sheet.items) ok = ok && writeItem(o, item, d, strokeTexts, fault);
  }
  for (const DrawingView* v : shown)
    for (const ProjectedCurve& c : v->projection->curves) {
      // Hidden curves are dropped for None; for Solid they are drawn continuous.
      if (c.hidden && v->hidden == HiddenLines::None) continue;
      writeCurve(o, c, *v, c.hidden && v->hidden == HiddenLines::Dashed);
    }
  o.w->sectionEnd();
  o.dxf.writeObjects(*o.w);
  o.dxf.writeObjectsEnd(*o.w);
  o.w->dxfEOF();
  o.w->close();
  // An earlier fault keeps its own text; the out-of-range fault is reported only when nothing else
  // failed.
  if (ok && writer->outOfRange()) {
    char value[64];
    std::snprintf(value, sizeof value, "%g", *writer->outOfRange());
    *fault = std::string("a value of ") + value + " lies beyond the limit of 1e30 a DXF file holds";
    ok = false;
  }
  // Destroying the writer before the size check and the rename makes sure the file is finished and
  // released.
  writer.reset();
  std::error_code ec;
  // An empty file counts as a failed write.
  if (!ok || std::filesystem::file_size(temporary, ec) == 0 || ec) {
    if (ok) *fault = "the file cannot be written";
    std::filesystem::remove(temporary, ec);
    return false;
  }
  // On POSIX, rename replaces an existing target in one step.
  std::filesystem::rename(temporary, posixPath, ec);
  if (ec) {
    *fault = "the file cannot be put in place: " + ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace vexhost
