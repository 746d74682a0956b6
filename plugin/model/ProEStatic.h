// Resettable static values: a function-local value that starts again from its initial value
// after every ProEObjectRegistry::deleteAll (the start and end of each command), such as the
// body counter of the part translation.
#pragma once

#include <vector>

class ProEStaticBase {
 public:
  // Appends the object to the statics list.
  ProEStaticBase();
  // Leaves the list, so that nothing resets a value that no longer exists (function-local
  // values die at unload before the registry does).
  virtual ~ProEStaticBase();
  ProEStaticBase(const ProEStaticBase&) = delete;
  ProEStaticBase& operator=(const ProEStaticBase&) = delete;

  virtual void reset() = 0;

  // The living values in construction order.
  static std::vector<ProEStaticBase*> living();
  // reset on every entry, in list order.
  static void resetAll();
};

template <class T>
class ProEStatic : public ProEStaticBase {
 public:
  explicit ProEStatic(const T& value) : initial_(value), current_(value) {}

  void reset() override { current_ = initial_; }

  T& value() { return current_; }
  const T& value() const { return current_; }
  ProEStatic& operator=(const T& value) {
    current_ = value;
    return *this;
  }

 private:
  T initial_;
  T current_;
};
