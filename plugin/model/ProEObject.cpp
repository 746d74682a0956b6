// ProEObject: registration of a wrapper under its key for its whole life.
#include "ProEObject.h"

ProEObject::ProEObject(const ProEObjectKey& key) : key_(key) {
  ProEObjectRegistry::getInstance().add(this);
}

ProEObject::ProEObject(const ProEObject& other) : key_(other.key_) {}

ProEObject::~ProEObject() {
  ProEObjectRegistry::getInstance().remove(this);
}
