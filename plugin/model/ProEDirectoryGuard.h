// ProEDirectoryGuard: the host's working directory and the process's current directory moved
// to one folder for the life of the guard, each put back to what it was before.
#pragma once

#include "ProEString.h"

class ProEDirectoryGuard {
 public:
  // Changes nothing when the host's working directory cannot be read: it could not be put back.
  explicit ProEDirectoryGuard(const ProEString& folder);
  ~ProEDirectoryGuard();
  ProEDirectoryGuard(const ProEDirectoryGuard&) = delete;
  ProEDirectoryGuard& operator=(const ProEDirectoryGuard&) = delete;

 private:
  ProEString hostDir_;     // empty: nothing was changed
  ProEString processDir_;  // empty: the process's directory was not changed
};
