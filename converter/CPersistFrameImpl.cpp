// Storing and restoring a frame's placement in the profile.
#include "CPersistFrameImpl.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

// WINDOWPLACEMENT is three UINTs, two POINTs and a RECT; `length` is set from this size before
// every get and set call.
static_assert(sizeof(WINDOWPLACEMENT) == 44, "the placement record keeps its 44-byte layout");

CPersistFrameImpl::CPersistFrameImpl(CFrameWnd* window, LPCSTR section)
    : m_pWnd(window), m_strSection(section ? section : "Window size") {
  m_placement.length = sizeof m_placement;
}

// Example: "0100 0050 0900 0700", as savePlacement writes it, gives {100, 50, 900, 700}; base 10
// keeps the leading zeros from being read as octal. Several spaces may separate the numbers, but a
// leading space, a tab, a fifth number or trailing text fails, and *rect is then left untouched.
bool parsePlacementRectangle(const char* text, RECT* rect) {
  LONG values[4] = {};
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (*p != ' ') return false;
      while (*p == ' ') ++p;
    }
    if (*p == '\0' || *p == ' ') return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(p, &end, 10);
    // end == p catches a sign with no digits; values outside int are refused even where long is
    // wider.
    if (end == p || errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
    values[i] = LONG(value);
    p = end;
  }
  if (*p != '\0') return false;
  *rect = {values[0], values[1], values[2], values[3]};
  return true;
}

void CPersistFrameImpl::loadPlacement() {
  CWinApp* app = AfxGetApp();
  m_placement.length = sizeof m_placement;
  // The current placement is read first so the fields the profile does not hold keep the window's
  // own values.
  m_pWnd->GetWindowPlacement(&m_placement);
  CString stored = app->GetProfileString(m_strSection, "Rectangle", nullptr);
  RECT rect;
  // A rectangle that is not four numbers is left aside: the window keeps its own.
  if (!stored.IsEmpty() && parsePlacementRectangle(stored, &rect))
    m_placement.rcNormalPosition = rect;
  bool iconized = app->GetProfileInt(m_strSection, "Iconized", 0) != 0;
  bool maximized = app->GetProfileInt(m_strSection, "Maximized", 0) != 0;
  // Iconized with Maximized gives a minimized, not activated window that restores maximized;
  // Maximized alone shows it maximized; neither shows it normal.
  UINT flags = WPF_SETMINPOSITION;
  if (iconized) {
    m_nShowCmd = SW_SHOWMINNOACTIVE;
    flags = maximized ? WPF_RESTORETOMAXIMIZED : WPF_SETMINPOSITION;
  } else if (maximized) {
    m_nShowCmd = SW_SHOWMAXIMIZED;
    flags = WPF_RESTORETOMAXIMIZED;
  } else {
    m_nShowCmd = SW_SHOWNORMAL;
  }
  m_placement.flags = flags;
  m_placement.showCmd = UINT(m_nShowCmd);
  m_placement.ptMinPosition = {0, 0};
  // The maximized position is minus one border width on each axis.
  m_placement.ptMaxPosition = {-GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER)};
  m_pWnd->SetWindowPlacement(&m_placement);
}

void CPersistFrameImpl::savePlacement() {
  m_placement.length = sizeof m_placement;
  // If the placement cannot be read nothing is written, so the values from the last good save
  // remain.
  if (!m_pWnd->GetWindowPlacement(&m_placement)) return;
  int iconized = 0;
  int maximized = 0;
  switch (m_placement.showCmd) {
    case SW_SHOWMAXIMIZED:
      maximized = 1;
      break;
    case SW_SHOWMINIMIZED:
      iconized = 1;
      // For a minimized window any nonzero flag is stored as Maximized, which loadPlacement turns
      // back into WPF_RESTORETOMAXIMIZED.
      maximized = m_placement.flags != 0 ? 1 : 0;
      break;
    default:
      break;
  }
  const RECT& r = m_placement.rcNormalPosition;
  CString text;
  // %04d pads to four characters: left 100 becomes "0100" and -10 becomes "-010", and both parse
  // back.
  text.Format("%04d %04d %04d %04d", int(r.left), int(r.top), int(r.right), int(r.bottom));
  CWinApp* app = AfxGetApp();
  app->WriteProfileString(m_strSection, "Rectangle", text);
  app->WriteProfileInt(m_strSection, "Iconized", iconized);
  app->WriteProfileInt(m_strSection, "Maximized", maximized);
}
