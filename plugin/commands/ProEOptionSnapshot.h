// ProEOptionSnapshot: the user's export options that a headless, J-Link or batch publish
// overwrites, kept before the publish and put back after it.
#pragma once

#include <vector>

// The values of the kept options, in the order of the list in ProEOptionSnapshot.cpp (flags as
// 0 or 1); empty until taken.
struct ProEOptionSnapshot {
  std::vector<int> values;
};

// Fills the snapshot from the export settings.
void saveOptionSnapshot(ProEOptionSnapshot& snapshot);
// Writes every kept value back into the setting it came from.
void restoreOptionSnapshot(const ProEOptionSnapshot& snapshot);
