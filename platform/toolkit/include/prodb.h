/* The host's surface appearance records (colours, highlight, diffuse, shininess, transparency
 * and texture fields, on a part or an assembly component and on single surfaces) and the
 * tessellation of one surface with texture coordinates. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

/* Field order and meaning as the host's record; the layout is this platform's natural one. */
typedef struct pro_surface_props {
  double ambient;
  double diffuse;
  double highlight;
  double shininess;
  int threshold;
  double transparency;
  double colorRgb[3];
  double highlightRgb[3];
  double reflection;
  double reserved1;        /* 1.0 */
  int reserved2;           /* 0 */
  const char* textureName; /* host-owned while the model is in session; null when none */
  int reserved3;           /* 0 */
  double reserved4;        /* 0.5 */
  int texturePlacementKind;
  double texturePlacement[12];
  int textureType; /* 2: an image texture */
  float textureOffsetU;
  float textureOffsetV;
  float textureAngle; /* degrees */
  float textureScaleU;
  float textureScaleV;
  int textureFlipU;
  int textureFlipV;
} ProSurfaceProps;

/* Item types of appearance owners. */
enum { PRODB_SURFACE = 2, PRODB_SOLID = 69 };

/* The appearance of an item of `model`: PRODB_SURFACE with a surface id, or PRODB_SOLID with
 * the model's own id (a part's own appearance). Answers 1 with *props filled when the item has
 * an appearance of its own, 2 (props untouched) when it has none and takes the default, and 0
 * for a model, type or id the host does not know. */
int prodb_get_surface_props(ProMdl model, int type, int id, int unused, ProSurfaceProps* props);

/* How a texture lies on a surface, as the caller of prodb_surface_tessellation hands it. */
typedef struct {
  int placementKind;
  double placement[12]; /* not read when placementKind is 4 */
} ProSurfaceTextureRecord;

/* One surface's tessellation, the same triangulation as its record in ProPartTessellate at the
 * same chord height and angle, with one (u, v) pair per vertex as the texture record places the
 * texture: kind 2 flat (origin, u direction, v direction, lengths along u and v), other kinds
 * (and a null record) the surface's own (u, v) scaled to 0..1 over its uv range. Every output
 * array is a toolkit array the caller frees with ProArrayFree. Answers 0, or -1 for a model or
 * surface id the host does not know (outputs untouched). */
int prodb_surface_tessellation(ProMdl model, int surface_id, double chord_ht, double angle_cntrl,
                               const ProSurfaceTextureRecord* texture, int* n_vertices,
                               Pro3dPnt** vertices, ProVector** normals, float (**uv)[2],
                               int* n_facets, int (**facets)[3]);

PRO_END_C_DECLS
