// The main frame: its splitter and view, drops, painting, the close roads, and the conversion.
#include "CMainFrame.h"

#include "CFlintorApp.h"
#include "CFlintorView.h"
#include "CaughtFailure.h"
#include "ExitCode.h"
#include "Resource.h"

// Registers the frame for dynamic creation, so the document template can build it from its runtime
// class.
IMPLEMENT_DYNCREATE(CMainFrame, CPersistSDIFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CPersistSDIFrame)
ON_WM_CREATE()
ON_WM_DROPFILES()
ON_WM_PAINT()
ON_WM_CLOSE()
ON_COMMAND(ID_FILE_CLOSE, &CMainFrame::OnFileClose)
ON_COMMAND(ID_FILE_CLOSE_VIEWER_FILE, &CMainFrame::OnCloseViewerFile)
END_MESSAGE_MAP()

namespace {

// What the target was before the conversion, to tell whether the control wrote it since.
struct TargetStamp {
  // False also when the path names a directory, so a directory at the target never counts as a
  // written package.
  bool exists = false;
  FILETIME written{};
  DWORD sizeLow = 0;
  DWORD sizeHigh = 0;

  // A path that matches nothing gives the default stamp with exists false; only the first match is
  // used, so the search handle is closed at once.
  static TargetStamp of(const CString& path) {
    TargetStamp stamp;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return stamp;
    FindClose(search);
    stamp.exists = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    stamp.written = found.ftLastWriteTime;
    stamp.sizeLow = found.nFileSizeLow;
    stamp.sizeHigh = found.nFileSizeHigh;
    return stamp;
  }
  // True only when the target exists now and either did not exist before or its write time or size
  // differ. Example: a 0-byte file left earlier and rewritten to 4096 bytes counts, while the same
  // file left untouched by a save call that wrote nothing does not.
  bool replaces(const TargetStamp& earlier) const {
    if (!exists) return false;
    return !earlier.exists || written.dwLowDateTime != earlier.written.dwLowDateTime ||
           written.dwHighDateTime != earlier.written.dwHighDateTime ||
           sizeLow != earlier.sizeLow || sizeHigh != earlier.sizeHigh;
  }
};

}  // namespace

CMainFrame::CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  return CPersistSDIFrame::PreCreateWindow(cs);
}

// Builds a static one-by-one splitter and puts the view in its only pane; 100 by 100 is only the
// pane's first size. If the view cannot be made, the splitter is destroyed so no empty client
// window is left.
BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (!m_wndSplitter.CreateStatic(this, 1, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
    return FALSE;
  if (!m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CFlintorView), CSize(100, 100), context)) {
    m_wndSplitter.DestroyWindow();
    return FALSE;
  }
  Invalidate();
  return TRUE;
}

// The runtime class is checked so a pane of any other kind yields null rather than a wrong cast;
// the callers here test for null.
CFlintorView* CMainFrame::getView() {
  CWnd* pane = m_wndSplitter.GetPane(0, 0);
  return pane && pane->IsKindOf(RUNTIME_CLASS(CFlintorView)) ? static_cast<CFlintorView*>(pane)
                                                             : nullptr;
}

void CMainFrame::openInView(CFlintorView* view, CString path) {
  if (view) view->openFile(path);
}

int CMainFrame::convertFile(CString input, CString output) {
  // The input is recorded as the current file before anything can fail.
  m_strCurrentFile = input;
  CFlintorView* view = getView();
  // Without a created control nothing is tried, and the reason says whether the control was never
  // made or refused its first call.
  if (!view || !view->m_bControlCreated) {
    CString reason = "the viewer control could not be created";
    if (view && !view->m_strControlFault.IsEmpty())
      reason = "the viewer control failed: " + view->m_strControlFault;
    reportNotConverted(input, output, reason.GetString());
    return kExitNoControl;
  }
  // The old target stays until the control replaces it; only a write since now counts.
  TargetStamp before = TargetStamp::of(output);
  try {
    view->openFile(input);
    // The first attempt saves at once and each later one waits 250 ms first, so twenty attempts
    // add up to 4.75 s of pauses plus the save calls. A save that returns without writing is
    // simply tried again; only a save that throws leaves the loop, through the catch.
    for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
      if (attempt > 0) Sleep(kSaveRetryMs);
      view->m_ctrl.saveAs(output, FALSE, "");
      if (TargetStamp::of(output).replaces(before)) {
        Sleep(kSettleMs);
        return kExitConverted;
      }
    }
    reportNotConverted(input, output, "the viewer control did not write the package");
    return kExitSaveFailed;
  } catch (...) {
    // A refusal of the control or anything it threw: the file is not converted.
    reportNotConverted(input, output, caughtReason());
    // The control is closed so the failed document does not stay loaded; a refusal of that close
    // is swallowed.
    try {
      view->m_ctrl.closeDocument("");
    } catch (...) {
      // Called only to dispose of what was thrown; its text is dropped.
      caughtReason();
    }
    return kExitDispatchError;
  }
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CPersistSDIFrame::OnCreate(cs) == -1) return -1;
  DragAcceptFiles(TRUE);
  return 0;
}

void CMainFrame::OnDropFiles(HDROP drop) {
  // Index 0xFFFFFFFF asks only for the number of dropped files. The files are added to the recent
  // list and not opened; DragFinish releases the drop after the last query.
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  auto* app = static_cast<CFlintorApp*>(AfxGetApp());
  for (UINT i = 0; i < count; ++i) {
    char path[MAX_PATH] = {};
    DragQueryFileA(drop, i, path, MAX_PATH);
    app->AddToRecentFileList(path);
  }
  DragFinish(drop);
}

void CMainFrame::OnPaint() {
  CPersistSDIFrame::OnPaint();
  // While no title has been set, each paint puts the program name back; OnCloseViewerFile clears
  // the flag so the next paint restores it.
  if (!m_bTitleSet) SetWindowText("VexWrap");
}

void CMainFrame::OnClose() {
  CFlintorView* view = getView();
  // With no view the close is not passed on, so the frame stays open.
  if (!view) return;
  // A control that refuses to close must not keep the program from ending.
  try {
    view->m_ctrl.closeDocument("");
  } catch (...) {
    reportFailure("closing the viewer control", caughtReason());
  }
  view->hideControl();
  CPersistSDIFrame::OnClose();
}

void CMainFrame::OnFileClose() {
  // File Close takes the same road as the window's close box.
  OnClose();
}

void CMainFrame::OnCloseViewerFile() {
  CFlintorView* view = getView();
  if (!view) return;
  // Unlike OnClose, a refusal here leaves the file loaded and the control shown, because the steps
  // after closeDocument are skipped; only class-library exceptions are caught.
  try {
    view->m_ctrl.closeDocument("");
    view->hideControl();
    m_bTitleSet = false;
    m_strCurrentFile.Empty();
    // Submenu 1 is View in the menu table; the Display sheet item sits one level deeper, under
    // Toolbars, and is found by its command id.
    if (CMenu* menu = GetMenu(); menu && menu->GetSubMenu(1))
      menu->GetSubMenu(1)->CheckMenuItem(ID_VIEW_DISPLAY_SHEET, MF_BYCOMMAND | MF_UNCHECKED);
  } catch (CException* error) {
    error->Delete();
  }
}
