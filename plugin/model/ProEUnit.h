// ProEUnit: one unit of a model, and the three unit tables: the length and mass units the host
// names for a model's principal unit system, and the unit codes of drawing sheets.
#pragma once

// The codes of length units.
enum LengthUnitId : int {
  kLengthInch = 1,
  kLengthFoot = 2,
  kLengthMillimetre = 11,
  kLengthCentimetre = 12,
  kLengthMetre = 13,
  kLengthOther = 14,  // a length the scene library knows only as "other"
  kLengthKilometre = 16,
  kLengthMile = 17,
};

// id: the unit code, -1 when unknown; factor: inches per model length unit or pounds per model
// mass unit, 0.0 when unknown.
struct ProEUnit {
  int id = -1;
  double factor = 0.0;
};

// Inches per metre and pounds per kilogram: lengths become metres by factor / kInchesPerMetre,
// masses kilograms by factor / kPoundsPerKilogram.
inline constexpr double kInchesPerMetre = 39.37007874015748;
inline constexpr double kPoundsPerKilogram = 2.204634140964307;

// The unit of a host unit name ("mm", "in", "cm", "m", "ft", "mile", "km"; "kg", "gm", "ton-m",
// "tonne", "lbm", "ounce-m"), matched without regard to case; {-1, 0.0} for any other name.
ProEUnit readLengthUnit(const char* hostName);
ProEUnit readMassUnit(const char* hostName);

// Inches per unit of a drawing sheet unit code: 1 mm, 2 cm, 3 m, 4 inch, 5 thousandth of an
// inch, 6 foot, 8 km; 0.0 for 7 and every code outside 1 to 8.
double getInchFactor(int sheetUnitCode);
