// ProELocaleGuard: "C" numeric locale for its lifetime, the previous locale restored exactly.
#include "ProELocaleGuard.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

std::string numericLocale() {
  return std::setlocale(LC_NUMERIC, nullptr);
}

TEST(ProELocaleGuard, LeavesTheCLocaleAlone) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  {
    ProELocaleGuard guard;
    EXPECT_EQ(numericLocale(), "C");
  }
  EXPECT_EQ(numericLocale(), "C");
}

TEST(ProELocaleGuard, RestoresAnotherLocaleExactly) {
  const char* other = nullptr;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "de_DE.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr) {
      other = name;
      break;
    }
  }
  // The C library has C.UTF-8 built in (glibc 2.35 and later).
  ASSERT_NE(other, nullptr) << "no locale other than C is installed on this machine";
  const std::string before = numericLocale();
  {
    ProELocaleGuard guard;
    EXPECT_EQ(numericLocale(), "C");
    {
      ProELocaleGuard nested;  // a guard inside a guard keeps nothing
      EXPECT_EQ(numericLocale(), "C");
    }
    EXPECT_EQ(numericLocale(), "C");
  }
  EXPECT_EQ(numericLocale(), before);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
