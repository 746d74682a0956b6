// ProELocaleGuard: forces the numeric locale to "C" for its lifetime, so that every number
// formatted or parsed during a publish uses '.' as the decimal point.
#pragma once

class ProELocaleGuard {
 public:
  // Keeps a copy of the numeric locale's name and switches to "C", unless it already is "C".
  ProELocaleGuard();
  // Restores the kept locale exactly.
  ~ProELocaleGuard();

  // The guard owns its copy of the name: copying it would restore (and free) twice.
  ProELocaleGuard(const ProELocaleGuard&) = delete;
  ProELocaleGuard& operator=(const ProELocaleGuard&) = delete;

 private:
  char* savedLocale_ = nullptr;
};
