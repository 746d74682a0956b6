/* Features of solids (ProFeature = ProModelitem of type PRO_FEATURE): status, visibility,
 * number, type and the geometry items each feature owns. */
#pragma once

#include "ProGeomitem.h"

PRO_BEGIN_C_DECLS

typedef int ProFeatStatus;
enum { PRO_FEAT_ACTIVE = 0, PRO_FEAT_SUPPRESSED = 1, PRO_FEAT_FAILED = 2 };

/* Feature types. */
typedef int ProFeattype;
enum {
  PRO_FEAT_HOLE = 911,
  PRO_FEAT_CUT = 916,
  PRO_FEAT_PROTRUSION = 917,
  PRO_FEAT_DATUM = 923, /* datum plane */
  PRO_FEAT_DATUM_AXIS = 926,
  PRO_FEAT_SURFACE = 942,
  PRO_FEAT_QUILT = 946,
  PRO_FEAT_CURVE = 949,
  PRO_FEAT_CSYS = 979,
  PRO_FEAT_COMPONENT = 1000,
  PRO_FEAT_IMPORT = 1084
};

ProError ProFeatureStatusGet(ProFeature* feature, ProFeatStatus* status);
/* PRO_B_TRUE when the feature is shown. */
ProError ProFeatureVisibilityGet(ProFeature* feature, ProBoolean* visible);
/* The feature's number: its place in the model's feature list, from 1. */
ProError ProFeatureNumberGet(ProFeature* feature, int* number);
ProError ProFeatureTypeGet(ProFeature* feature, ProFeattype* type);
/* Visits the feature's geometry items of one type (PRO_TYPE_UNUSED: all types) in id order. */
ProError ProFeatureGeomitemVisit(ProFeature* feature, ProType item_type, ProGeomitemAction action,
                                 ProGeomitemFilter filter, ProAppData data);

typedef ProError (*ProFeatureVisitAction)(ProFeature* feature, ProError status, ProAppData data);
typedef ProError (*ProFeatureFilterAction)(ProFeature* feature, ProAppData data);

PRO_END_C_DECLS
