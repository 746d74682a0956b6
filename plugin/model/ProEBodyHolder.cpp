// ProEBodyHolder: the current holder.
#include "ProEBodyHolder.h"

namespace {
ProEBodyHolder* gCurrent = nullptr;
}

ProEBodyHolder& ProEBodyHolder::getInstance() {
  return *gCurrent;
}

ProEBodyHolder::ProEBodyHolder() {
  gCurrent = this;
}

ProEBodyHolder::~ProEBodyHolder() {
  if (gCurrent == this) gCurrent = nullptr;
}
