// A single-document frame whose placement persists in the profile: restored each time the
// frame is activated, stored when it is destroyed.
#pragma once

#include <afxwin.h>

#include "CPersistFrameImpl.h"

class CPersistSDIFrame : public CFrameWnd {
 public:
  DECLARE_DYNAMIC(CPersistSDIFrame)
  CPersistSDIFrame();
  // Applies the stored placement and shows the frame with its show command, whatever
  // `showCommand` asks.
  void ActivateFrame(int showCommand = -1) override;

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  CPersistFrameImpl m_persistImpl;
};
