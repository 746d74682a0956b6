// ProEColorMap: numbers the distinct appearances of one face-building run, so that surfaces
// of one appearance can share one scene face. An appearance's index is its colour index.
#pragma once

#include <vector>

#include "ProESurfaceProps.h"

class ProEColorMap {
 public:
  // compareProps, logged.
  static bool isSame(const ProESurfaceProps& a, const ProESurfaceProps& b);
  // The index of an equal untextured entry when the record's texture name is set and empty;
  // otherwise the record is appended and gets a new index.
  int add(const ProESurfaceProps& props);

  int size() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<ProESurfaceProps> entries_;
};
