// A drawing sheet: its views, its transform to metres and its DXF export.
#include "ProEDrawingSheet.h"

#include <ProDrawing.h>
#include <vexcore/Logger.h>

#include "EntryLog.h"
#include "HostMatrix.h"
#include "HostMessages.h"
#include "Paths.h"
#include "ProEDirectoryGuard.h"
#include "ProEDrawing.h"
#include "ProEDrawingView.h"
#include "ProEUnit.h"

namespace {
constexpr int kDxfExport = 9;
}  // namespace

ProEDrawingSheet::~ProEDrawingSheet() {
  // Only views whose sheet is this one are unlinked. A view filed on several sheets points at the
  // first of them, and views are not owned here, so none is deleted.
  for (ProEDrawingVirtualView* view : views_)
    if (view->getSheet() == this) view->setSheet(nullptr);
  views_.clear();
  drawing_ = nullptr;
  number_ = -1;
}

bool ProEDrawingSheet::seed() {
  logEntry("ProEDrawingSheet::seed");
  return true;
}

double ProEDrawingSheet::getUnitScale() {
  ProDrawingSheetInfo info{};
  info.units = 0;
  double factor = 0.0;
  if (ProDrawingSheetInfoGet(drawing_->getDrawing(), number_, &info) == PRO_TK_NO_ERROR)
    factor = getInchFactor(info.units);
  // factor stays 0 when the host gives no sheet record, so that case also takes the millimetre
  // fallback below.
  if (factor > 0.0) return factor / kInchesPerMetre;
  // A sheet scaled by 0 would put every view on one point.
  Logger::getLogger(nullptr)->warn(
      ProEString("ProEDrawingSheet: sheet %d has no known unit; it is read in millimetres", number_)
          .GetString());
  return getInchFactor(1) / kInchesPerMetre;
}

Transform3d ProEDrawingSheet::getTransform() {
  logEntry("ProEDrawingSheet::getTransform");
  // Cached after the first call, so later changes of the sheet's units or transform are not seen.
  if (transformCached_) return transform_;
  drawing_->setCurrentSheet(number_);
  double scale = getUnitScale();
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  ProName name = {};
  // The call's status is not checked. The matrix starts as identity, so if the host leaves it
  // unchanged the result is the unit scale alone.
  ProDrawingSheetTrfGet(drawing_->getDrawing(), number_, name, matrix);
  transform_ = toTransform3d(matrix);
  transform_.scale(scale);
  transformCached_ = true;
  return transform_;
}

void ProEDrawingSheet::addVirtualview(ProEDrawingVirtualView* view) {
  logEntry("ProEDrawingSheet::addVirtualview");
  if (!view) return;
  // Only a view without a sheet takes this one as its sheet; the list accepts the same view more
  // than once.
  if (!view->getSheet()) view->setSheet(this);
  views_.push_back(view);
}

std::vector<ProEDrawingView*> ProEDrawingSheet::getViews() {
  logEntry("ProEDrawingSheet::getViews");
  std::vector<ProEDrawingView*> out;
  for (ProEDrawingVirtualView* v : views_)
    if (auto* view = dynamic_cast<ProEDrawingView*>(v)) out.push_back(view);
  return out;
}

ProEString ProEDrawingSheet::saveDXF(const ProEString& folder) {
  logEntry("ProEDrawingSheet::saveDXF");
  // The sheet is made current before anything else, even when no file is then written.
  drawing_->setCurrentSheet(number_);
  if (folder.IsEmpty()) return ProEString();
  // Sheet 2 gives the name sheet2.dxf, appended to folder as given.
  ProEString path = folder + ProEString("sheet%d.dxf", number_);
  bool written = false;
  {
    // The guard lives only for the export and the messages.
    ProEDirectoryGuard guard(folder);
    written = ProOutputFileWrite(drawing_->getModel(), path.getWideString(), kDxfExport, nullptr,
                                 nullptr, nullptr, nullptr) == PRO_TK_NO_ERROR;
    showMessage("");
    showMessage("");
    showMessage("");
  }
  // A file the export did not finish holds part of the sheet at most.
  return written && fileExists(path) ? path : ProEString();
}
