// The unit tables.
#include "ProEUnit.h"

#include <cctype>
#include <cstddef>

namespace {

// factor is inches per unit for lengths and pounds per unit for masses; for example, "mm" is
// 1/25.4 = 0.03937007874015748 inch.
struct UnitEntry {
  const char* name;
  int id;
  double factor;
};

constexpr UnitEntry kLengthUnits[] = {
    {"mm", kLengthMillimetre, 0.03937007874015748},
    {"in", kLengthInch, 1.0},
    {"cm", kLengthCentimetre, 0.3937007874015748},
    {"m", kLengthMetre, 39.37007874015748},
    {"ft", kLengthFoot, 12.0},
    {"mile", kLengthMile, 63360.0},
    {"km", kLengthKilometre, 39370.07874015748},
};

// Each factor is in pounds: "gm" is the "kg" factor divided by 1000.
constexpr UnitEntry kMassUnits[] = {
    {"kg", 12, 2.204634140964307},
    {"gm", 11, 0.002204634140964307},
    {"ton-m", 3, 2000.0},
    {"tonne", 13, 2204.634140964307},
    {"lbm", 2, 1.0},
    {"ounce-m", 1, 0.0625},
};

// Case is ignored character by character. The loop stops at the end of either string, and the
// final test requires both to have ended, so "m" does not match "mm", while "MM" does match "mm".
bool sameName(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) !=
        std::tolower(static_cast<unsigned char>(*b)))
      return false;
  return *a == *b;
}

// The first matching entry wins; a null or unknown name gives the default {-1, 0.0}.
template <std::size_t N>
ProEUnit lookUp(const UnitEntry (&table)[N], const char* name) {
  if (name)
    for (const UnitEntry& entry : table)
      if (sameName(entry.name, name)) return {entry.id, entry.factor};
  return {};
}

}  // namespace

ProEUnit readLengthUnit(const char* hostName) {
  return lookUp(kLengthUnits, hostName);
}

ProEUnit readMassUnit(const char* hostName) {
  return lookUp(kMassUnits, hostName);
}

// The numbers are inches per sheet unit; for example, code 2 is centimetres, and
// 0.3937007874015748 inch is one centimetre.
double getInchFactor(int sheetUnitCode) {
  switch (sheetUnitCode) {
    case 1:
      return 0.03937007874015748;
    case 2:
      return 0.3937007874015748;
    case 3:
      return 39.37007874015748;
    case 4:
      return 1.0;
    case 5:
      return 0.001;
    case 6:
      return 12.0;
    case 8:
      return 39370.07874015748;
    default:
      return 0.0;
  }
}
