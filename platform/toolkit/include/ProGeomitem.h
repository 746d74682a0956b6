/* Geometry items of solids: the handles of surfaces, edges, curves, quilts, axes and contours,
 * the point and matrix types, the exact data of curves, edges, surfaces and axes
 * (ProGeomitemdata), and the calls on geometry items (ProGeomitem = ProModelitem). */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* Handles: addresses of distinct host objects, valid while their model is in session. */
typedef struct pro_surface* ProSurface;
typedef struct pro_edge* ProEdge;
typedef struct pro_curve* ProCurve;
typedef struct pro_quilt* ProQuilt;
typedef struct pro_axis* ProAxis;
typedef struct pro_contour* ProContour;

typedef double Pro3dPnt[3];
typedef double ProVector[3];
typedef double Pro2dPnt[2];
typedef double ProUvParam[2];
typedef double ProMatrix[4][4]; /* row-vector convention: the translation is in row 3 */

/* Entity types of curve and edge data. */
typedef int ProEnttype;
enum {
  PRO_ENT_NONE = 0, /* a curve without geometry of its own */
  PRO_ENT_POINT = 1,
  PRO_ENT_LINE = 2,
  PRO_ENT_ARC = 3,
  PRO_ENT_TEXT = 6,      /* a text placed at a point */
  PRO_ENT_POINT_PAIR = 8, /* two points */
  PRO_ENT_RAY = 10,      /* a point, a direction and a length */
  PRO_ENT_SPLINE = 12, /* Hermite spline */
  PRO_ENT_B_SPLINE = 19,
  PRO_ENT_ELLIPSE = 30,
  PRO_ENT_POLYGON = 40,
  PRO_ENT_CMP_CRV = 41 /* composite curve */
};

/* Curve data by entity type; `type` is always the first member. Pointer members point into
 * memory the record owns; it goes with ProGeomitemdataFree or ProCurveDataFree. */
typedef struct {
  int type;
  Pro3dPnt position;
} ProPointdata;
typedef struct {
  int type;
  Pro3dPnt end1;
  Pro3dPnt end2;
} ProLinedata;
/* P(t) = origin + radius (cos t vector1 + sin t vector2), t from start_angle to end_angle. */
typedef struct {
  int type;
  ProVector vector1;
  ProVector vector2;
  Pro3dPnt origin;
  double start_angle, end_angle, radius;
} ProArcdata;
typedef struct {
  int type;
  char text[520];
  Pro3dPnt position;
} ProTextdata;
typedef struct {
  int type;
  Pro3dPnt point1;
  Pro3dPnt point2;
} ProPointPairdata;
typedef struct {
  int type;
  Pro3dPnt origin;
  ProVector direction;
  double length;
} ProRaydata;
typedef struct {
  int type;
  double* par_arr;    /* num_points parameters */
  Pro3dPnt* pnt_arr;  /* num_points points */
  ProVector* tan_arr; /* num_points tangents */
  int num_points;
} ProSplinedata;
typedef struct {
  int type;
  int degree;
  double* params;   /* num_knots knots, repeated by multiplicity */
  double* weights;  /* num_c_points weights, or null for a non-rational spline */
  Pro3dPnt* c_pnts; /* num_c_points control points */
  int num_knots;
  int num_c_points;
} ProBsplinedata;
typedef struct {
  int type;
  Pro3dPnt center;
  ProVector x_axis;
  ProVector plane_normal;
  double x_radius, y_radius, start_ang, end_ang;
} ProEllipsedata;
typedef struct {
  int type;
  Pro3dPnt* pnt_arr;
  int num_points;
} ProPolygondata;
typedef struct {
  int type;
  int num_components;
} ProCompositeCurvedata;

typedef union {
  int type;
  ProPointdata point;
  ProLinedata line;
  ProArcdata arc;
  ProTextdata text;
  ProPointPairdata point_pair;
  ProRaydata ray;
  ProSplinedata spline;
  ProBsplinedata b_spline;
  ProEllipsedata ellipse;
  ProPolygondata polygon;
  ProCompositeCurvedata comp_curve;
} ProCurvedata;

/* Surface kinds. */
typedef int ProSrftype;
enum {
  PRO_SRF_NONE = -3,
  PRO_SRF_PLANE = 34,
  PRO_SRF_CYL = 36,
  PRO_SRF_CONE = 37,
  PRO_SRF_TORUS = 38,
  PRO_SRF_REV = 43,
  PRO_SRF_B_SPL = 45,
  PRO_SRF_SPHERE = 47
};

typedef int ProSurfaceOrient;
enum { PRO_SURF_ORIENT_OUT = 1, PRO_SURF_ORIENT_IN = -1 };

/* The local frame of a surface: e3 is a plane's normal and the axis of a cylinder, cone,
 * torus or sphere; origin lies on the axis. */
typedef struct {
  ProVector e1, e2, e3;
  Pro3dPnt origin;
  double radius;  /* cylinder, sphere, major radius of a torus, reference radius of a cone */
  double radius2; /* minor radius of a torus */
  double alpha;   /* half angle of a cone */
} ProSurfaceshapedata;

typedef struct {
  ProSrftype type;
  ProUvParam uv_min, uv_max;
  Pro3dPnt xyz_min, xyz_max; /* outline box */
  ProSurfaceOrient orient; /* OUT: the surface's own normal (du x dv) points out of the material */
  ProSurfaceshapedata srf_shape;
  int id;
} ProSurfacedata;

typedef struct {
  Pro3dPnt end1, end2;
} ProAxisdata;
typedef struct {
  Pro3dPnt origin;
  ProVector x_vector, y_vector, z_vector;
} ProCsysdata;

/* Data of a geometry item: obj_type is PRO_CURVE (curves and edges), PRO_SURFACE, PRO_AXIS or
 * PRO_CSYS, and the matching pointer is set. */
typedef struct {
  ProType obj_type;
  ProCurvedata* p_curve_data;
  ProSurfacedata* p_surface_data;
  ProAxisdata* p_axis_data;
  ProCsysdata* p_csys_data;
} ProGeomitemdata;

/* Frees data the host handed out and sets *data to null. PRO_TK_BAD_INPUTS for a pointer the
 * host did not hand out. */
ProError ProGeomitemdataFree(ProGeomitemdata** data);

ProError ProGeomitemIsInactive(ProGeomitem* item, ProBoolean* inactive);
/* The feature that owns the item. */
ProError ProGeomitemFeatureGet(ProGeomitem* item, ProFeature* feature);
/* The item's handle; PRO_TK_BAD_INPUTS when the item is not of that type. */
ProError ProGeomitemToSurface(ProGeomitem* item, ProSurface* surface);
ProError ProGeomitemToEdge(ProGeomitem* item, ProEdge* edge);
ProError ProGeomitemToCurve(ProGeomitem* item, ProCurve* curve);
ProError ProGeomitemToQuilt(ProGeomitem* item, ProQuilt* quilt);
ProError ProGeomitemToAxis(ProGeomitem* item, ProAxis* axis);

typedef ProError (*ProGeomitemAction)(ProGeomitem* item, ProError status, ProAppData data);
typedef ProError (*ProGeomitemFilter)(ProGeomitem* item, ProAppData data);

PRO_END_C_DECLS
