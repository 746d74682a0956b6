// The converter's main frame: a one-pane splitter holding the view, dropped files taken into
// the recent-file list, the close roads, and the conversion itself.
#pragma once

#include <afxext.h>
#include <afxwin.h>

#include "CPersistSDIFrame.h"

class CFlintorView;

class CMainFrame : public CPersistSDIFrame {
 public:
  DECLARE_DYNCREATE(CMainFrame)
  CMainFrame();

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  // The view in the splitter's only pane, or null.
  CFlintorView* getView();
  void openInView(CFlintorView* view, CString path);
  // Loads `input` into the control and saves it as `output` until the control has written it
  // (20 attempts, 250 ms apart), then lets 15 s pass. The exit code of the outcome (ExitCode.h);
  // a refusal of the control is caught, and the control closed.
  int convertFile(CString input, CString output);

  CSplitterWnd m_wndSplitter;
  bool m_bTitleSet = false;
  CString m_strCurrentFile;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnFileClose();
  afx_msg void OnCloseViewerFile();
  DECLARE_MESSAGE_MAP()
};

// Save attempts of a conversion and the pause between them; the wait after the target exists.
inline constexpr int kSaveAttempts = 20;
inline constexpr DWORD kSaveRetryMs = 250;
inline constexpr DWORD kSettleMs = 15000;
