/* Tessellation of parts: one record per surface, in model units, triangles clockwise seen from
 * outside the material. A chord height or angle control of 0 means the host's default
 * fineness. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

typedef struct {
  ProSurface surface;
  int n_vertices;
  Pro3dPnt* vertices; /* writable: the caller may scale them in place */
  ProVector* normals; /* unit, out of the material */
  int n_facets;
  int (*facets)[3]; /* vertex indices, clockwise seen from outside */
} ProSurfaceTessellationData;

/* *tessellation: a toolkit array (ProArraySizeGet gives the record count) that the caller frees
 * with ProPartTessellationFree; null when the call fails. With include_quilts the surfaces of
 * the part's quilts are included. */
ProError ProPartTessellate(ProPart part, double chord_ht, double angle_cntrl,
                           ProBoolean include_quilts, ProSurfaceTessellationData** tessellation);
/* Frees the tessellation and sets *tessellation to null; null is accepted, a pointer the host
 * did not hand out gives PRO_TK_BAD_INPUTS. */
ProError ProPartTessellationFree(ProSurfaceTessellationData** tessellation);

PRO_END_C_DECLS
