// The class library's application object and its windows: `CWinApp` (initialisation, profile,
// recent files, document templates, shell commands, the run loop), `AfxWinInit`, `AfxGetApp`,
// and through vexmfc/ the window, document, view and frame classes.
#pragma once

#include <afx.h>

#include "vexmfc/doc_view.h"
#include "vexmfc/window.h"

class CRecentFileList;

// The application object. Constructing one makes it the process's application (AfxGetApp);
// destroying it clears that again.
class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  // The program's exit code. The base writes the recent-file list back to the profile.
  virtual int ExitInstance();
  // The message loop. There is no screen: nothing arrives, so it ends at once with
  // ExitInstance's code.
  virtual int Run();

  // ---- Profile: HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>, once
  // SetRegistryKey named the key (the profile name is the application's name).
  void SetRegistryKey(LPCSTR key);
  UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
  CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
  BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
  BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
  // Makes the recent-file list of `maxFiles` entries (section "Recent File List") and reads it.
  void LoadStdProfileSettings(UINT maxFiles = 4);

  // ---- Documents and the command line
  void AddDocTemplate(CDocTemplate* documentTemplate);  // owned by the application
  virtual CDocument* OpenDocumentFile(LPCSTR path);
  virtual void AddToRecentFileList(LPCSTR path);
  // Fills the record from __argc/__argv: a leading '-' or '/' makes an argument a flag.
  void ParseCommandLine(CCommandLineInfo& info);
  // Carries the record out: FileNew makes a new document with its frame (FALSE when no main
  // window came of it), FileOpen opens the file through OpenDocumentFile (FALSE when it gave
  // null), FileNothing and FileDDE do nothing, the print commands and AppUnregister end the
  // program (FALSE).
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  CWnd* GetMainWnd() const { return m_pMainWnd; }
  void CloseAllDocuments(BOOL endSession);

  LPCSTR m_pszAppName = nullptr;  // owned copy, or null when none was given
  LPCSTR m_pszRegistryKey = nullptr;
  LPCSTR m_pszProfileName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  HINSTANCE m_hPrevInstance = nullptr;
  LPSTR m_lpCmdLine = nullptr;  // as given to AfxWinInit (not copied)
  int m_nCmdShow = 0;
  CWnd* m_pMainWnd = nullptr;
  CRecentFileList* m_pRecentFileList = nullptr;

 protected:
  afx_msg void OnFileNew();
  afx_msg void OnAppExit();
  afx_msg BOOL OnOpenRecentFile(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<CDocTemplate*> templates_;
};

// The application object, or null when none exists.
CWinApp* AfxGetApp();
// The application's name, or null.
LPCSTR AfxGetAppName();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
// Enables the hosting of controls (always possible here).
void AfxEnableControlContainer();

// Initialises the class library for a module: the instance and resource handles become
// `instance`, and the application object (when there is one) takes the four values.
// TRUE on success. Counted under the name "AfxWinInit" (vexctl::callCount), and can be made
// to fail by failure injection under that name.
BOOL AfxWinInit(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

// The program entry of a class-library program: AfxWinInit for the program, the application's
// name from string AFX_IDS_APP_TITLE when it has none, InitInstance, then Run (or ExitInstance
// when InitInstance failed). The result is the program's exit code.
int AfxWinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

#define AFX_IDS_APP_TITLE 57344
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_CLOSE 57602
#define ID_FILE_MRU_FILE1 57616
#define ID_FILE_MRU_FILE16 57631
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_VIEW_TOOLBAR 59392
