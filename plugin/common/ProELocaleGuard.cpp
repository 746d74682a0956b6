// ProELocaleGuard: the numeric locale is "C" while a guard lives.
#include "ProELocaleGuard.h"

#include <windows.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

ProELocaleGuard::ProELocaleGuard() {
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  if (current == nullptr || std::strcmp(current, "C") == 0) return;
  // setlocale's answer is overwritten by the next call: keep a copy.
  savedLocale_ = _strdup(current);
  std::setlocale(LC_NUMERIC, "C");
}

ProELocaleGuard::~ProELocaleGuard() {
  if (savedLocale_ == nullptr) return;
  std::setlocale(LC_NUMERIC, savedLocale_);
  std::free(savedLocale_);
}
