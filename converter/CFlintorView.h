// The converter's view: hosts the viewer control over its client area, shows the splash while
// the control is hidden, and answers the control's event 3.
#pragma once

#include <afxwin.h>

#include "CVModelViewControl.h"

class CFlintorView : public CView {
 public:
  DECLARE_DYNCREATE(CFlintorView)
  CFlintorView();

  // Loads the file into the control and shows it, when the control was created.
  void openFile(LPCSTR path);
  void hideControl();
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnInitialUpdate() override;
  // The control's event 3: property 14 := 6 unless the loaded file is a drawing (its path ends
  // in ".vdrw", any case); property 13 := 0 always. The event's text is not used.
  void onControlEvent3(LPCSTR text);

  CVModelViewControl m_ctrl;
  BOOL m_bControlCreated = FALSE;
  // Why a control that was created is not used: it refused its first call (empty otherwise).
  CString m_strControlFault;
  CBitmap m_bmpSplash;
  BYTE m_bControlShown = 0;

 protected:
  void OnDraw(CDC* dc) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  void drawSplash(CDC* dc);
};
