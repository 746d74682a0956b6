/* Solids (parts): visits of their features, surfaces and quilts, mass properties and the
 * outline box. Visit actions returning PRO_TK_NO_ERROR or PRO_TK_CONTINUE go on, any other
 * status stops the visit and is returned; a filter returning PRO_TK_CONTINUE skips the item; a
 * visit whose action is called for nothing returns PRO_TK_E_NOT_FOUND. */
#pragma once

#include "ProFeature.h"
#include "ProQuilt.h"
#include "ProSurface.h"

PRO_BEGIN_C_DECLS

/* A new empty part in session (no file; its name at most 31 characters): PRO_TK_E_FOUND when a
 * part of that name is in session, PRO_TK_BAD_INPUTS for another type or an empty or longer
 * name. */
ProError ProSolidCreate(const wchar_t* name, ProType type, ProSolid* solid);

/* Features in feature-number order, suppressed ones included. */
ProError ProSolidFeatVisit(ProSolid solid, ProFeatureVisitAction action,
                           ProFeatureFilterAction filter, ProAppData data);
/* Surfaces of the solid body (not quilts, not datum planes) in id order. */
ProError ProSolidSurfaceVisit(ProSolid solid, ProSurfaceVisitAction action,
                              ProSurfaceFilterAction filter, ProAppData data);
typedef ProError (*ProQuiltVisitAction)(ProQuilt quilt, ProError status, ProAppData data);
typedef ProError (*ProQuiltFilterAction)(ProQuilt quilt, ProAppData data);
ProError ProSolidQuiltVisit(ProSolid solid, ProQuiltVisitAction action, ProQuiltFilterAction filter,
                            ProAppData data);

/* Mass properties in model units (the model's length and mass units); the density is the
 * material's, 1 without a material. */
typedef struct {
  double volume;
  double surface_area;
  double density;
  double mass;
  double center_of_gravity[3];
  double coor_sys_inertia[3][3];        /* integrals: products of inertia positive */
  double coor_sys_inertia_tensor[3][3]; /* the tensor: products of inertia negated */
  double cg_inertia_tensor[3][3];
  double principal_moments[3];
  double principal_axes[3][3]; /* one axis per row */
} ProMassProperty;

/* With a null or empty coordinate-system name the model's own frame; otherwise the frame of
 * the coordinate system feature of that name (PRO_TK_E_NOT_FOUND when there is none). */
ProError ProSolidMassPropertyGet(ProSolid solid, const wchar_t* csys_name,
                                 ProMassProperty* mass_prop);
/* The outline box of the solid and its quilts in model units: outline[0] the minimum corner,
 * outline[1] the maximum. */
ProError ProSolidOutlineGet(ProSolid solid, Pro3dPnt outline[2]);

PRO_END_C_DECLS
