// ProEAssembly: not built yet; the assembly translation replaces this file. An assembly gives
// its components no appearance.
#include "ProEAssembly.h"

#include <vexcore/Logger.h>

int ProEAssembly::getProps(ProESurfaceProps&) {
  Logger::getLogger(nullptr)->info("ProEAssembly::getProps");
  return 0;
}
