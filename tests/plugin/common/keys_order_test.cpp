// Object keys: the strict order the object registry relies on (handle keys by unsigned handle,
// before every item key; item keys by type, id, owner, whatever their handles).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "ProEObjectKey.h"

namespace {

// Turns a number into a pointer value only. No memory is read through it.
void* address(std::uintptr_t value) {
  return reinterpret_cast<void*>(value);
}

ProEObjectKey handleKey(std::uintptr_t handle) {
  return ProEObjectKey(address(handle));
}

// The handle defaults to 0x10 because an item key's order ignores its handle.
ProEObjectKey itemKey(int type, int id, std::uintptr_t owner, std::uintptr_t handle = 0x10) {
  ProModelitem item{type, id, address(owner)};
  return ProEObjectKey(item, address(handle));
}

// Handles above 2^32 and above 2^63: a 32-bit field or a signed compare would get these wrong.
constexpr std::uintptr_t kHigh = 0x7f0000001000u;
// Equal to kHigh in the low 32 bits, so a key truncated to 32 bits would wrongly see the two as
// equal.
constexpr std::uintptr_t kHighPlusFourGiB = kHigh + 0x100000000u;
// Only the top bit is set, so a signed compare would put it below 1.
constexpr std::uintptr_t kTopBit = 0x8000000000000000u;

// The expected results of comparing in both directions. Two falses mean the keys are equivalent,
// so a map treats them as one object.
struct OrderCase {
  const char* name;
  ProEObjectKey left;
  ProEObjectKey right;
  bool leftLess;
  bool rightLess;
};

// Prints only the case name, so gtest reports it instead of dumping raw key bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyOrder : public testing::TestWithParam<OrderCase> {};

// Both directions are checked, so a comparison that is not a strict weak order fails even when one
// direction looks right.
TEST_P(KeyOrder, ComparesAsTheRegistryNeeds) {
  const OrderCase& c = GetParam();
  EXPECT_EQ(c.left < c.right, c.leftLess);
  EXPECT_EQ(c.right < c.left, c.rightLess);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyOrder,
    testing::Values(
        OrderCase{"HandleKeysByHandle", handleKey(5), handleKey(9), true, false},
        OrderCase{"EqualHandlesAreOneObject", handleKey(9), handleKey(9), false, false},
        OrderCase{"HandlesDifferingAbove32BitsDiffer", handleKey(kHigh),
                  handleKey(kHighPlusFourGiB), true, false},
        OrderCase{"HandlesCompareUnsigned", handleKey(1), handleKey(kTopBit), true, false},
        OrderCase{"HandleKeyBeforeItemKey", handleKey(kTopBit), itemKey(-100, -100, 0), true,
                  false},
        OrderCase{"ItemKeysByTypeFirst", itemKey(1, 99, 99), itemKey(2, 0, 0), true, false},
        OrderCase{"ItemTypesCompareSigned", itemKey(-3, 0, 0), itemKey(1, 0, 0), true, false},
        OrderCase{"ItemKeysByIdOnEqualType", itemKey(5, -1, 99), itemKey(5, 7, 0), true, false},
        OrderCase{"ItemKeysByOwnerOnEqualId", itemKey(1, 7, 0x1000), itemKey(1, 7, 0x2000), true,
                  false},
        OrderCase{"OwnersDifferingAbove32BitsDiffer", itemKey(1, 7, kHigh),
                  itemKey(1, 7, kHighPlusFourGiB), true, false},
        OrderCase{"OwnersCompareUnsigned", itemKey(1, 7, 1), itemKey(1, 7, kTopBit), true, false},
        OrderCase{"SameTripleOtherHandleIsOneObject", itemKey(1, 7, 0x1000, 0xAAAA),
                  itemKey(1, 7, 0x1000, 0xBBBB), false, false},
        OrderCase{"PlaceholderIsNeitherLessNorGreater", ProEObjectKey(), handleKey(3), false,
                  false}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The item key keeps the full 64-bit handle and owner. A handle key reports item type -2, id -1
// and a null owner.
TEST(ObjectKey, KeepsFullWidthHandleAndOwner) {
  ProEObjectKey key = itemKey(PRO_SURFACE, 42, kHighPlusFourGiB, kHigh);
  EXPECT_EQ(key.getKind(), 3);
  EXPECT_EQ(key.getHandle(), kHigh);
  ProModelitem item = key.getItem();
  EXPECT_EQ(item.type, PRO_SURFACE);
  EXPECT_EQ(item.id, 42);
  EXPECT_EQ(item.owner, address(kHighPlusFourGiB));
  EXPECT_EQ(key.getItemType(), PRO_SURFACE);

  ProEObjectKey handle = handleKey(kHighPlusFourGiB);
  EXPECT_EQ(handle.getKind(), 1);
  EXPECT_EQ(handle.getItemType(), -2);
  EXPECT_EQ(handle.getItem().id, -1);
  EXPECT_EQ(handle.getItem().owner, nullptr);
}

// Five insertions give four entries: the first two keys share a triple, so the second only
// replaces the value with 2. Handle keys sort first and kHigh is below kHighPlusFourGiB, so begin
// holds 4. A third handle on the same triple finds 2.
TEST(ObjectKey, MapFindsOneEntryPerObject) {
  std::map<ProEObjectKey, int> registry;
  registry[itemKey(1, 7, 0x1000, 0xAAAA)] = 1;
  registry[itemKey(1, 7, 0x1000, 0xBBBB)] = 2;  // the same object by its triple
  registry[itemKey(1, 7, 0x2000)] = 3;
  registry[handleKey(kHigh)] = 4;
  registry[handleKey(kHighPlusFourGiB)] = 5;
  EXPECT_EQ(registry.size(), 4u);
  EXPECT_EQ(registry.begin()->second, 4);  // handle keys come first
  EXPECT_EQ(registry[itemKey(1, 7, 0x1000, 0xCCCC)], 2);
}

}  // namespace
