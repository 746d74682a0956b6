// Placeholders of the commands and dialogs that are not built yet: each logs that it is not
// available and does nothing.
#include "NotBuiltYet.h"

#include <vexcore/Logger.h>

#include <string>

namespace {

int notBuilt(const char* name) {
  Logger::getLogger(nullptr)->info((std::string(name) + ": not built yet").c_str());
  return 0;
}

}  // namespace

int Drawing_conversion(uiCmdCmdId, uiCmdValue*, void*) {
  return notBuilt("Drawing_conversion");
}
