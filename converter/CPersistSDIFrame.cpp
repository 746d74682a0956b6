// The frame whose placement persists.
#include "CPersistSDIFrame.h"

#include "CaughtFailure.h"

IMPLEMENT_DYNAMIC(CPersistSDIFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CPersistSDIFrame, CFrameWnd)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPersistSDIFrame::CPersistSDIFrame() : m_persistImpl(this, "Main Frame") {}

void CPersistSDIFrame::ActivateFrame(int) {
  // A placement that cannot be read leaves the frame where it is; the run goes on.
  try {
    m_persistImpl.loadPlacement();
  } catch (...) {
    reportFailure("the frame's placement was not read", caughtReason());
  }
  CFrameWnd::ActivateFrame(m_persistImpl.m_nShowCmd);
}

void CPersistSDIFrame::OnDestroy() {
  // A placement that cannot be stored must not keep the frame from closing.
  try {
    m_persistImpl.savePlacement();
  } catch (...) {
    reportFailure("the frame's placement was not stored", caughtReason());
  }
  CFrameWnd::OnDestroy();
}
