// The items a layer hides from view (see HiddenLayerItems.h).
#include "HiddenLayerItems.h"

#include "ProEArray.h"
#include "ProEDocument.h"
#include "TranslationLosses.h"

std::vector<ProLayerItem> hiddenLayerItems(ProLayer* layer, ProEDocument* owner) {
  // The lambda calls owner->getName(), so owner must be non-null whenever one of the host calls
  // below fails.
  auto lost = [owner] { noteTranslationLoss("the layers of " + owner->getName()); };
  ProLayerDisplay status = PRO_LAYER_TYPE_NONE;
  if (ProLayerDisplaystatusGet(layer, &status) != PRO_TK_NO_ERROR) {
    lost();
    return {};
  }
  // A layer that is shown gives an empty result without noting a loss.
  if (status != PRO_LAYER_TYPE_BLANK && status != PRO_LAYER_TYPE_HIDDEN) return {};
  ProLayerItem* raw = nullptr;
  if (ProLayerItemsGet(layer, &raw, nullptr) != PRO_TK_NO_ERROR) {
    lost();
    return {};
  }
  ProEArray<ProLayerItem> items(raw);
  int count = 0;
  // If the size cannot be read, count stays 0, so an empty list is returned after the loss is
  // noted.
  if (!items.readSize(&count)) lost();
  return std::vector<ProLayerItem>(items.get(), items.get() + count);
}
