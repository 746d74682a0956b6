// The object registry: one wrapper per key, deleteAll with the resettable statics, item keys
// found whatever their handle, no wrapper handed out as a class it is not, unregistered copies,
// and the shared host arrays.
#include <ProArray.h>
#include <gtest/gtest.h>
#include <vexcore/Logger.h>

#include <cstdlib>

#include "ProEArray.h"
#include "ProECurve.h"
#include "ProEObject.h"
#include "ProEStatic.h"
#include "ProESurface.h"
#include "model_test_support.h"

namespace {

// A wrapper that counts its deaths.
class Probe : public ProEObject {
 public:
  // The base constructor registers the new wrapper under its key, so a Probe made with new is
  // owned by the registry.
  explicit Probe(const ProEObjectKey& key) : ProEObject(key) {}
  ~Probe() override { ++destroyed; }
  // Counts destructions across a test; SetUp sets it back to 0.
  static int destroyed;
};
int Probe::destroyed = 0;

class RegistryTest : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    Probe::destroyed = 0;
  }
  ProEObjectRegistry& registry() { return ProEObjectRegistry::getInstance(); }
  // Distinct addresses stand for distinct host handles.
  int handles_[4] = {};
};

// Marking the wrapper with setPart lets the test tell the wrapper made after deleteAll apart from
// the old one.
TEST_F(RegistryTest, EqualKeysGiveOneWrapperUntilDeleteAll) {
  ProEObjectKey key(&handles_[0]);
  ProESurface* first = ProEObject::getObject<ProESurface>(key);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ProEObject::getObject<ProESurface>(ProEObjectKey(&handles_[0])), first);
  EXPECT_NE(ProEObject::getObject<ProESurface>(ProEObjectKey(&handles_[1])), first);
  EXPECT_EQ(registry().count(key), 1);
  first->setPart(first);

  registry().deleteAll();
  EXPECT_EQ(registry().size(), 0);
  ProESurface* again = ProEObject::getObject<ProESurface>(key);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getPart(), nullptr) << "a fresh wrapper after deleteAll";
  EXPECT_EQ(registry().count(key), 1);
}

TEST_F(RegistryTest, DeleteAllDeletesEveryWrapperAndResetsTheStatics) {
  // A registered static is set back to 0 by deleteAll and by clear alike.
  static ProEStatic<int> counter(0);
  counter.value() = 5;
  ProModelitem item{PRO_FEATURE, 40, &handles_[3]};
  // Size counts keys (3) while count counts wrappers under a key (2 here), and deleteAll destroys
  // all 4.
  new Probe(ProEObjectKey(&handles_[0]));
  new Probe(ProEObjectKey(&handles_[0]));  // two wrappers may share a key
  new Probe(ProEObjectKey(&handles_[1]));
  // An item key made of type, id and owner.
  new Probe(ProEObjectKey(item, &handles_[2]));
  EXPECT_EQ(registry().size(), 3);
  EXPECT_EQ(registry().count(ProEObjectKey(&handles_[0])), 2);

  registry().deleteAll();
  EXPECT_EQ(Probe::destroyed, 4);
  EXPECT_EQ(registry().size(), 0);
  EXPECT_EQ(counter.value(), 0);

  counter.value() = 2;
  registry().clear();
  EXPECT_EQ(counter.value(), 0);
}

// Only the item's type, id and owner identify it; the handle passed alongside is ignored. A
// different id or owner gives a different wrapper.
TEST_F(RegistryTest, ItemKeyFindsItsWrapperWhateverTheHandle) {
  ProModelitem item{PRO_FEATURE, 40, &handles_[3]};
  Probe* first = ProEObject::getObject<Probe>(ProEObjectKey(item, &handles_[0]));
  EXPECT_EQ(ProEObject::getObject<Probe>(ProEObjectKey(item, &handles_[1])), first);
  ProModelitem other{PRO_FEATURE, 41, &handles_[3]};
  EXPECT_NE(ProEObject::getObject<Probe>(ProEObjectKey(other, &handles_[0])), first);
  ProModelitem otherOwner{PRO_FEATURE, 40, &handles_[2]};
  EXPECT_NE(ProEObject::getObject<Probe>(ProEObjectKey(otherOwner, &handles_[0])), first);
}

// Asking under a key held by another class gives null and a WARN record, and no second wrapper is
// made. A base class still finds the wrapper.
TEST_F(RegistryTest, WrapperOfAnotherClassIsNotHandedOut) {
  ProEObjectKey key(&handles_[0]);
  ProESurface* surface = ProEObject::getObject<ProESurface>(key);
  Logger::clearRecords();
  EXPECT_EQ(ProEObject::getObject<ProECurve>(key), nullptr);
  EXPECT_EQ(registry().count(key), 1) << "no second wrapper under the key";
  bool warned = false;
  for (const Logger::Record& r : Logger::records()) warned |= r.level == "WARN";
  EXPECT_TRUE(warned);
  EXPECT_EQ(ProEObject::getObject<ProESurface>(key), surface);
  EXPECT_EQ(ProEObject::getObject<ProEObject>(key), surface) << "a base class finds it";
}

// A copied wrapper is not registered, so lookups still return the original, and the copy's
// destruction leaves the registration in place.
TEST_F(RegistryTest, CopyIsNeitherFoundNorUnregisteringWhenItDies) {
  ProEObjectKey key(&handles_[0]);
  Probe* original = ProEObject::getObject<Probe>(key);
  {
    Probe copy(*original);
    EXPECT_EQ(registry().count(key), 1);
    EXPECT_EQ(ProEObject::getObject<Probe>(key), original);
  }
  EXPECT_EQ(registry().count(key), 1);
  EXPECT_EQ(ProEObject::getObject<Probe>(key), original);
}

// Each ProEStatic joins the living list when built and leaves it when destroyed, so deleteAll
// never resets one that is gone.
TEST_F(RegistryTest, StaticThatDiedIsNoLongerReset) {
  size_t before = ProEStaticBase::living().size();
  {
    ProEStatic<int> scoped(3);
    EXPECT_EQ(ProEStaticBase::living().size(), before + 1);
    EXPECT_EQ(ProEStaticBase::living().back(), &scoped);
  }
  EXPECT_EQ(ProEStaticBase::living().size(), before);
  registry().deleteAll();  // would touch the dead value otherwise (caught by the sanitizer)
}

// At unload a function-local value dies before the registry, whose destructor resets the
// statics once more.
TEST(RegistryUnloadTest, RegistryOutlivesTheStaticsAtExit) {
  // Run in a child process: the function-local static dies at exit before the registry, whose
  // destructor must not touch it; the child must exit with code 0.
  EXPECT_EXIT(
      {
        static ProEStatic<int> late(1);
        late.value() = 4;
        new Probe(ProEObjectKey(&late));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

int gFreed = 0;
// Counts calls, then frees the array through the toolkit.
ProError countingFree(int** array) {
  ++gFreed;
  return ProArrayFree(reinterpret_cast<ProArray*>(array));
}

// A toolkit array of n ints holding 0, 10, 20 and so on.
int* makeArray(int n) {
  ProArray array = nullptr;
  EXPECT_EQ(ProArrayAlloc(n, sizeof(int), 1, &array), PRO_TK_NO_ERROR);
  for (int i = 0; i < n; ++i) static_cast<int*>(array)[i] = 10 * i;
  return static_cast<int*>(array);
}

// Copies share one array, and only the last owner frees it. Assignment frees the target's old
// array at once, while self-assignment frees nothing. The second block ends with 2 frees, a's
// first array and the shared one.
TEST_F(RegistryTest, SharedArrayIsFreedOnceByItsLastOwner) {
  gFreed = 0;
  {
    ProEArray<int> first(makeArray(3), countingFree);
    {
      ProEArray<int> second(first);
      EXPECT_EQ(second.size(), 3);
      EXPECT_EQ(second[2], 20);
    }
    EXPECT_EQ(gFreed, 0);
  }
  EXPECT_EQ(gFreed, 1);

  gFreed = 0;
  {
    ProEArray<int> a(makeArray(1), countingFree);
    ProEArray<int> b(makeArray(2), countingFree);
    a = b;  // a's own array goes
    EXPECT_EQ(gFreed, 1);
    ProEArray<int>& same = a;
    a = same;
    EXPECT_EQ(gFreed, 1);
    EXPECT_EQ(a.size(), 2);
  }
  EXPECT_EQ(gFreed, 2);

  // A default-constructed array holds nothing and reports size 0.
  ProEArray<int> none;
  EXPECT_EQ(none.size(), 0);
}

// Without a free function the toolkit's own is used.
TEST_F(RegistryTest, DefaultFreeFunctionIsTheToolkits) {
  ProEArray<int> array(makeArray(4));
  EXPECT_EQ(array.size(), 4);
}  // a leak here would be reported by the sanitizer build

}  // namespace
