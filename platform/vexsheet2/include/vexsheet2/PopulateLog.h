// The record of DWGDirectEngine::populate calls, for tests: what each call was given and what
// it added.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vexsheet2 {

struct PopulateCall {
  std::string path;
  bool sheetGiven = false, viewGiven = false;
  double scale = 0;  // the transform's scale
  unsigned long background = 0;
  std::array<bool, 6> flags{};
  bool fileRead = false;  // the file existed and was DXF
  int added = 0;          // edges added
  int dropped = 0;        // entities refused
};

std::vector<PopulateCall> populateCalls();
void clearPopulateCalls();

}  // namespace vexsheet2
