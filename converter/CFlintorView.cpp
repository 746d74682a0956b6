// The view that hosts the viewer control, its splash, and the control's event 3.
#include "CFlintorView.h"

#include "CaughtFailure.h"
#include "Resource.h"

IMPLEMENT_DYNCREATE(CFlintorView, CView)

BEGIN_MESSAGE_MAP(CFlintorView, CView)
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_CREATE()
ON_WM_NCHITTEST()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CFlintorView, CView)
ON_EVENT(CFlintorView, IDC_VIEWER_CONTROL, 3, onControlEvent3, VTS_BSTR)
END_EVENTSINK_MAP()

CFlintorView::CFlintorView() {
  m_bmpSplash.LoadBitmap(IDB_SPLASH);
}

BOOL CFlintorView::PreCreateWindow(CREATESTRUCT& cs) {
  return CView::PreCreateWindow(cs);
}

void CFlintorView::OnInitialUpdate() {
  CRect client;
  GetClientRect(&client);
  // A control that cannot be made, or refuses its first call, is not used: the conversion
  // fails with its reason instead of the error leaving the frame's creation.
  try {
    if (!m_ctrl.Create(nullptr, nullptr, WS_VISIBLE, client, this, IDC_VIEWER_CONTROL)) return;
    m_ctrl.closeDocument("");
  } catch (...) {
    m_strControlFault = caughtReason().c_str();
    m_ctrl.ShowWindow(SW_HIDE);
    return;
  }
  m_bControlCreated = TRUE;
  m_ctrl.ShowWindow(SW_HIDE);
}

void CFlintorView::openFile(LPCSTR path) {
  if (!m_bControlCreated || !path) return;
  m_ctrl.openDocument(path, FALSE, FALSE, FALSE, "");
  m_bControlShown = 1;
  m_ctrl.ShowWindow(SW_SHOW);
}

void CFlintorView::hideControl() {
  m_bControlShown = 0;
  m_ctrl.ShowWindow(SW_HIDE);
}

void CFlintorView::onControlEvent3(LPCSTR) {
  CString path = m_ctrl.getFileName();
  path.MakeLower();
  // Find from a negative start finds nothing: a path shorter than 5 is no drawing.
  if (path.Find(".vdrw", path.GetLength() - 5) < 0) m_ctrl.setLongProperty14(6);
  m_ctrl.setLongProperty13(0);
}

void CFlintorView::OnDraw(CDC* dc) {
  if (m_bControlCreated && m_bControlShown) {
    m_ctrl.RedrawWindow(nullptr, nullptr, 0x2000040);
  } else {
    drawSplash(dc);
  }
}

void CFlintorView::drawSplash(CDC* dc) {
  CDC memory;
  if (!memory.CreateCompatibleDC(nullptr)) return;
  CBitmap* previous = memory.SelectObject(&m_bmpSplash);
  BITMAP size = {};
  m_bmpSplash.GetBitmap(&size);
  CRect client;
  GetClientRect(&client);
  int x = (client.left + client.right) / 2 - size.bmWidth / 2;
  int y = (client.top + client.bottom) / 2 - size.bmHeight / 2;
  dc->BitBlt(x, y, size.bmWidth, size.bmHeight, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(previous);
}

int CFlintorView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  return 0;
}

void CFlintorView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  m_ctrl.MoveWindow(0, 0, cx, cy, TRUE);  // nothing before the control exists
}

void CFlintorView::OnMove(int x, int y) {
  CClientDC dc(this);
  drawSplash(&dc);
  CView::OnMove(x, y);
}

LRESULT CFlintorView::OnNcHitTest(CPoint) {
  return HTTRANSPARENT;
}

BOOL CFlintorView::OnEraseBkgnd(CDC* dc) {
  if (m_bControlShown) return TRUE;
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(client, RGB(192, 192, 192));
  return TRUE;
}
