// Toolkit calls on drawings: sheets, the current sheet, views and their records, erasing and
// showing views, and the output files of the current sheet.
#include <ProArray.h>
#include <ProDrawing.h>
#include <vexwin/paths.h>

#include <cstring>
#include <iostream>

#include "DrawingModel.h"
#include "DxfWriter.h"
#include "host/Arrays.h"
#include "host/HostCall.h"
#include "host/Session.h"
#include "host/Text.h"

using namespace vexhost;

namespace {

DrawingModel* drawing(ProDrawing d) {
  return drawingOf(static_cast<ProMdl>(d));
}

// Sheets are numbered from 1, and sheet n is sheets[n - 1]. With three sheets, 1 to 3 pass, while
// 0 and 4 fail.
bool validSheet(DrawingModel* d, int sheet) {
  return sheet >= 1 && size_t(sheet) <= d->sheets.size();
}

// The view of a drawing, or null (then the call answers PRO_TK_BAD_INPUTS).
DrawingView* view(ProDrawing d, ProView v) {
  // The drawing lookup comes first. A null drawing or an unknown view gives null here, and each
  // caller then answers PRO_TK_BAD_INPUTS.
  return viewOf(drawing(d), v);
}

// A view's field into `out`: PRO_TK_BAD_INPUTS for a view of no drawing or no output.
template <class T>
ProError readField(ProDrawing d, ProView v, T* out, T DrawingView::*field) {
  // Reads any view field through a member pointer. The Get calls pass e.g. &DrawingView::scale,
  // which keeps one check for the view and the output.
  DrawingView* w = view(d, v);
  if (!w || !out) return PRO_TK_BAD_INPUTS;
  *out = w->*field;
  return PRO_TK_NO_ERROR;
}
// Like readField, but the C++ bool is turned into PRO_B_TRUE or PRO_B_FALSE, because ProBoolean is
// a distinct type and cannot be assigned from bool.
ProError readFlag(ProDrawing d, ProView v, ProBoolean* out, bool DrawingView::*field) {
  DrawingView* w = view(d, v);
  if (!w || !out) return PRO_TK_BAD_INPUTS;
  *out = w->*field ? PRO_B_TRUE : PRO_B_FALSE;
  return PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" {

ProError ProDrawingSheetsCount(ProDrawing d, int* count) {
  VEX_HOST_CALL();
  DrawingModel* m = drawing(d);
  if (!m || !count) return PRO_TK_BAD_INPUTS;
  *count = int(m->sheets.size());
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingCurrentSheetGet(ProDrawing d, int* sheet) {
  VEX_HOST_CALL();
  DrawingModel* m = drawing(d);
  if (!m || !sheet) return PRO_TK_BAD_INPUTS;
  *sheet = m->currentSheet;
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingCurrentSheetSet(ProDrawing d, int sheet) {
  VEX_HOST_CALL();
  DrawingModel* m = drawing(d);
  // An out-of-range number is refused before currentSheet changes, so the current sheet stays as
  // it was.
  if (!m || !validSheet(m, sheet)) return PRO_TK_BAD_INPUTS;
  m->currentSheet = sheet;
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingSheetInfoGet(ProDrawing d, int sheet, ProDrawingSheetInfo* info) {
  VEX_HOST_CALL();
  DrawingModel* m = drawing(d);
  if (!m || !info || !validSheet(m, sheet)) return PRO_TK_BAD_INPUTS;
  const DrawingSheet& s = m->sheets[size_t(sheet - 1)];
  info->width = s.width;
  info->height = s.height;
  info->units = s.unit;
  // Orientation is 1 when the width is at least the height. So 420 by 297 gives 1, 210 by 297
  // gives 0, and a square gives 1.
  info->orientation = s.width >= s.height ? 1 : 0;
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingSheetTrfGet(ProDrawing d, int sheet, ProName name, ProMatrix matrix) {
  VEX_HOST_CALL();
  DrawingModel* m = drawing(d);
  if (!m || !matrix || !validSheet(m, sheet)) return PRO_TK_BAD_INPUTS;
  // Every sheet answers the identity matrix, so sheet coordinates come back unchanged. The name is
  // optional; sheet 2 is named "Sheet 2", bounded by PRO_NAME_SIZE.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix[r][c] = r == c ? 1.0 : 0.0;
  if (name) copyToBuffer(L"Sheet " + std::to_wstring(sheet), name, PRO_NAME_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingOverlayviewGet(ProDrawing d, int sheet, ProView* out) {
  VEX_HOST_CALL();
  DrawingModel* m = drawing(d);
  if (!m || !out || !validSheet(m, sheet)) return PRO_TK_BAD_INPUTS;
  DrawingSheet& s = m->sheets[size_t(sheet - 1)];
  // A bare sheet has no overlay; the file reader makes one only for items or a format. Such a
  // sheet answers PRO_TK_E_NOT_FOUND rather than bad inputs.
  if (!s.overlay) return PRO_TK_E_NOT_FOUND;
  *out = s.overlay->handle();
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewsCollect(ProDrawing d, ProView** views) {
  VEX_HOST_CALL();
  DrawingModel* m = drawing(d);
  if (!m || !views) return PRO_TK_BAD_INPUTS;
  ProArray array = nullptr;
  // If the allocation fails, its error is returned and views is left untouched.
  if (ProError e = arrayAlloc(0, sizeof(ProView), 8, &array); e != PRO_TK_NO_ERROR) return e;
  // Each sheet's overlay first, then its views, sheet by sheet.
  for (size_t i = 0; i < m->sheets.size(); ++i) {
    if (m->sheets[i].overlay) {
      ProView h = m->sheets[i].overlay->handle();
      arrayAdd(&array, -1, 1, &h);
    }
    // Each sheet pass scans all views and keeps those on this 1-based sheet. The result follows
    // sheet order, and within a sheet the order of m->views.
    for (auto& v : m->views) {
      if (v->sheet != int(i) + 1) continue;
      ProView h = v->handle();
      arrayAdd(&array, -1, 1, &h);
    }
  }
  *views = static_cast<ProView*>(array);
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewSheetGet(ProDrawing d, ProView v, int* sheet) {
  VEX_HOST_CALL();
  return readField(d, v, sheet, &DrawingView::sheet);
}

ProError ProDrawingViewIsOverlay(ProDrawing d, ProView v, ProBoolean* overlay) {
  VEX_HOST_CALL();
  return readFlag(d, v, overlay, &DrawingView::overlay);
}

ProError ProDrawingViewScaleGet(ProDrawing d, ProView v, double* scale) {
  VEX_HOST_CALL();
  return readField(d, v, scale, &DrawingView::scale);
}

ProError ProDrawingViewTransformGet(ProDrawing d, ProView v, ProBoolean toDrawing,
                                    ProMatrix matrix) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w || !matrix) return PRO_TK_BAD_INPUTS;
  // The stored matrix maps model to sheet. It is returned as it is when toDrawing is set.
  std::memcpy(matrix, w->matrix, sizeof(ProMatrix));
  if (toDrawing) return PRO_TK_NO_ERROR;
  // Sheet to model: the transposed rotation over the scale, the translation taken back.
  double s2 = 0;
  // s2 is the squared length of the first row, taken as the view scale squared. A view at scale 2
  // has rows of length 2, so s2 is 4.
  for (int c = 0; c < 3; ++c) s2 += w->matrix[0][c] * w->matrix[0][c];
  // A zero first row gives no scale. The call then answers PRO_TK_GENERAL_ERROR, with the forward
  // matrix already copied into the output.
  if (!(s2 > 0)) return PRO_TK_GENERAL_ERROR;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) matrix[r][c] = w->matrix[c][r] / s2;
  for (int c = 0; c < 3; ++c) {
    double t = 0;
    // Points are rows, with p' = p·M + T, so the inverse translation is −T times the inverse 3×3
    // just built. The sheet point T then maps back to the model origin.
    for (int k = 0; k < 3; ++k) t -= w->matrix[3][k] * matrix[k][c];
    matrix[3][c] = t;
  }
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewErase(ProDrawing d, ProView v) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w) return PRO_TK_BAD_INPUTS;
  // Erasing only sets the flag. ProDrawingViewResume clears it and ProDrawingViewIsErased reports
  // it; the view stays in the drawing.
  w->erased = true;
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewIsErased(ProDrawing d, ProView v, ProBoolean* erased) {
  VEX_HOST_CALL();
  return readFlag(d, v, erased, &DrawingView::erased);
}

ProError ProDrawingViewResume(ProDrawing d, ProView v) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w) return PRO_TK_BAD_INPUTS;
  w->erased = false;
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewOutlineGet(ProDrawing d, ProView v, Pro3dPnt outline[2]) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w || !outline) return PRO_TK_BAD_INPUTS;
  // The outline is 2D on the sheet, so both corners get z = 0.
  outline[0][0] = w->outlineLo[0];
  outline[0][1] = w->outlineLo[1];
  outline[0][2] = 0;
  outline[1][0] = w->outlineHi[0];
  outline[1][1] = w->outlineHi[1];
  outline[1][2] = 0;
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewNameGet(ProDrawing d, ProView v, ProName name) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w || !name) return PRO_TK_BAD_INPUTS;
  copyToBuffer(w->name, name, PRO_NAME_SIZE);
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewSolidGet(ProDrawing d, ProView v, ProSolid* solid) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w || !solid) return PRO_TK_BAD_INPUTS;
  if (!w->model) return PRO_TK_E_NOT_FOUND;
  *solid = static_cast<ProSolid>(w->model->handle());
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewTypeGet(ProDrawing d, ProView v, int* type) {
  VEX_HOST_CALL();
  return readField(d, v, type, &DrawingView::type);
}

ProError ProDrawingViewSectionTypeGet(ProDrawing d, ProView v, int* type) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w || !type) return PRO_TK_BAD_INPUTS;
  if (!w->cut.section) return PRO_TK_E_NOT_FOUND;
  *type = 0;
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewVisibleareaTypeGet(ProDrawing d, ProView v, int* type) {
  VEX_HOST_CALL();
  return readField(d, v, type, &DrawingView::visibleArea);
}

ProError ProDrawingViewSimplifiedGet(ProDrawing d, ProView v, ProSimprep* rep) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w || !rep) return PRO_TK_BAD_INPUTS;
  // The owner is null when the view has no model. The id is whatever the reader stored, -1 when
  // the file gave none.
  rep->owner = w->model ? static_cast<ProSolid>(w->model->handle()) : nullptr;
  rep->id = w->simplifiedRep;
  return PRO_TK_NO_ERROR;
}

ProError ProDrawingViewExplodedGet(ProDrawing d, ProView v, ProBoolean* exploded) {
  VEX_HOST_CALL();
  return readFlag(d, v, exploded, &DrawingView::exploded);
}

ProError ProDrawingViewPerspectiveScaleGet(ProDrawing d, ProView v, double* eye, double* size) {
  VEX_HOST_CALL();
  DrawingView* w = view(d, v);
  if (!w || !eye || !size) return PRO_TK_BAD_INPUTS;
  *eye = w->perspective[0];
  *size = w->perspective[1];
  return PRO_TK_NO_ERROR;
}

ProError ProOutputFileWrite(ProMdl model, const wchar_t* path, int type, void* a1, void* a2,
                            void* a3, void* a4) {
  VEX_HOST_CALL();
  DrawingModel* m = drawingOf(model);
  // All four trailing arguments must be null. Of the output types, only DXF is written; any other
  // answers PRO_TK_NOT_IMPLEMENTED.
  if (!m || !path || a1 || a2 || a3 || a4) return PRO_TK_BAD_INPUTS;
  if (type != PRO_DXF_FILE) return PRO_TK_NOT_IMPLEMENTED;
  std::string windows = narrow(path);
  // A path without a drive letter and colon is taken relative to the session's working directory.
  // So "out.dxf" gets the directory prepended, while "C:\out.dxf" is kept as it is.
  if (windows.size() < 2 || windows[1] != ':')
    windows = Session::instance().workingDirectory() + windows;
  std::string posix;
  DWORD error = 0;
  if (!vexwin::toPosixPath(windows, &posix, &error)) return PRO_TK_BAD_INPUTS;
  auto stroke = Session::instance().option(L"intf2d_out_stroke_text");
  // The option is compared case-insensitively, so "ALL" also strokes texts. A missing option or
  // any other value passes false.
  bool strokeTexts = stroke && lowerCase(*stroke) == L"all";
  std::string fault;
  // Only the current sheet is written. On failure the reason goes to stderr and the call answers
  // PRO_TK_CANT_WRITE.
  if (!writeSheetDxf(*m, m->currentSheet, posix, strokeTexts, &fault)) {
    std::cerr << "host: " << posix << ": " << fault << "\n";
    return PRO_TK_CANT_WRITE;
  }
  return PRO_TK_NO_ERROR;
}

}  // extern "C"
