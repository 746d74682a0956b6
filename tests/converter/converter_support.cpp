// Running the converter's program entry in process.
#include "converter_support.h"

#include <afxwin.h>

#include "CFlintorApp.h"
#include "CFlintorDoc.h"
#include "CFlintorView.h"
#include "CMainFrame.h"
#include "Resource.h"

namespace convertertest {

// The control and sleep logs are pointed into the test's folder before anything runs. AfxWinMain
// gets an empty command-line string, so the converter sees only the swapped __argc/__argv. The
// local CFlintorApp is the application object it runs, and it ends when run returns.
int ConverterTest::run(const std::vector<std::string>& arguments) {
  setenv("VEXTRA_CONTROL_LOG", (work / "control.log").c_str(), 1);
  setenv("VEXTRA_SLEEP_LOG", (work / "sleep.log").c_str(), 1);
  ScopedArguments command(arguments);
  CFlintorApp app;
  char commandLine[] = "";
  return AfxWinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
}

// The registry key puts the profile under Software\Zarvonic Applications\VexWrap, and four recent
// files are kept. When a frame is asked for, a default CCommandLineInfo (a new document) makes it
// through the template, and the control log is pointed at the test's folder only after that.
void ConverterTest::start(CFlintorApp& app, bool withFrame) {
  app.m_pszAppName = strdup("VexWrap");
  app.SetRegistryKey("Zarvonic Applications");
  app.LoadStdProfileSettings(4);
  app.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CFlintorDoc),
                                            RUNTIME_CLASS(CMainFrame),
                                            RUNTIME_CLASS(CFlintorView)));
  if (!withFrame) return;
  CCommandLineInfo info;
  ASSERT_TRUE(app.ProcessShellCommand(info));
  ASSERT_NE(app.GetMainWnd(), nullptr);
  setenv("VEXTRA_CONTROL_LOG", (work / "control.log").c_str(), 1);
}

}  // namespace convertertest
