// The application object and the module state: which CWinApp is the application, the instance
// and resource handles that AfxWinInit sets, document templates, shell commands, the run loop
// and the program entry.
#include <afxadv.h>
#include <afxwin.h>

#include <cstdlib>
#include <cstring>

#include "vex_control.h"

namespace vexmfc {
namespace {

// Plain pointers with constant initialisation: they stay usable while statics of other
// libraries are destroyed at unload.
CWinApp* gApp = nullptr;
// Set by AfxWinInit, and stays null until it runs.
HINSTANCE gInstance = nullptr;
// Starts as the instance handle; AfxSetResourceHandle can point it at another module, and the
// resource lookups read whichever module it holds.
HINSTANCE gResource = nullptr;

}  // namespace
}  // namespace vexmfc

// These application commands are reached through CCmdTarget routing; each recent-file id in the
// range reaches OnOpenRecentFile with its own id.
BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR appName) {
  // The name is copied with strdup because the destructor releases it with free; a null name is
  // later filled from the string table by AfxWinMain.
  if (appName) m_pszAppName = strdup(appName);
  // The most recently constructed CWinApp becomes the application.
  vexmfc::gApp = this;
}

CWinApp::~CWinApp() {
  for (CDocTemplate* t : templates_) delete t;
  delete m_pRecentFileList;
  // The pointer is cleared only when it still names this object, so destroying an older
  // application leaves a newer one registered.
  if (vexmfc::gApp == this) vexmfc::gApp = nullptr;
  std::free(const_cast<char*>(m_pszAppName));
  std::free(const_cast<char*>(m_pszRegistryKey));
  std::free(const_cast<char*>(m_pszProfileName));
}

BOOL CWinApp::InitInstance() {
  return TRUE;
}

int CWinApp::Run() {
  // No message loop runs here; the exit code is whatever ExitInstance returns.
  return ExitInstance();
}

void CWinApp::AddDocTemplate(CDocTemplate* documentTemplate) {
  templates_.push_back(documentTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path) {
  if (templates_.empty()) return nullptr;
  // Only the first template added is used; the others are kept only to be deleted.
  return templates_.front()->OpenDocumentFile(path);
}

void CWinApp::OnFileNew() {
  if (!templates_.empty()) templates_.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnAppExit() {
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::CloseAllDocuments(BOOL) {
  if (m_pMainWnd) m_pMainWnd->DestroyWindow();
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      OnFileNew();
      // Success is judged by whether creating the new document produced a main window.
      return m_pMainWnd ? TRUE : FALSE;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(info.m_strFileName) ? TRUE : FALSE;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
      // The result is FALSE so that the caller ends the program after the print request.
      OpenDocumentFile(info.m_strFileName);  // printed (nothing to print on here), then ended
      return FALSE;
    case CCommandLineInfo::AppUnregister:
      return FALSE;
    default:  // FileNothing, FileDDE, AppRegister
      return TRUE;
  }
}

void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last) {
  if (flag) {
    const char* p = param;
    if (_stricmp(p, "pt") == 0) {
      m_nShellCommand = FilePrintTo;
    } else if (_stricmp(p, "p") == 0) {
      m_nShellCommand = FilePrint;
    } else if (_stricmp(p, "Register") == 0 || _stricmp(p, "Regserver") == 0) {
      m_nShellCommand = AppRegister;
    } else if (_stricmp(p, "Unregister") == 0 || _stricmp(p, "Unregserver") == 0) {
      m_nShellCommand = AppUnregister;
    } else if (_stricmp(p, "dde") == 0) {
      m_nShellCommand = FileDDE;
    } else if (_stricmp(p, "Embedding") == 0) {
      m_bRunEmbedded = TRUE;
    } else if (_stricmp(p, "Automation") == 0) {
      m_bRunAutomated = TRUE;
    }
  } else if (m_strFileName.IsEmpty()) {
    // The first plain parameter is the file name; a second one is kept only as the printer name of
    // /pt, and any further ones are ignored.
    m_strFileName = param;
  } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty()) {
    m_strPrinterName = param;
  }
  if (last) {
    // A file name with no flag turns FileNew into FileOpen. With no arguments at all, ParseParam
    // is never called, so this final step does not run.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
  }
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (int i = 1; i < __argc; ++i) {
    const char* param = __argv[i];
    BOOL flag = FALSE;
    // A leading '-' or '/' marks a flag and is stripped, so "/p" and "-P" both reach ParseParam as
    // a flag equal to "p" under _stricmp.
    if (param[0] == '-' || param[0] == '/') {
      flag = TRUE;
      ++param;
    }
    info.ParseParam(param, flag, i + 1 == __argc);
  }
}

CWinApp* AfxGetApp() {
  return vexmfc::gApp;
}

LPCSTR AfxGetAppName() {
  return vexmfc::gApp ? vexmfc::gApp->m_pszAppName : nullptr;
}

CWnd* AfxGetMainWnd() {
  return vexmfc::gApp ? vexmfc::gApp->m_pMainWnd : nullptr;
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
  // When vexctl::injected returns true for this call, initialisation fails before any handle is
  // stored.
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

int AfxWinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow) {
  CWinApp* app = AfxGetApp();
  // Without a constructed CWinApp there is nothing to run, and the result is -1.
  if (!app || !AfxWinInit(instance, prevInstance, cmdLine, cmdShow)) return -1;
  if (!app->m_pszAppName) {
    CString title;
    if (title.LoadString(AFX_IDS_APP_TITLE)) app->m_pszAppName = strdup(title);
  }
  // ExitInstance still runs when InitInstance fails, and its value becomes the exit code.
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}
