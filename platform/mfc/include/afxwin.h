// The class library's application object and its initialisation: `CWinApp`, `AfxWinInit`,
// `AfxGetApp`. A library that uses the class library has one plain `CWinApp` as a global; the
// host-facing entry initialises the module with AfxWinInit.
#pragma once

#include <afx.h>

// The application object. Constructing one makes it the process's application (AfxGetApp);
// destroying it clears that again.
class CWinApp {
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  virtual int ExitInstance();

  LPCSTR m_pszAppName = nullptr;  // owned copy, or null when none was given
  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hPrevInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;  // as given to AfxWinInit (not copied)
  int m_nCmdShow = 0;
};

// The application object, or null when none exists.
CWinApp* AfxGetApp();
// The application's name, or null.
LPCSTR AfxGetAppName();

// Initialises the class library for a module: the instance and resource handles become
// `instance`, and the application object (when there is one) takes the four values.
// TRUE on success. Counted under the name "AfxWinInit" (vexctl::callCount), and can be made
// to fail by failure injection under that name.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);
