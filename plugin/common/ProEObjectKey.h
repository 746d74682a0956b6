// The identity of a wrapped host object: a handle alone (kind 1) or a model-item triple (kind 3).
// Keys order the object registry, so their ordering is the one every find-or-create relies on.
// Handles and owners are pointer-sized: host handles are addresses and must never be cut.
#pragma once

#include <ProToolkit.h>

#include <cstdint>

class ProEObjectKey {
 public:
  // A placeholder, replaced before the key is used; it never enters the registry.
  ProEObjectKey() = default;
  explicit ProEObjectKey(const void* handle);
  ProEObjectKey(const ProModelitem& item, const void* handle);
  ProEObjectKey(const ProEObjectKey& other) = default;
  ProEObjectKey& operator=(const ProEObjectKey& other) = default;

  int getKind() const { return kind_; }
  std::uintptr_t getHandle() const { return handle_; }
  // The model-item triple; the handle is not part of it.
  ProModelitem getItem() const;
  int getItemType() const { return itemType_; }
  int getItemId() const { return itemId_; }
  std::uintptr_t getItemOwner() const { return itemOwner_; }

  bool operator<(const ProEObjectKey& other) const;

 private:
  int kind_ = 0;
  std::uintptr_t handle_ = 0;
  int itemType_ = -2;
  int itemId_ = -1;
  std::uintptr_t itemOwner_ = 0;
};
