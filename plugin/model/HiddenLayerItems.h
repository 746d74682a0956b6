// The items a layer hides from view, as the part and assembly seeds read them.
#pragma once

#include <ProLayer.h>

#include <vector>

class ProEDocument;

// The items of a layer whose display is blanked or hidden; none for a shown layer. A call the
// host refuses is noted as a loss of `owner`'s layers.
std::vector<ProLayerItem> hiddenLayerItems(ProLayer* layer, ProEDocument* owner);
