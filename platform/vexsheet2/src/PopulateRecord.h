// Adding to the record of populate calls (the library's side of PopulateLog.h).
#pragma once

#include "vexsheet2/PopulateLog.h"

namespace vexsheet2 {

void recordPopulate(const PopulateCall& call);

}  // namespace vexsheet2
