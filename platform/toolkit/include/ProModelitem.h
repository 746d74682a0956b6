/* Calls on any model item: its name and whether it is hidden. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* The item's name (features, layers, and curves, axes, datum planes and coordinate systems by
 * their feature's name). PRO_TK_E_NOT_FOUND for an item without a name. */
ProError ProModelitemNameGet(ProModelitem* item, ProName name);
/* PRO_B_TRUE when the item was hidden in the model. */
ProError ProModelitemIsHidden(ProModelitem* item, ProBoolean* hidden);
/* Checks that the model has an item of that type and id and fills *item. */
ProError ProModelitemInit(ProMdl model, int id, ProType type, ProModelitem* item);

PRO_END_C_DECLS
