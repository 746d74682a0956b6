/* Drawings: sheets, their views and the drawing's output files (the simulated host's drawing
 * models, README-models.md). Every call takes the drawing; view calls take a view of it. */
#pragma once

#include "ProGeomitem.h"
#include "ProSimprep.h"
#include "ProView.h"

PRO_BEGIN_C_DECLS

/* Sheet units. */
#define PRO_UNIT_MM 1
#define PRO_UNIT_CM 2
#define PRO_UNIT_M 3
#define PRO_UNIT_INCH 4
#define PRO_UNIT_MIL 5
#define PRO_UNIT_FOOT 6
#define PRO_UNIT_MICRON 7
#define PRO_UNIT_KM 8

typedef struct pro_sheet_info {
  double width, height; /* in the sheet's unit */
  int units;            /* a sheet unit code above */
  int orientation;      /* 0 portrait, 1 landscape */
} ProDrawingSheetInfo;

/* View types and section types. */
#define PRO_VIEW_GENERAL 0
#define PRO_VIEW_PROJECTION 1
#define PRO_VIEW_AUXILIARY 2
#define PRO_VIEW_DETAIL 3

/* Output file types of ProOutputFileWrite. */
#define PRO_DXF_FILE 9

ProError ProDrawingSheetsCount(ProDrawing drawing, int* count);
ProError ProDrawingCurrentSheetGet(ProDrawing drawing, int* sheet);
ProError ProDrawingCurrentSheetSet(ProDrawing drawing, int sheet);
ProError ProDrawingSheetInfoGet(ProDrawing drawing, int sheet, ProDrawingSheetInfo* info);
/* The sheet's transformation (sheet units to sheet units: the identity). */
ProError ProDrawingSheetTrfGet(ProDrawing drawing, int sheet, ProName name, ProMatrix matrix);
/* The sheet's overlay view (its own 2D items): PRO_TK_E_NOT_FOUND when it has none. */
ProError ProDrawingOverlayviewGet(ProDrawing drawing, int sheet, ProView* view);
/* All views in the host's order, overlay views included: a ProArray freed with ProArrayFree. */
ProError ProDrawingViewsCollect(ProDrawing drawing, ProView** views);
ProError ProDrawingViewSheetGet(ProDrawing drawing, ProView view, int* sheet);
ProError ProDrawingViewIsOverlay(ProDrawing drawing, ProView view, ProBoolean* overlay);
ProError ProDrawingViewScaleGet(ProDrawing drawing, ProView view, double* scale);
/* Model units to sheet units (view_to_drawing true) or back. */
ProError ProDrawingViewTransformGet(ProDrawing drawing, ProView view, ProBoolean view_to_drawing,
                                    ProMatrix matrix);
ProError ProDrawingViewErase(ProDrawing drawing, ProView view);
/* Whether the view is erased from the sheet (not shown, not written to output files). */
ProError ProDrawingViewIsErased(ProDrawing drawing, ProView view, ProBoolean* erased);
ProError ProDrawingViewResume(ProDrawing drawing, ProView view);
/* The box of the view's projection on the sheet, in sheet units. */
ProError ProDrawingViewOutlineGet(ProDrawing drawing, ProView view, Pro3dPnt outline[2]);
ProError ProDrawingViewNameGet(ProDrawing drawing, ProView view, ProName name);
/* The model the view shows: PRO_TK_E_NOT_FOUND for an overlay. */
ProError ProDrawingViewSolidGet(ProDrawing drawing, ProView view, ProSolid* solid);
ProError ProDrawingViewTypeGet(ProDrawing drawing, ProView view, int* type);
/* PRO_TK_E_NOT_FOUND without a section; 0 with a planar one. */
ProError ProDrawingViewSectionTypeGet(ProDrawing drawing, ProView view, int* type);
ProError ProDrawingViewVisibleareaTypeGet(ProDrawing drawing, ProView view, int* type);
/* The simplified representation the view shows: id -1 for the master. */
ProError ProDrawingViewSimplifiedGet(ProDrawing drawing, ProView view, ProSimprep* rep);
ProError ProDrawingViewExplodedGet(ProDrawing drawing, ProView view, ProBoolean* exploded);
ProError ProDrawingViewPerspectiveScaleGet(ProDrawing drawing, ProView view, double* eye_distance,
                                           double* view_size);

/* Writes the drawing's current sheet: PRO_DXF_FILE gives a DXF 2000 file at exactly that path
 * (items and the views shown, a layer per view, hidden lines dashed, texts stroked when the
 * option intf2d_out_stroke_text is ALL). The four last arguments must be null. */
ProError ProOutputFileWrite(ProMdl model, const wchar_t* path, int type, void* arg1, void* arg2,
                            void* arg3, void* arg4);

PRO_END_C_DECLS
