// The statics list and resetting it.
#include "ProEStatic.h"

#include <algorithm>

namespace {

// The living values, or null while there are none. A plain pointer: it is never destroyed, so it
// can be used at any point of the library's unload, and the list goes with the last value, so
// nothing is left once the library is gone.
std::vector<ProEStaticBase*>* statics = nullptr;

}  // namespace

ProEStaticBase::ProEStaticBase() {
  if (!statics) statics = new std::vector<ProEStaticBase*>();
  statics->push_back(this);
}

ProEStaticBase::~ProEStaticBase() {
  statics->erase(std::remove(statics->begin(), statics->end(), this), statics->end());
  if (statics->empty()) {
    delete statics;
    statics = nullptr;
  }
}

std::vector<ProEStaticBase*> ProEStaticBase::living() {
  return statics ? *statics : std::vector<ProEStaticBase*>();
}

void ProEStaticBase::resetAll() {
  if (!statics) return;
  for (ProEStaticBase* value : *statics) value->reset();
}
