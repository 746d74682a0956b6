// The statics list and resetting it.
#include "ProEStatic.h"

#include <algorithm>

ProEStaticBase::ProEStaticBase() {
  getStatics().push_back(this);
}

ProEStaticBase::~ProEStaticBase() {
  std::vector<ProEStaticBase*>& statics = getStatics();
  statics.erase(std::remove(statics.begin(), statics.end(), this), statics.end());
}

std::vector<ProEStaticBase*>& ProEStaticBase::getStatics() {
  static auto* statics = new std::vector<ProEStaticBase*>();  // immortal on purpose
  return *statics;
}

void ProEStaticBase::resetAll() {
  for (ProEStaticBase* value : getStatics()) value->reset();
}
