// ProEAssembly: not built yet; the assembly translation replaces this file. An assembly gives
// its components no appearance.
#include "ProEAssembly.h"

#include "EntryLog.h"

int ProEAssembly::getProps(ProESurfaceProps&) {
  logEntry("ProEAssembly::getProps");
  return 0;
}
