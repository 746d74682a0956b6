// The record of populate calls: kept in this library, so the plug-in and tests see one copy.
#include "vexsheet2/PopulateLog.h"

#include "PopulateRecord.h"

namespace vexsheet2 {
namespace {

std::vector<PopulateCall>& calls() {
  static auto* c = new std::vector<PopulateCall>();
  return *c;
}

}  // namespace

void recordPopulate(const PopulateCall& call) {
  calls().push_back(call);
}
std::vector<PopulateCall> populateCalls() {
  return calls();
}
void clearPopulateCalls() {
  calls().clear();
}

}  // namespace vexsheet2
