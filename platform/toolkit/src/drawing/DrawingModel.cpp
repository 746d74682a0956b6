// Drawing models in session: the reader registered for ".drw" files, handle lookups, sheet
// units and the summary cadhost prints.
#include "DrawingModel.h"

#include <sstream>

#include "DrawingSummary.h"
#include "host/Session.h"
#include "host/Text.h"

namespace vexhost {
namespace {

// The lambda runs once during static initialisation, so the "drw" reader is registered with the
// session before any drawing can be read; the bool only gives it a place to run.
const bool kRegistered = [] {
  Session::registerModelReader("drw", readDrawingModel);
  return true;
}();

const char* kUnitNames[] = {"", "mm", "cm", "m", "in", "mil", "ft", "micron", "km"};

}  // namespace

// Index 0 is a placeholder so code n reads entry n directly: code 4 (inches) gives 0.0254, code 0
// or 9 gives 0.
double sheetUnitMetres(int code) {
  static const double metres[] = {0, 0.001, 0.01, 1.0, 0.0254, 2.54e-5, 0.3048, 1e-6, 1000.0};
  return code >= 1 && code <= 8 ? metres[code] : 0.0;
}

DrawingModel* drawingOf(ProMdl handle) {
  // dynamic_cast yields null when the model under the handle is not a DrawingModel.
  return dynamic_cast<DrawingModel*>(Session::instance().model(handle));
}

DrawingView* viewOf(DrawingModel* drawing, ProView handle) {
  if (!drawing || !handle) return nullptr;
  // Overlay views are not kept in `views`, so the sheets' overlays are searched after the ordinary
  // views.
  for (auto& v : drawing->views)
    if (v->handle() == handle) return v.get();
  for (auto& s : drawing->sheets)
    if (s.overlay && s.overlay->handle() == handle) return s.overlay.get();
  return nullptr;
}

std::string drawingSummary(const Model& model) {
  auto* d = dynamic_cast<const DrawingModel*>(&model);
  if (!d) return "";
  std::ostringstream out;
  // Ten significant digits, so scales and outline coordinates print beyond the stream's default of
  // six.
  out.precision(10);
  out << "drawing " << narrow(d->name) << ": " << d->sheets.size() << " sheets, current "
      << d->currentSheet << "\n";
  for (size_t i = 0; i < d->sheets.size(); ++i) {
    const DrawingSheet& s = d->sheets[i];
    out << "  sheet " << i + 1 << ": " << s.width << " x " << s.height << " " << kUnitNames[s.unit]
        << ", " << s.items.size() << " items" << (s.format ? ", format" : "") << "\n";
    for (const auto& v : d->views) {
      // View sheet numbers are 1-based, so sheet index i lists the views with sheet i + 1, in
      // their order in `views`.
      if (v->sheet != int(i) + 1) continue;
      out << "    view " << narrow(v->name) << ": model " << narrow(v->model->name) << " scale "
          << v->scale << " outline " << v->outlineLo[0] << " " << v->outlineLo[1] << " to "
          << v->outlineHi[0] << " " << v->outlineHi[1] << ", " << v->projection->curves.size()
          << " curves" << (v->type == 3 ? ", detail" : "") << (v->erased ? ", erased" : "") << "\n";
    }
  }
  return out.str();
}

}  // namespace vexhost
