// The library's globals, built in this order when the library loads and destroyed in the
// reverse order when it unloads: the body holder, the application object, the object registry.
#include <afxwin.h>

#include "ProEBodyHolder.h"
#include "ProEObjectRegistry.h"

namespace {

ProEBodyHolder gBodyHolder;
CWinApp gApplication;
ProEObjectRegistry gRegistry;

}  // namespace

ProEObjectRegistry& ProEObjectRegistry::getInstance() {
  return gRegistry;
}
