// Tables of the length and mass units that host models can carry.
#include "Units.h"

#include <strings.h>

namespace vexhost {
namespace {

struct Spelling {
  const char* spelled;
  const char* host;
  double si;
};

const Spelling kLength[] = {
    {"mm", "mm", 0.001},  {"millimeter", "mm", 0.001}, {"millimetre", "mm", 0.001},
    {"in", "in", 0.0254}, {"inch", "in", 0.0254},      {"cm", "cm", 0.01},
    {"m", "m", 1.0},      {"meter", "m", 1.0},         {"metre", "m", 1.0},
    {"ft", "ft", 0.3048}, {"foot", "ft", 0.3048},      {"mile", "mile", 1609.344},
    {"km", "km", 1000.0}, {"micron", "micron", 1e-6},
};

const Spelling kMass[] = {
    {"kg", "kg", 1.0},
    {"g", "gm", 0.001},
    {"gm", "gm", 0.001},
    {"gram", "gm", 0.001},
    {"lbm", "lbm", 0.45359237},
    {"lb", "lbm", 0.45359237},
    {"ton-m", "ton-m", 907.18474},
    {"tonne", "tonne", 1000.0},
    {"ounce-m", "ounce-m", 0.028349523125},
    {"oz", "ounce-m", 0.028349523125},
    {"slug", "slug", 14.59390293720636},
};

template <size_t N>
std::optional<UnitDef> find(const Spelling (&table)[N], const std::string& name) {
  for (const auto& s : table)
    if (strcasecmp(s.spelled, name.c_str()) == 0) {
      // The host's own name keeps the case the file gives it ("MM"); other spellings become it.
      bool own = strcasecmp(s.host, name.c_str()) == 0;
      return UnitDef{own ? name : s.host, s.si};
    }
  return std::nullopt;
}

}  // namespace

std::optional<UnitDef> findLengthUnit(const std::string& name) {
  return find(kLength, name);
}
std::optional<UnitDef> findMassUnit(const std::string& name) {
  return find(kMass, name);
}

}  // namespace vexhost
