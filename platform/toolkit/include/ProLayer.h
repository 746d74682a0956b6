/* Layers of models: display status and items. Items of a layer whose status is
 * PRO_LAYER_TYPE_BLANK (3) or PRO_LAYER_TYPE_HIDDEN (5) are not shown. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

typedef ProModelitem ProLayer; /* type PRO_LAYER */

typedef int ProLayerDisplay;
enum {
  PRO_LAYER_TYPE_NONE = 0,
  PRO_LAYER_TYPE_NORMAL = 1,
  PRO_LAYER_TYPE_DISPLAY = 2,
  PRO_LAYER_TYPE_BLANK = 3,
  PRO_LAYER_TYPE_ISOLATE = 4,
  PRO_LAYER_TYPE_HIDDEN = 5
};

/* One item of a layer: its item type (PRO_FEATURE, PRO_SURFACE, PRO_CURVE ...), its id, and
 * its kind: 0 an item of the layer's model, 1 a component of an assembly. */
typedef struct pro_layer_item {
  ProType type;
  int id;
  int kind;
} ProLayerItem;

typedef ProError (*ProLayerAction)(ProLayer* layer, ProAppData data);
typedef ProError (*ProLayerFilter)(ProLayer* layer, ProAppData data);
/* Visits the model's layers in the order the model lists them; the action's status rules are
 * those of every visit. */
ProError ProMdlLayerVisit(ProMdl model, ProLayerAction action, ProLayerFilter filter,
                          ProAppData data);
ProError ProLayerDisplaystatusGet(ProLayer* layer, ProLayerDisplay* status);
/* *items: a toolkit array of the layer's items (the caller frees it with ProArrayFree);
 * *count its size (may be null). */
ProError ProLayerItemsGet(ProLayer* layer, ProLayerItem** items, int* count);

PRO_END_C_DECLS
