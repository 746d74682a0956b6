// The application object and the module state: which CWinApp is the application, and the
// instance and resource handles that AfxWinInit sets.
#include <afxwin.h>

#include <cstdlib>
#include <cstring>

#include "vex_control.h"

namespace vexmfc {
namespace {

// Plain pointers with constant initialisation: they stay usable while statics of other
// libraries are destroyed at unload.
CWinApp* gApp = nullptr;
HINSTANCE gInstance = nullptr;
HINSTANCE gResource = nullptr;

}  // namespace
}  // namespace vexmfc

CWinApp::CWinApp(LPCSTR appName) {
  if (appName) m_pszAppName = strdup(appName);
  vexmfc::gApp = this;
}

CWinApp::~CWinApp() {
  if (vexmfc::gApp == this) vexmfc::gApp = nullptr;
  std::free(const_cast<char*>(m_pszAppName));
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::ExitInstance() {
  return 0;
}

CWinApp* AfxGetApp() {
  return vexmfc::gApp;
}

LPCSTR AfxGetAppName() {
  return vexmfc::gApp ? vexmfc::gApp->m_pszAppName : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
  return vexmfc::gInstance;
}

HINSTANCE AfxGetResourceHandle() {
  return vexmfc::gResource;
}

void AfxSetResourceHandle(HINSTANCE module) {
  vexmfc::gResource = module;
}

BOOL AfxWinInit(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow) {
  int status = 0;
  if (vexctl::injected("AfxWinInit", &status)) return FALSE;
  vexmfc::gInstance = instance;
  vexmfc::gResource = instance;
  if (CWinApp* app = vexmfc::gApp) {
    app->m_hInstance = instance;
    app->m_hPrevInstance = prevInstance;
    app->m_lpCmdLine = cmdLine;
    app->m_nCmdShow = cmdShow;
  }
  return TRUE;
}
