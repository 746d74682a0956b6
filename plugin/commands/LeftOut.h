// LeftOut: what a configuration road knowingly leaves out of the file. Each element is named to
// the user as it goes, and the road's result then says that the file is not whole.
#pragma once

#include "HostMessages.h"
#include "ProEString.h"

class LeftOut {
 public:
  // Shows the warning `key` with `what` (on standard error too when no user watches).
  void add(const char* key, const ProEString& what) {
    showWarning(key, what);
    ++count_;
  }
  bool any() const { return count_ > 0; }

 private:
  int count_ = 0;
};
