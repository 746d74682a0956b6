// ProEObject: the base of every wrapper of a host object. A wrapper is identified by its object
// key and is found or created through the object registry, so one host object has one wrapper
// for the length of a command.
#pragma once

#include "ProEObjectKey.h"
#include "ProEObjectRegistry.h"

class ProEObject {
 public:
  // Registers the object under `key`; the registry deletes it in its next deleteAll.
  explicit ProEObject(const ProEObjectKey& key);
  // A copy carries the key but is not registered: the registry neither finds nor deletes it.
  ProEObject(const ProEObject& other);
  ProEObject& operator=(const ProEObject&) = delete;
  // Unregisters the object (a copy changes nothing).
  virtual ~ProEObject();

  const ProEObjectKey& getKey() const { return key_; }

  // The wrapper registered under `key` (the lowest address of its set that is a T), else a new
  // T built on the key. A key whose wrappers are all of another class gives null (logged), never
  // a wrapper of the wrong class. Documents and components have factories of their own
  // (ProEDocument.h, ProEComponent.h). Raises std::bad_alloc when a wrapper cannot be made.
  template <class T>
  static T* getObject(const ProEObjectKey& key);

  // The plain creation step, without looking in the registry.
  template <class T>
  static T* createObject(const ProEObjectKey& key) {
    return new T(key);
  }

 protected:
  ProEObjectKey key_;
};

template <class T>
T* ProEObject::getObject(const ProEObjectKey& key) {
  bool registered = false;
  T* found = ProEObjectRegistry::getInstance().find<T>(key, &registered);
  if (found || registered) return found;
  return new T(key);
}
