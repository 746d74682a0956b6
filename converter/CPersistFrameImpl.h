// The placement of a frame window kept in the application's profile: "Rectangle" (the normal
// position), "Iconized" and "Maximized" under its section.
#pragma once

#include <afxwin.h>

class CPersistFrameImpl {
 public:
  // `section` null keeps the placement under "Window size".
  CPersistFrameImpl(CFrameWnd* window, LPCSTR section);
  virtual ~CPersistFrameImpl() = default;
  // Applies the stored placement to the window; m_nShowCmd becomes its show command.
  virtual void loadPlacement();
  // Stores the window's placement.
  virtual void savePlacement();

  CFrameWnd* m_pWnd;
  int m_nShowCmd = SW_SHOWNORMAL;
  WINDOWPLACEMENT m_placement{};
  CString m_strSection;
  bool m_bSaveBarState = false;
};

// Reads "left top right bottom": four numbers separated by blanks and nothing else.
bool parsePlacementRectangle(const char* text, RECT* rect);
