// Drawing templates made into drawings: the template's JSON turned into a drawing's (the
// solid as its model, auto scales at 1), read as any drawing, then the auto-scaled views set to
// the one standard scale that fits each into its room, and "&scale" texts filled in.
#include "DrawingTemplate.h"

#include <Standard_Failure.hxx>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "JsonValues.h"
#include "ModelText.h"
#include "ViewProjection.h"
#include "host/Text.h"

namespace vexhost {
namespace {

// Any type other than an assembly gets ".prt".
const char* fileExtension(ProMdlType type) {
  return type == PRO_MDL_ASSEMBLY ? ".asm" : ".prt";
}

// The drawing JSON of a template showing `modelFile`; rooms[i] is the room of view i when its
// scale is "auto".
json drawingJson(json root, const std::string& modelFile, std::vector<std::optional<Vec2>>* rooms) {
  const Ptr top("");
  // Only these top-level keys are accepted; every fault is reported with the JSON pointer of its
  // place.
  allowOnly(root, top, {"type", "template", "format", "sheets"});
  if (text(root, top, "type") != "drawing") fail(Ptr("/type"), "\"drawing\" is needed here");
  if (!flag(root, top, "template", false)) fail(Ptr("/template"), "the drawing is no template");
  json& sheets = root["sheets"];
  if (!sheets.is_array() || sheets.size() != 1) fail(Ptr("/sheets"), "a template has one sheet");
  json& views = sheets[0]["views"];
  if (!views.is_array() || views.empty()) fail(Ptr("/sheets/0/views"), "a template needs views");
  for (size_t i = 0; i < views.size(); ++i) {
    json& v = views[i];
    Ptr at = Ptr("/sheets/0/views") / i;
    if (!v.is_object()) fail(at, "an object is needed here");
    if (v.contains("model")) fail(at / "model", "a template's view shows no model");
    std::optional<Vec2> room;
    // An auto view is read at scale 1, so its outline gives its size at scale 1 for fitViews; its
    // room is taken out of the JSON here and kept in `rooms`.
    if (v.contains("scale") && v["scale"] == "auto") {
      const json& r = member(v, at, "room");
      if (!r.is_array() || r.size() != 2) fail(at / "room", "two numbers are needed here");
      room = Vec2{number(r[0], at / "room" / 0), number(r[1], at / "room" / 1)};
      // The negated test also rejects a NaN size.
      if (!((*room)[0] > 0 && (*room)[1] > 0)) fail(at / "room", "a room of no size");
      v["scale"] = 1;
      v.erase("room");
    } else if (v.contains("room")) {
      fail(at / "room", "a room is for views of scale \"auto\"");
    }
    // The view's model is named by the file stem, which names the same model as the `models` entry
    // below.
    v["model"] = std::filesystem::path(modelFile).stem().string();
    // `rooms` gets exactly one entry per view, so fitViews can use the same index i for
    // drawing.views.
    rooms->push_back(room);
  }
  root.erase("template");
  // Names the solid as the drawing's only model; readDrawingJson takes a model of that name
  // already in session as it is.
  root["models"] = json::array({modelFile});
  return root;
}

void fillScale(std::vector<SheetItem>& items, const std::string& scale) {
  const std::string key = "&scale";
  for (SheetItem& item : items)
    for (size_t at = item.text.find(key); at != std::string::npos;
         at = item.text.find(key, at + scale.size()))
      item.text.replace(at, key.size(), scale);
}

// Views of scale auto get the largest standard scale at which each fits its room.
void fitViews(DrawingModel& drawing, const std::vector<std::optional<Vec2>>& rooms) {
  // fit is the smallest room/size ratio over both axes of all auto views, so one scale fits every
  // view: an outline of 200 x 100 with a room of 120 x 80 gives 0.6 and 0.8, so fit is 0.6, and
  // standardScale picks 0.5, "1:2".
  double fit = std::numeric_limits<double>::infinity();
  bool anyAuto = false;
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (!rooms[i]) continue;
    anyAuto = true;
    const DrawingView& v = *drawing.views[i];
    for (int axis = 0; axis < 2; ++axis) {
      double size = v.outlineHi[size_t(axis)] - v.outlineLo[size_t(axis)];  // at scale 1
      // An axis of no extent, as in an edge-on flat face, sets no limit.
      if (size > 0) fit = std::min(fit, (*rooms[i])[size_t(axis)] / size);
    }
  }
  StandardScale scale;
  // If every auto view has zero extent, fit stays infinite and the default 1, "1:1", is used.
  if (anyAuto && std::isfinite(fit)) scale = standardScale(fit);
  // With no auto view, "&scale" is filled with the first view's scale; a template always has at
  // least one view.
  if (!anyAuto) scale = {drawing.views.front()->scale, scaleText(drawing.views.front()->scale)};
  const int unit = drawing.sheets.front().unit;
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (!rooms[i]) continue;
    drawing.views[i]->scale = scale.value;
    std::string fault;
    // Each auto view is projected again at its new scale; a failure is reported at that view's
    // JSON path.
    if (!projectView(*drawing.views[i], unit, &fault)) fail(Ptr("/sheets/0/views") / i, fault);
  }
  fillScale(drawing.format, scale.text);
  for (DrawingSheet& sheet : drawing.sheets) fillScale(sheet.items, scale.text);
}

}  // namespace

StandardScale standardScale(double fit) {
  // k starts at the decade of fit, clamped to -12..12, and the loop tries 5, 2, 1 x 10^k before
  // moving k down. For fit 0.6, k = -1 and m = 5 gives 1/2 = 0.5. For fit 3.7, k = 0: 5 is too
  // large and 2 is taken. The 1e-9 margin lets a fit of 2 computed as 1.9999999999 still give 2.
  // At k = -12 the value is returned whatever it is, so the loop ends.
  int k = std::max(-12, std::min(12, int(std::floor(std::log10(fit)))));
  for (;; --k) {
    for (int m : {5, 2, 1}) {
      // 1:2 is 0.5 exactly, so the value is formed from whole numbers.
      double value = k >= 0 ? m * std::pow(10.0, k) : 1.0 / std::llround(std::pow(10.0, -k) / m);
      if (value <= fit * (1 + 1e-9) || k <= -12) return {value, scaleText(value)};
    }
  }
}

std::string scaleText(double scale) {
  char text[64];
  // A scale below 1 is printed as its reciprocal: 0.4 gives "1:2.5", and 5 gives "5:1".
  if (scale >= 1)
    std::snprintf(text, sizeof text, "%.6g:1", scale);
  else
    std::snprintf(text, sizeof text, "1:%.6g", 1 / scale);
  return text;
}

std::unique_ptr<DrawingModel> drawingFromTemplate(const std::string& posixPath, Model& solid,
                                                  const std::wstring& name, std::string* fault) {
  std::string place, why;
  try {
    std::ifstream in(posixPath, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    json root;
    // The stream state is checked after the whole file was read; a parse failure that gives no
    // reason counts as unreadable.
    if (!in || !parseModelText(bytes.str(), &root, &place, &why)) {
      if (why.empty()) why = "the file cannot be read";
    } else {
      std::vector<std::optional<Vec2>> rooms;
      json drawingRoot =
          drawingJson(std::move(root), narrow(solid.name) + fileExtension(solid.type), &rooms);
      auto drawing = std::make_unique<DrawingModel>();
      drawing->name = name;
      // The drawing must be read and projected at scale 1 before fitViews, which measures the
      // outlines.
      readDrawingJson(drawingRoot, posixPath, *drawing);
      fitViews(*drawing, rooms);
      return drawing;
    }
  } catch (const FileFault& f) {
    place = f.place;
    why = f.fault;
  } catch (const Standard_Failure& f) {
    // The kernel's message is used when it has one, otherwise the name of the exception's type.
    why = std::string("the geometry kernel failed: ") +
          (f.GetMessageString() ? f.GetMessageString() : f.DynamicType()->Name());
  }
  *fault = posixPath + ": " + (place.empty() ? "" : place + ": ") + why;
  return nullptr;
}

}  // namespace vexhost
