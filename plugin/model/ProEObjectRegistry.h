// ProEObjectRegistry: the one registry of host-object wrappers, by object key. Wrappers live
// from their find-or-create until deleteAll, which the commands call at their start and end and
// which also resets every resettable static value (ProEStatic).
#pragma once

#include <map>
#include <set>
#include <typeinfo>

#include "ProEObjectKey.h"

class ProEObject;

class ProEObjectRegistry {
 public:
  // The global registry, built when the library loads.
  static ProEObjectRegistry& getInstance();

  ProEObjectRegistry();
  // Library unload: deletes every wrapper, then frees the map.
  ~ProEObjectRegistry();
  ProEObjectRegistry(const ProEObjectRegistry&) = delete;
  ProEObjectRegistry& operator=(const ProEObjectRegistry&) = delete;

  // Puts the object into the set of its key.
  void add(ProEObject* object);
  // Takes the object out of its key's set and drops the key when the set is then empty; an
  // object that is not registered changes nothing.
  void remove(ProEObject* object);
  // Deletes every registered wrapper, empties the map and resets every static value.
  void deleteAll();
  // Deletes every registered wrapper but keeps the static values: between the configurations
  // of one scene, whose body numbers must go on counting.
  void deleteObjects();
  // The same as deleteAll; the commands call it at their start.
  void clear();

  // The lowest-addressed wrapper of the key that is a T; null when there is none. *registered
  // tells whether the key has wrappers at all (of any class).
  template <class T>
  T* find(const ProEObjectKey& key, bool* registered) const;

  // Wrappers registered under the key (tests).
  int count(const ProEObjectKey& key) const;
  // Keys in the map (tests).
  int size() const;

 private:
  const std::set<ProEObject*>* objectsOf(const ProEObjectKey& key) const;
  void reportWrongClass(const ProEObjectKey& key, const std::type_info& wanted) const;

  std::map<ProEObjectKey, std::set<ProEObject*>>* map_;
};

template <class T>
T* ProEObjectRegistry::find(const ProEObjectKey& key, bool* registered) const {
  const std::set<ProEObject*>* objects = objectsOf(key);
  *registered = objects != nullptr;
  if (!objects) return nullptr;
  for (ProEObject* object : *objects)
    if (T* typed = dynamic_cast<T*>(object)) return typed;
  reportWrongClass(key, typeid(T));
  return nullptr;
}
