// A drawing model in the host's session: the models it shows, its sheets with their 2D items,
// and its views, each with the projection of its model worked out when the drawing is read.
// View handles (ProView) are the addresses of the DrawingView objects.
#pragma once

#include <ProMdl.h>
#include <ProView.h>

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Projection.h"
#include "host/Model.h"

namespace vexhost {

// A 2D item of a sheet or of the drawing's format, in sheet units.
struct SheetItem {
  enum class Kind { Line, Arc, Circle, Polyline, Text };
  Kind kind = Kind::Line;
  std::vector<Vec2> points;  // line: 2 ends; polyline: its points; arc, circle, text: 1 (centre/at)
  bool closed = false;       // polyline
  double radius = 0;         // arc, circle
  double angle1 = 0, angle2 = 0;  // arc: counter-clockwise from angle1 to angle2 (degrees)
  double height = 0;              // text
  double angle = 0;               // text: its direction (degrees)
  std::string text;               // may name "&model_name"
};

enum class HiddenLines { None, Dashed, Solid };

struct DrawingView {
  std::wstring name;
  int sheet = 0;           // 1-based
  bool overlay = false;    // the sheet's own 2D items
  Model* model = nullptr;  // the model shown (null for an overlay)
  ViewFrame frame;
  double scale = 1;  // the drawing scale of the view
  Vec2 place{};      // sheet point of the centre of the projection's box
  HiddenLines hidden = HiddenLines::None;
  int type = 0;  // 0 general, 1 projection, 2 auxiliary, 3 detail
  ProjectionCut cut;
  int visibleArea = 0;
  int simplifiedRep = -1;
  bool exploded = false;
  std::array<double, 2> perspective{0, 0};
  bool erased = false;

  // Worked out when the drawing is read: the projection in the view frame (model units, shared
  // with other views of the model in that orientation), and the view matrix taking model
  // units to sheet units (row vectors, translation in row 3).
  std::shared_ptr<const Projection> projection;
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  Vec2 outlineLo{}, outlineHi{};  // the projection's box on the sheet

  ProView handle() { return reinterpret_cast<ProView>(this); }
};

struct DrawingSheet {
  double width = 0, height = 0;
  int unit = 1;         // sheet unit code: 1 mm, 2 cm, 3 m, 4 in, 5 mil, 6 ft, 7 micron, 8 km
  bool format = false;  // shows the drawing's format items
  std::vector<SheetItem> items;
  std::unique_ptr<DrawingView> overlay;  // when the sheet has items of its own or a format
};

struct DrawingModel : Model {
  DrawingModel() : Model(PRO_MDL_DRAWING, L"") {}
  std::vector<Model*> models;  // loaded with it, first one named by "&model_name"
  double viewMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  int currentSheet = 1;
  std::vector<SheetItem> format;
  std::vector<DrawingSheet> sheets;
  std::vector<std::unique_ptr<DrawingView>> views;  // in the host's order, overlays excluded

  std::vector<Model*> uses() const override { return models; }
};

// Metres per sheet unit of a sheet unit code; 0 for a code outside 1..8.
double sheetUnitMetres(int code);

// The drawing of a handle; null when it is no drawing in session.
DrawingModel* drawingOf(ProMdl handle);
// A view (overlay views included) of that drawing; null when the handle is none of its views.
DrawingView* viewOf(DrawingModel* drawing, ProView handle);

// Reads a drawing model file (POSIX path) and loads the models it shows into session; null
// and *error ("file: place: fault") on failure, the session then as it was.
std::unique_ptr<Model> readDrawingModel(const std::string& posixPath, std::string* error);

// Fills `drawing` from a drawing file's JSON; model files are named relative to `posixPath`'s
// folder (a model of that name in session is taken as it is). Throws FileFault, or the
// kernel's Standard_Failure; the models it brought into session are erased again then.
void readDrawingJson(const nlohmann::json& root, const std::string& posixPath,
                     DrawingModel& drawing);

}  // namespace vexhost
