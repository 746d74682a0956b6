// ProEObjectRegistry: the map from object keys to their wrappers, and deleting them all.
#include "ProEObjectRegistry.h"

#include <vexcore/Logger.h>

#include <cstdio>
#include <vector>

#include "EntryLog.h"
#include "ProEObject.h"
#include "ProEStatic.h"

ProEObjectRegistry::ProEObjectRegistry()
    : map_(new std::map<ProEObjectKey, std::set<ProEObject*>>()) {}

// The wrappers go before the map because each wrapper's destructor calls remove, which looks in
// the map; nulling map_ afterwards makes later add and remove calls do nothing.
ProEObjectRegistry::~ProEObjectRegistry() {
  deleteAll();
  delete map_;
  map_ = nullptr;
}

void ProEObjectRegistry::add(ProEObject* object) {
  if (!object || !map_) return;
  (*map_)[object->getKey()].insert(object);
}

// Dropping the emptied set keeps size() counting only keys that still have wrappers.
void ProEObjectRegistry::remove(ProEObject* object) {
  if (!object || !map_) return;
  auto entry = map_->find(object->getKey());
  if (entry == map_->end()) return;
  entry->second.erase(object);
  if (entry->second.empty()) map_->erase(entry);
}

void ProEObjectRegistry::deleteAll() {
  logEntry("ProEObjectRegistry::deleteAll");
  deleteObjects();
  ProEStaticBase::resetAll();
}

void ProEObjectRegistry::deleteObjects() {
  if (map_) {
    while (!map_->empty()) {
      // The key and the set are copied first: each delete calls remove, which changes the set and
      // can erase this map entry, so walking the live set would use a dead iterator. Erasing the
      // key afterwards does nothing when remove already dropped it.
      ProEObjectKey key = map_->begin()->first;
      std::vector<ProEObject*> objects(map_->begin()->second.begin(), map_->begin()->second.end());
      for (ProEObject* object : objects) delete object;  // each destructor unregisters itself
      // A wrapper that did not leave its set must not keep this loop going.
      map_->erase(key);
    }
  }
}

void ProEObjectRegistry::clear() {
  logEntry("ProEObjectRegistry::clear");
  deleteAll();
}

// A key with no entry gives 0.
int ProEObjectRegistry::count(const ProEObjectKey& key) const {
  const std::set<ProEObject*>* objects = objectsOf(key);
  return objects ? static_cast<int>(objects->size()) : 0;
}

int ProEObjectRegistry::size() const {
  return map_ ? static_cast<int>(map_->size()) : 0;
}

const std::set<ProEObject*>* ProEObjectRegistry::objectsOf(const ProEObjectKey& key) const {
  if (!map_) return nullptr;
  auto entry = map_->find(key);
  return entry == map_->end() ? nullptr : &entry->second;
}

void ProEObjectRegistry::reportWrongClass(const ProEObjectKey& key,
                                          const std::type_info& wanted) const {
  // snprintf cuts a message longer than 255 characters, as a long class name can make it, rather
  // than overrunning the buffer.
  char text[256];
  std::snprintf(text, sizeof text,
                "ProEObjectRegistry: the wrapper of key (kind %d, handle %#llx, item %d/%d) is "
                "no %s",
                key.getKind(), static_cast<unsigned long long>(key.getHandle()), key.getItemType(),
                key.getItemId(), wanted.name());
  Logger::getLogger(nullptr)->warn(text);
}
