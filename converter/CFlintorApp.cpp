// The converter application: start, command line, the conversion's outcome, opening a file
// from the recent-file list, and the recent-file list itself.
#include "CFlintorApp.h"

#include <afxadv.h>

#include <cstdio>
#include <cstring>

#include "CFlintorDoc.h"
#include "CFlintorView.h"
#include "CMainFrame.h"
#include "CaughtFailure.h"
#include "ExitCode.h"
#include "Resource.h"

BEGIN_MESSAGE_MAP(CFlintorApp, CWinApp)
END_MESSAGE_MAP()

namespace {

constexpr size_t kRecentPathLimit = 1024;  // characters with the terminator

bool exists(LPCSTR path) {
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

// What a run without a conversion to do is told: no argument at all, or a request for help.
const char kUsage[] =
    "usage: VexWrap.exe 'VIEWER-FILE\"' PACKAGE\n"
    "       VexWrap.exe 'VIEWER-FILE\"'\n"
    "\n"
    "Packs a viewer file (.vprt, .vasm, .vdrw) into a .zip package or a self-viewing .exe, as the\n"
    "plug-in starts it for a save to a package; the viewer file is deleted afterwards. A viewer\n"
    "file given alone is opened and added to the recent-file list.\n"
    "\n"
    "The first argument loses its last character: the plug-in's parameter text\n"
    "\"FILE\"\"\" \"PACKAGE\" gives it as FILE\" (from a shell, as above). Paths are Windows paths:\n"
    "relative to the current folder, or with a drive (Z:/tmp/a.vPRT is /tmp/a.vPRT). A\n"
    "conversion ends 15 s after the package is written (VEXTRA_TIME_SCALE=0: at once).\n"
    "\n"
    "exit codes: 0 written, 1 no input, 2 no viewer control, 3 save failed, 4 the control\n"
    "refused the file, 5 no frame (converter/README.md)\n";

bool asksForHelp(const char* argument) {
  return std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 ||
         std::strcmp(argument, "/?") == 0;
}

}  // namespace

CString busyCursorPath() {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  char drive[_MAX_DRIVE] = {};
  char folder[_MAX_DIR] = {};
  _splitpath_s(program, drive, sizeof drive, folder, sizeof folder, nullptr, 0, nullptr, 0);
  char path[MAX_PATH] = {};
  _makepath_s(path, drive, folder, "aero_busy", ".ani");
  return CString(path);
}

CFlintorApp::CFlintorApp() = default;

void CFlintorApp::ParseCommandLine(CCommandLineInfo& info) {
  for (int i = 1; i < __argc; ++i) {
    const char* argument = __argv[i];
    BOOL flag = FALSE;
    if (argument[0] == '-' || argument[0] == '/') {
      ++argument;
      flag = i == 1;
    }
    if (i == 1) {
      CString input(argument);
      info.ParseParam(input.Left(input.GetLength() - 1), flag, i + 1 == __argc);
    } else if (i == 2) {
      m_strOutput = argument;
    } else {
      m_strOutput += " ";
      m_strOutput += argument;
    }
  }
}

BOOL CFlintorApp::InitInstance() {
  CWinApp::InitInstance();
  // Neither is a conversion: the usage is told and no frame is made.
  if (__argc == 1 || (__argc == 2 && asksForHelp(__argv[1]))) {
    bool help = __argc == 2;
    std::fputs(kUsage, help ? stdout : stderr);
    m_nResult = help ? kExitConverted : kExitNoInput;
    return FALSE;
  }
  // A second argument, even an empty one, makes the writer's line, whose input is a temporary
  // file for the converter to remove.
  const bool writerLine = __argc > 2;
  CString input;
  // Whatever the profile, the frame or the control throw on the way ends the run with its
  // reason: the outcome so far (no frame, until a conversion gives its own), and no input left.
  m_nResult = kExitStartFailed;
  try {
    return startAndConvert(writerLine, &input);
  } catch (...) {
    reportNotConverted(input, m_strOutput, caughtReason());
    if (writerLine && !input.IsEmpty()) DeleteFileA(input);
    return FALSE;
  }
}

BOOL CFlintorApp::startAndConvert(bool writerLine, CString* parsedInput) {
  AfxEnableControlContainer();
  SetRegistryKey("Zarvonic Applications");
  CCommandLineInfo info;
  ParseCommandLine(info);
  CString input = info.m_strFileName;
  *parsedInput = input;
  LoadStdProfileSettings(4);
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CFlintorDoc),
                                        RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CFlintorView)));
  if (!ProcessShellCommand(info)) {
    m_nResult = kExitStartFailed;
    // The writer's temporary file is the converter's to remove, whatever became of the run.
    if (writerLine) DeleteFileA(input);
    return FALSE;
  }
  CWnd* main = GetMainWnd();
  if (!main) {
    // A missing file alone on the command line (or a flag that makes no window): nothing to do.
    m_nResult = kExitNoInput;
    return TRUE;
  }
  main->ShowWindow(SW_HIDE);
  main->UpdateWindow();
  m_nResult = convertInput(input);
  SendMessageA(main->m_hWnd, WM_CLOSE, 0, 0);
  // A file given alone is the user's own: only the writer's temporary file is removed, also
  // when its target came empty and nothing was converted.
  if (writerLine) DeleteFileA(input);
  return TRUE;
}

int CFlintorApp::convertInput(const CString& input) {
  if (input.IsEmpty() || !exists(input)) return kExitNoInput;
  if (m_strOutput.IsEmpty()) {
    std::fprintf(stderr, "VexWrap: %s: no package path was given\n", input.GetString());
    return kExitSaveFailed;
  }
  auto* frame = static_cast<CMainFrame*>(GetMainWnd());
  return frame->convertFile(input, m_strOutput);
}

int CFlintorApp::ExitInstance() {
  delete m_pPrivateDoc;
  m_pPrivateDoc = nullptr;
  // The recent-file list that cannot be stored changes nothing of the run's outcome.
  try {
    CWinApp::ExitInstance();
  } catch (...) {
    reportFailure("the recent-file list was not stored", caughtReason());
  }
  return m_nResult;
}

CDocument* CFlintorApp::OpenDocumentFile(LPCSTR path) {
  delete m_pPrivateDoc;
  m_pPrivateDoc = new CFlintorDoc;
  CWnd* main = GetMainWnd();
  if (!exists(path)) {
    if (m_pRecentFileList) {
      m_pRecentFileList->ReadList();
      for (int i = 0; i < m_pRecentFileList->GetSize(); ++i) {
        if (std::strcmp((*m_pRecentFileList)[i], path) == 0) {
          m_pRecentFileList->Remove(i);
          break;
        }
      }
      m_pRecentFileList->WriteList();
    }
    return m_pPrivateDoc;
  }
  AddToRecentFileList(path);
  if (!main) return CWinApp::OpenDocumentFile(path);
  auto* frame = static_cast<CMainFrame*>(main);
  CFlintorView* view = frame->getView();
  try {
    if (view) view->m_ctrl.closeDocument("");
    ShowCursor(FALSE);
    SetCursor(LoadCursorFromFileA(busyCursorPath()));
    ShowCursor(TRUE);
    frame->openInView(view, path);
  } catch (CException* error) {
    error->Delete();  // a file the control refuses stays closed; the program goes on
  }
  return m_pPrivateDoc;
}

void CFlintorApp::AddToRecentFileList(LPCSTR path) {
  if (!path) return;
  size_t length = strnlen(path, kRecentPathLimit);
  if (length >= kRecentPathLimit) return;  // refused, not cut: a cut path names another file
  char buffer[kRecentPathLimit] = {};
  std::memcpy(buffer, path, length);
  if (!m_pRecentFileList || !exists(buffer)) return;
  m_pRecentFileList->ReadList();
  m_pRecentFileList->Add(buffer);
  m_pRecentFileList->WriteList();
}
