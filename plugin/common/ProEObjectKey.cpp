// Object keys: construction from a handle or a model item, and the registry's strict order
// (every handle key before every item key; handles and owners compared as unsigned numbers).
#include "ProEObjectKey.h"

namespace {

constexpr int kHandleKind = 1;
constexpr int kItemKind = 3;

}  // namespace

ProEObjectKey::ProEObjectKey(const void* handle)
    : kind_(kHandleKind), handle_(reinterpret_cast<std::uintptr_t>(handle)) {}

ProEObjectKey::ProEObjectKey(const ProModelitem& item, const void* handle)
    : kind_(kItemKind),
      handle_(reinterpret_cast<std::uintptr_t>(handle)),
      itemType_(static_cast<int>(item.type)),
      itemId_(item.id),
      itemOwner_(reinterpret_cast<std::uintptr_t>(item.owner)) {}

ProModelitem ProEObjectKey::getItem() const {
  ProModelitem item{};
  item.type = static_cast<decltype(item.type)>(itemType_);
  item.id = itemId_;
  item.owner = reinterpret_cast<decltype(item.owner)>(itemOwner_);
  return item;
}

bool ProEObjectKey::operator<(const ProEObjectKey& other) const {
  if (kind_ == kHandleKind && other.kind_ == kHandleKind) return handle_ < other.handle_;
  if (kind_ == kHandleKind && other.kind_ == kItemKind) return true;
  if (kind_ == kItemKind && other.kind_ == kHandleKind) return false;
  if (kind_ == kItemKind && other.kind_ == kItemKind) {
    if (itemType_ != other.itemType_) return itemType_ < other.itemType_;
    if (itemId_ != other.itemId_) return itemId_ < other.itemId_;
    return itemOwner_ < other.itemOwner_;
  }
  // The placeholder key is equivalent to every key; it never reaches the registry.
  return false;
}
