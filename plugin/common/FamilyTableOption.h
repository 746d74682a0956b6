// Which sources a part's or assembly's configurations come from: the values of the
// family-table option.
#pragma once

enum FamilyTableOption : int {
  kFamilyInstances = 1,   // family-table instances
  kSimplifiedReps = 2,    // simplified representations
  kInstancesAndReps = 3,  // every family entry in every representation
};
