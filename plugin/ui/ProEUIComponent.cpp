// The component base: the host calls of every kind name the owning dialog.
#include "ProEUIComponent.h"

#include "ProEUIDialog.h"

const char* ProEUIComponent::dialogName() const {
  return owner->getName();
}
