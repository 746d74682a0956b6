/* A new drawing of a part or assembly from a drawing template of the working directory (the
 * simulated host's templates, README-models.md). */
#pragma once

#include "ProMdl.h"

PRO_BEGIN_C_DECLS

/* Creation options, or-ed. */
#define PRO_DWGCREATE_DISPLAY_DRAWING 1 /* opens a window on the new drawing (not made current) */

/* The host's list of creation problems; this host hands out none (null). */
typedef void* ProDwgcreateErrs;

/* Creates the drawing `new_name` (in session, unsaved) from the template `<template_name>.drw`
 * of the working directory, its views showing the solid in session that `solid` names (name
 * and type text "PRT" or "ASM"). PRO_TK_E_FOUND when a drawing of that name is in session,
 * PRO_TK_E_NOT_FOUND when the template file is missing, PRO_TK_DWGCREATE_ERRORS when it is
 * malformed, no template, or the solid is not in session; PRO_TK_BAD_INPUTS for an empty or
 * over-long name (either name, as a ProName holds them). */
ProError ProDrawingFromTmpltCreate(const wchar_t* new_name, const wchar_t* template_name,
                                   const ProMdldata* solid, int options, ProDrawing* drawing,
                                   ProDwgcreateErrs* errors);

PRO_END_C_DECLS
