/* Raster images of windows: the model a window shows, drawn shaded into an image file. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef int ProRasterDepth;
enum { PRORASTERDEPTH_8 = 1, PRORASTERDEPTH_24 = 2 };

typedef int ProRasterType;
enum { PRORASTERTYPE_BMP = 0 };

typedef int ProDotsPerInch;

/* Writes the window's model as a BMP of width x height inches at dpi dots per inch (depth 24
 * bits; depth 8 is written as 24 bits too). The model is drawn shaded from its view matrix,
 * fitted to the image; an empty window gives a background-only image. PRO_TK_BAD_INPUTS for a
 * window that is not open, a size outside 0.1 to 100 inches or more than 4096 pixels a side,
 * another type, or an empty path; PRO_TK_GENERAL_ERROR when the file cannot be written. */
ProError ProRasterFileWrite(int window_id, ProRasterDepth depth, double width, double height,
                            ProDotsPerInch dpi, ProRasterType type, const wchar_t* output_file);

PRO_END_C_DECLS
