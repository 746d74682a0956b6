// The frame whose placement persists.
#include "CPersistSDIFrame.h"

IMPLEMENT_DYNAMIC(CPersistSDIFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CPersistSDIFrame, CFrameWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPersistSDIFrame::CPersistSDIFrame() : m_persistImpl(this, "Main Frame") {}

void CPersistSDIFrame::ActivateFrame(int) {
  m_persistImpl.loadPlacement();
  CFrameWnd::ActivateFrame(m_persistImpl.m_nShowCmd);
}

void CPersistSDIFrame::OnDestroy() {
  m_persistImpl.savePlacement();
  CFrameWnd::OnDestroy();
}
