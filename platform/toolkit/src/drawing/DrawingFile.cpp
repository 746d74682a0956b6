// The drawing model file reader: JSON to sheets, 2D items and views (README-models.md), the
// models it shows loaded into session, every view projected; errors located by JSON pointer.
#include <Standard_Failure.hxx>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "DrawingModel.h"
#include "JsonValues.h"
#include "ModelText.h"
#include "ViewProjection.h"
#include "host/Session.h"
#include "host/Text.h"

namespace vexhost {
namespace {

// Sheet unit names map to the codes kept in DrawingSheet::unit. ProDrawingSheetInfoGet reports
// these codes, and they are passed per view to the projection. A sheet with no unit gets "mm" in
// readSheets.
const std::map<std::string, int> kSheetUnits = {{"mm", 1},  {"cm", 2}, {"m", 3},      {"in", 4},
                                                {"mil", 5}, {"ft", 6}, {"micron", 7}, {"km", 8}};

// Each error names the exact element. For example, a string in the second slot of sheet 0's size
// is reported at "/sheets/0/size/1".
Vec2 vec2(const json& v, const Ptr& at) {
  if (!v.is_array() || v.size() != 2) fail(at, "two numbers are needed here");
  return {number(v[0], at / 0), number(v[1], at / 1)};
}
Vec2 vec2(const json& obj, const Ptr& at, const char* key) {
  return vec2(member(obj, at, key), at / key);
}

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 unit(Vec3 v) {
  double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / n, v[1] / n, v[2] / n};
}

// Named orientations look at the model with z up; "top" looks down on it.
ViewFrame readOrientation(const json& view, const Ptr& at) {
  // The orientation is required. It is either a name or an object with exactly x and y.
  const json& v = member(view, at, "orientation");
  Ptr here = at / "orientation";
  if (v.is_string()) {
    static const std::map<std::string, ViewFrame> named = {
        {"top", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"bottom", {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}},
        {"front", {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {"back", {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
        {"right", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
        {"left", {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}},
    };
    std::string name = v.get<std::string>();
    if (name == "iso") {
      // The iso frame is computed. z = (1,−1,1)/√3, x = unit(up × z) = (1,1,0)/√2, and y = z × x =
      // (−1,1,2)/√6, so the view's up has positive model z.
      ViewFrame f;
      f.z = unit({1, -1, 1});
      f.x = unit(cross({0, 0, 1}, f.z));
      f.y = cross(f.z, f.x);
      return f;
    }
    auto it = named.find(name);
    if (it == named.end()) fail(here, "an unknown orientation \"" + name + "\"");
    return it->second;
  }
  allowOnly(v, here, {"x", "y"});
  ViewFrame f;
  f.x = direction(v, here, "x");
  f.y = direction(v, here, "y");
  // Only perpendicularity is checked, within 1e-9. z = x × y then completes a right-handed frame.
  double dot = f.x[0] * f.y[0] + f.x[1] * f.y[1] + f.x[2] * f.y[2];
  if (std::fabs(dot) > 1e-9) fail(here, "a bad orientation: x and y are not perpendicular");
  f.z = cross(f.x, f.y);
  return f;
}

SheetItem readItem(const json& v, const Ptr& at) {
  // An item is an object with exactly one key, and that key names its kind. Errors continue under
  // the key, e.g. "/sheets/0/items/2/arc/radius".
  if (!v.is_object() || v.size() != 1)
    fail(at, "an item (one of line, arc, circle, polyline, text)");
  const std::string kind = v.begin().key();
  const json& d = v.begin().value();
  Ptr here = at / kind;
  SheetItem item;
  if (kind == "line") {
    allowOnly(d, here, {"from", "to"});
    item.kind = SheetItem::Kind::Line;
    item.points = {vec2(d, here, "from"), vec2(d, here, "to")};
  } else if (kind == "arc" || kind == "circle") {
    item.kind = kind == "arc" ? SheetItem::Kind::Arc : SheetItem::Kind::Circle;
    if (kind == "arc")
      allowOnly(d, here, {"centre", "radius", "start_angle", "end_angle"});
    else
      allowOnly(d, here, {"centre", "radius"});
    item.points = {vec2(d, here, "centre")};
    // The radius must be positive. Arc angles are taken as given, with no range check.
    item.radius = positive(d, here, "radius");
    if (kind == "arc") {
      item.angle1 = number(d, here, "start_angle");
      item.angle2 = number(d, here, "end_angle");
    }
  } else if (kind == "polyline") {
    allowOnly(d, here, {"points", "closed"});
    item.kind = SheetItem::Kind::Polyline;
    const json& pts = member(d, here, "points");
    // A polyline needs two points or more; closed defaults to false.
    if (!pts.is_array() || pts.size() < 2) fail(here / "points", "two points or more are needed");
    for (size_t i = 0; i < pts.size(); ++i)
      item.points.push_back(vec2(pts[i], here / "points" / i));
    item.closed = flag(d, here, "closed", false);
  } else if (kind == "text") {
    allowOnly(d, here, {"at", "height", "text", "angle"});
    item.kind = SheetItem::Kind::Text;
    item.points = {vec2(d, here, "at")};
    item.height = positive(d, here, "height");
    item.text = text(d, here, "text");
    item.angle = number(d, here, "angle", 0.0);
  } else {
    fail(here, "an unknown item \"" + kind + "\"");
  }
  return item;
}

std::vector<SheetItem> readItems(const json& v, const Ptr& at) {
  if (!v.is_array()) fail(at, "a list of items is needed here");
  std::vector<SheetItem> out;
  for (size_t i = 0; i < v.size(); ++i) out.push_back(readItem(v[i], at / i));
  return out;
}

// Fills the given DrawingModel from a parsed root. read throws at the first fault via fail. finish
// must follow a read that returned, otherwise the destructor erases the models this read loaded.
class Reader {
 public:
  Reader(const std::string& path, DrawingModel& drawing) : path_(path), drawing_(drawing) {}
  ~Reader() {
    // A drawing that fails takes back the models it brought into session.
    if (!done_)
      for (Model* m : loaded_) Session::instance().eraseModel(m, false);
  }
  void read(const json& root);
  void finish() { done_ = true; }

 private:
  Model* readModel(const json& v, const Ptr& at);
  void readSheets(const json& sheets);
  void readView(const json& v, const Ptr& at, int sheet);
  void projectViews();

  std::string path_;
  DrawingModel& drawing_;
  // Holds only the models this read brought into session, and never ones that were already there.
  std::vector<Model*> loaded_;
  // The place in the file of each view read, in the order of the drawing's views: all of them
  // are projected together, side by side, once the sheets are read.
  std::vector<Ptr> viewAt_;
  bool done_ = false;
};

Model* Reader::readModel(const json& v, const Ptr& at) {
  if (!v.is_string()) fail(at, "a model file name is needed here");
  // Model files are relative to the drawing file's folder. For example, "/w/a.drw" with
  // "plate.prt" loads "/w/plate.prt".
  std::filesystem::path file = std::filesystem::path(path_).parent_path() / v.get<std::string>();
  Session& s = Session::instance();
  // The snapshot before loading tells a new model from one already in session. Only new ones are
  // recorded, so a failing drawing leaves models that were loaded before it.
  std::vector<Model*> before = s.models();
  std::string error;
  Model* m = s.loadModel(file.string(), &error);
  if (!m) fail(at, "the model cannot be loaded: " + error);
  if (m->type != PRO_MDL_PART && m->type != PRO_MDL_ASSEMBLY)
    fail(at, "a part or an assembly is needed here");
  if (std::find(before.begin(), before.end(), m) == before.end()) loaded_.push_back(m);
  return m;
}

void Reader::readView(const json& v, const Ptr& at, int sheet) {
  allowOnly(v, at,
            {"name", "model", "orientation", "scale", "place", "hidden_lines", "type", "area",
             "section", "visible_area", "simplified_rep", "exploded", "perspective", "erased"});
  auto view = std::make_unique<DrawingView>();
  view->sheet = sheet;
  view->name = widen(text(v, at, "name"));
  // Names need 1 to 31 characters, so a 32-character name fails.
  if (view->name.empty() || view->name.size() >= 32)
    fail(at / "name", "a name of 1 to 31 characters");
  // drawing_.views holds the views of every sheet read so far, so names are unique across the
  // drawing and case does not count: "Front" and "FRONT" clash.
  for (const auto& other : drawing_.views)
    if (lowerCase(other->name) == lowerCase(view->name))
      fail(at / "name", "a second view of this name");
  std::wstring model = lowerCase(widen(text(v, at, "model")));
  // The model is matched by name, ignoring case, against the drawing's models, which read fills
  // before any sheet. If two models match, the last one wins.
  for (Model* m : drawing_.models)
    if (lowerCase(m->name) == model) view->model = m;
  if (!view->model) fail(at / "model", "no model of the drawing has this name");
  view->frame = readOrientation(v, at);
  view->scale = positive(v, at, "scale");
  view->place = vec2(v, at, "place");
  std::string hidden = text(v, at, "hidden_lines", std::string("none"));
  if (hidden == "none")
    view->hidden = HiddenLines::None;
  else if (hidden == "dashed")
    view->hidden = HiddenLines::Dashed;
  else if (hidden == "solid")
    view->hidden = HiddenLines::Solid;
  else
    fail(at / "hidden_lines", "none, dashed or solid is needed here");
  static const std::map<std::string, int> types = {
      {"general", 0}, {"projection", 1}, {"auxiliary", 2}, {"detail", 3}};
  std::string type = text(v, at, "type", std::string("general"));
  if (!types.count(type))
    fail(at / "type", "general, projection, auxiliary or detail is needed here");
  view->type = types.at(type);
  if (v.contains("area")) {
    const json& a = v["area"];
    if (!a.is_array() || a.size() != 2) fail(at / "area", "two corners are needed here");
    Vec2 lo = vec2(a[0], at / "area" / 0), hi = vec2(a[1], at / "area" / 1);
    if (!(hi[0] > lo[0] && hi[1] > lo[1])) fail(at / "area", "an area of no size");
    view->cut.area = std::array<Vec2, 2>{lo, hi};
  }
  if (v.contains("section")) {
    const json& s = v["section"];
    allowOnly(s, at / "section", {"origin", "normal"});
    view->cut.section = std::array<Vec3, 2>{vec3(s, at / "section", "origin"),
                                            direction(s, at / "section", "normal")};
  }
  // visible_area defaults to 1 when an area was given and to 0 otherwise. simplified_rep defaults
  // to -1.
  view->visibleArea = integer(v, at, "visible_area", view->cut.area ? 1 : 0);
  view->simplifiedRep = integer(v, at, "simplified_rep", -1);
  view->exploded = flag(v, at, "exploded", false);
  if (v.contains("perspective")) {
    Vec2 p = vec2(v, at, "perspective");
    view->perspective = {p[0], p[1]};
  }
  view->erased = flag(v, at, "erased", false);
  // viewAt_ grows together with drawing_.views, so both share indices. projectViews relies on this
  // to map a failed index back to its place in the file.
  viewAt_.push_back(at);
  drawing_.views.push_back(std::move(view));
}

void Reader::projectViews() {
  std::vector<DrawingView*> views;
  std::vector<int> units;
  for (const auto& view : drawing_.views) {
    views.push_back(view.get());
    // Each view's unit comes from its own sheet. The lookup relies on each sheet being pushed
    // before its views are read.
    units.push_back(drawing_.sheets[size_t(view->sheet - 1)].unit);
  }
  size_t failed = 0;
  std::string fault;
  bool ok = vexhost::projectViews(views, units, &failed, &fault);
  // failed indexes the views, and through viewAt_ gives the JSON pointer of the view that could
  // not be projected.
  if (!ok) fail(viewAt_[failed], fault);
}

void Reader::readSheets(const json& sheets) {
  for (size_t i = 0; i < sheets.size(); ++i) {
    Ptr at = Ptr("/sheets") / i;
    const json& s = sheets[i];
    allowOnly(s, at, {"size", "unit", "format", "items", "views"});
    DrawingSheet sheet;
    Vec2 size = vec2(s, at, "size");
    // Both dimensions must be positive, so a size of [297, 0] fails.
    if (!(size[0] > 0 && size[1] > 0)) fail(at / "size", "a size of zero or less");
    sheet.width = size[0];
    sheet.height = size[1];
    std::string unitName = text(s, at, "unit", std::string("mm"));
    if (!kSheetUnits.count(unitName))
      fail(at / "unit", "an unknown sheet unit \"" + unitName + "\"");
    sheet.unit = kSheetUnits.at(unitName);
    sheet.format = flag(s, at, "format", false);
    if (s.contains("items")) sheet.items = readItems(s["items"], at / "items");
    // An overlay is made for a sheet with items, or for a sheet flagged format when the drawing
    // has a format. read takes the format before the sheets, so it is known here.
    if (!sheet.items.empty() || (sheet.format && !drawing_.format.empty())) {
      sheet.overlay = std::make_unique<DrawingView>();
      sheet.overlay->overlay = true;
      sheet.overlay->sheet = int(i) + 1;
      sheet.overlay->name = L"overlay_" + std::to_wstring(i + 1);
      // The overlay spans the sheet's width and height. It lives only in the sheet, not in
      // drawing_.views, so it is neither projected nor checked for names.
      sheet.overlay->outlineHi = {sheet.width, sheet.height};
    }
    // The sheet is pushed before its views are read, because projectViews finds a view's unit
    // through drawing_.sheets[sheet − 1].
    drawing_.sheets.push_back(std::move(sheet));
    if (s.contains("views")) {
      const json& views = s["views"];
      if (!views.is_array()) fail(at / "views", "a list of views is needed here");
      for (size_t v = 0; v < views.size(); ++v) readView(views[v], at / "views" / v, int(i) + 1);
    }
  }
}

void Reader::read(const json& root) {
  // The order matters. Models come first, because readView resolves names against them. The format
  // comes before the sheets for the overlay test. current_sheet comes last, because it is checked
  // against the sheet count.
  allowOnly(root, Ptr(""), {"type", "models", "current_sheet", "view", "format", "sheets"});
  if (text(root, Ptr(""), "type") != "drawing") fail(Ptr("/type"), "\"drawing\" is needed here");
  const json& models = member(root, Ptr(""), "models");
  if (!models.is_array() || models.empty()) fail(Ptr("/models"), "a list of model files is needed");
  for (size_t i = 0; i < models.size(); ++i)
    drawing_.models.push_back(readModel(models[i], Ptr("/models") / i));
  if (root.contains("view")) {
    const auto m = matrix4(root["view"], Ptr("/view"));
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) drawing_.viewMatrix[r][c] = m[size_t(r)][size_t(c)];
  }
  if (root.contains("format")) drawing_.format = readItems(root["format"], Ptr("/format"));
  const json& sheets = member(root, Ptr(""), "sheets");
  if (!sheets.is_array() || sheets.empty()) fail(Ptr("/sheets"), "a list of sheets is needed");
  // On a fault, the views read so far are still projected. If one of them fails, its fault is
  // thrown in place of the later one; otherwise the original fault is rethrown.
  try {
    readSheets(sheets);
  } catch (const FileFault&) {
    // A view before the fault in the file that cannot be projected is the fault to report.
    projectViews();
    throw;
  }
  projectViews();
  // current_sheet defaults to 1 and must name a sheet. With two sheets, 3 fails.
  drawing_.currentSheet = integer(root, Ptr(""), "current_sheet", 1);
  if (drawing_.currentSheet < 1 || size_t(drawing_.currentSheet) > drawing_.sheets.size())
    fail(Ptr("/current_sheet"), "no sheet has this number");
}

}  // namespace

// finish is reached only when read returns. A throw skips it, so the Reader's destructor takes the
// newly loaded models back out of session.
void readDrawingJson(const json& root, const std::string& posixPath, DrawingModel& drawing) {
  Reader reader(posixPath, drawing);
  reader.read(root);
  reader.finish();
}

std::unique_ptr<Model> readDrawingModel(const std::string& posixPath, std::string* error) {
  std::string place, fault;
  try {
    std::error_code ec;
    // A missing file, or a path that is not a regular file, gives a fault with no place.
    if (!std::filesystem::is_regular_file(posixPath, ec)) {
      fault = "the file does not exist";
    } else {
      std::ifstream in(posixPath, std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      json root;
      // When the text does not parse, parseModelText supplies the place and the fault.
      if (parseModelText(bytes.str(), &root, &place, &fault)) {
        auto drawing = std::make_unique<DrawingModel>();
        // Name and version come from the file name, and the stored file is absolute and lexically
        // normal.
        ModelFileName split =
            splitModelFileName(std::filesystem::path(posixPath).filename().string());
        drawing->name = widen(split.name);
        drawing->version = split.version;
        drawing->file = std::filesystem::absolute(posixPath).lexically_normal().string();
        readDrawingJson(root, posixPath, *drawing);
        return drawing;
      }
    }
  } catch (const FileFault& f) {
    place = f.place;
    fault = f.fault;
  } catch (const Standard_Failure& f) {
    // Faults raised by the geometry kernel are also reported. The kernel's message is used, or the
    // exception's type name when there is none.
    fault = std::string("the geometry kernel failed: ") +
            (f.GetMessageString() ? f.GetMessageString() : f.DynamicType()->Name());
  }
  *error = posixPath + ": " + (place.empty() ? "" : place + ": ") + fault;
  return nullptr;
}

}  // namespace vexhost
