// Message boxes answered by the UI script and recorded, windows without a screen (a handle whose
// messages go to a procedure), drawing and cursor calls that change nothing, dropped files, and
// the network share list (empty: there are no shares here).
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "internal.h"
#include "text_codec.h"
#include "vex_control.h"
#include "vexwin/paths.h"
#include "vexwin/window_table.h"

namespace vexwin {
namespace {

// One button of a message box: the answer word the UI script may give, and the ID returned for it.
struct Button {
  const char* name;
  int id;
};

// Buttons are listed in box order because MessageBoxA picks its default by index into this list;
// an unknown type gives a single OK.
std::vector<Button> buttonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{"ok", IDOK}, {"cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"abort", IDABORT}, {"retry", IDRETRY}, {"ignore", IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{"yes", IDYES}, {"no", IDNO}, {"cancel", IDCANCEL}};
    case MB_YESNO:
      return {{"yes", IDYES}, {"no", IDNO}};
    case MB_RETRYCANCEL:
      return {{"retry", IDRETRY}, {"cancel", IDCANCEL}};
    case MB_CANCELTRYCONTINUE:
      return {{"cancel", IDCANCEL}, {"tryagain", IDTRYAGAIN}, {"continue", IDCONTINUE}};
    default:
      return {{"ok", IDOK}};
  }
}

struct Window {
  WNDPROC proc = nullptr;
  WindowState state;
};

// All window, drop, device-context and cursor state, guarded by the one mutex. Handles are
// counters stepped by 0x10 and never reused, so a destroyed window's handle stays invalid.
struct Screenless {
  std::mutex mutex;
  std::map<HWND, Window> windows;
  uintptr_t nextWindow = 0x10000;
  std::map<HDROP, std::vector<std::string>> drops;
  std::map<HDC, HGDIOBJ> selected;
  uintptr_t nextDc = 0x20000;
  HCURSOR cursor = nullptr;
  int cursorCount = 0;
};

Screenless& screen() {
  // Allocated and never freed, so calls made during static destruction still find the state.
  static auto* s = new Screenless;
  return *s;
}

// Returns the procedure after the lock is released, so callers invoke it unlocked and the
// procedure may call back into these functions without locking the non-recursive mutex twice.
WNDPROC procedureOf(HWND window, bool* known) {
  std::lock_guard lock(screen().mutex);
  auto it = screen().windows.find(window);
  *known = it != screen().windows.end();
  return *known ? it->second.proc : nullptr;
}

// Runs change while holding the mutex, so a change must not call anything here that locks it.
// Unknown handles fail with ERROR_INVALID_WINDOW_HANDLE and change never runs.
template <typename F>
BOOL withWindow(HWND window, F change) {
  std::lock_guard lock(screen().mutex);
  auto it = screen().windows.find(window);
  if (it == screen().windows.end()) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  return change(it->second.state);
}

// What a placement reports after a show command, as Windows keeps it: normal (1), minimised
// (2) or maximised (3); hiding or a plain show keeps the state the window had.
UINT placementState(int showCommand, UINT current) {
  switch (showCommand) {
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      return SW_SHOWNORMAL;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      return SW_SHOWMINIMIZED;
    case SW_SHOWMAXIMIZED:
      return SW_SHOWMAXIMIZED;
    default:
      // Example: a plain show on a minimised window keeps 2, while a placement left at SW_HIDE
      // reports normal.
      return current == SW_HIDE ? UINT(SW_SHOWNORMAL) : current;
  }
}

}  // namespace

// A new window gets a placement already stamped with its length and marked normal; the rest of
// WindowState keeps its defaults.
HWND createWindow(WNDPROC proc) {
  std::lock_guard lock(screen().mutex);
  HWND window = reinterpret_cast<HWND>(screen().nextWindow);
  screen().nextWindow += 0x10;
  Window entry;
  entry.proc = proc;
  entry.state.placement.length = sizeof(WINDOWPLACEMENT);
  entry.state.placement.showCmd = SW_SHOWNORMAL;
  screen().windows[window] = entry;
  return window;
}

void forgetWindow(HWND window) {
  std::lock_guard lock(screen().mutex);
  screen().windows.erase(window);
}

bool windowState(HWND window, WindowState* state) {
  std::lock_guard lock(screen().mutex);
  auto it = screen().windows.find(window);
  if (it == screen().windows.end()) return false;
  *state = it->second.state;
  return true;
}

HDROP makeDrop(const std::vector<std::string>& files) {
  auto* marker = new char;  // a unique address; released by DragFinish
  HDROP drop = reinterpret_cast<HDROP>(marker);
  std::lock_guard lock(screen().mutex);
  // The file names are copied in, so the caller's vector may go away; the handle stays valid until
  // DragFinish.
  screen().drops[drop] = files;
  return drop;
}

}  // namespace vexwin

using namespace vexwin;

extern "C" {

int MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  std::string caption = lpCaption ? lpCaption : "Error";
  std::string text = lpText ? lpText : "";
  vexctl::uiRecord("MessageBox " + caption + ": " + text);
  std::vector<Button> buttons = buttonsOf(uType);
  // MB_DEFBUTTON2 (0x100) gives index 1. An index past the box's buttons, such as a fourth default
  // on a two-button box, falls back to the first button.
  size_t defaultIndex = (uType & MB_DEFMASK) >> 8;
  if (defaultIndex >= buttons.size()) defaultIndex = 0;
  const Button& fallback = buttons[defaultIndex];
  // Example: MB_YESNO | MB_DEFBUTTON2 with no scripted answer gives "no", hence IDNO.
  std::string answer = vexctl::uiScriptAnswer("MessageBox", fallback.name);
  for (const auto& b : buttons) {
    // An answer matches by name in any case, or by its ID as decimal text, e.g. "7" for IDNO.
    if (_stricmp(answer.c_str(), b.name) == 0 || answer == std::to_string(b.id)) return b.id;
  }
  // "close" closes the box: Cancel where the box has one, else its default button.
  if (_stricmp(answer.c_str(), "close") == 0) {
    for (const auto& b : buttons)
      if (b.id == IDCANCEL) return IDCANCEL;
  }
  return fallback.id;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  bool known = false;
  WNDPROC proc = procedureOf(hWnd, &known);
  if (!known) return fail<LRESULT>(ERROR_INVALID_WINDOW_HANDLE, 0);
  // A window registered without a procedure takes every message and returns 0.
  return proc ? proc(hWnd, Msg, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // There is no message loop: the message is handled at once.
  bool known = false;
  WNDPROC proc = procedureOf(hWnd, &known);
  if (!known) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  if (proc) proc(hWnd, Msg, wParam, lParam);
  return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  bool wasVisible = false;
  // For an unknown handle the lambda never runs, so the result below is FALSE with the
  // window-handle error set.
  withWindow(hWnd, [&](WindowState& s) {
    wasVisible = s.visible;
    s.visible = nCmdShow != SW_HIDE;
    s.showCommand = nCmdShow;
    s.placement.showCmd = placementState(nCmdShow, s.placement.showCmd);
    return TRUE;
  });
  // Reports whether the window was visible before the call, not whether this call succeeded.
  return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hWnd) {
  return withWindow(hWnd, [](WindowState&) { return TRUE; });
}

BOOL RedrawWindow(HWND hWnd, const RECT*, HRGN, UINT) {
  if (!hWnd) return TRUE;  // the desktop
  return withWindow(hWnd, [](WindowState&) { return TRUE; });
}

BOOL DestroyWindow(HWND hWnd) {
  bool known = false;
  WNDPROC proc = procedureOf(hWnd, &known);
  if (!known) return fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  // WM_DESTROY goes out while the handle is still registered, so the procedure can still query and
  // change its window.
  if (proc) proc(hWnd, WM_DESTROY, 0, 0);
  forgetWindow(hWnd);
  return TRUE;
}

BOOL IsWindow(HWND hWnd) {
  bool known = false;
  procedureOf(hWnd, &known);
  return known ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  WindowState s;
  // Unknown handles read as not visible, and no error is set.
  return windowState(hWnd, &s) && s.visible ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL) {
  return withWindow(hWnd, [&](WindowState& s) {
    // Width and height become the far edges: (10, 20, 300, 200) stores {10, 20, 310, 220}.
    s.placement.rcNormalPosition = {X, Y, X + nWidth, Y + nHeight};
    return TRUE;
  });
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
  if (!lpwndpl) return fail(ERROR_INVALID_PARAMETER, FALSE);
  return withWindow(hWnd, [&](WindowState& s) {
    *lpwndpl = s.placement;
    // The length is stamped on the copy so the caller always sees it, whatever SetWindowPlacement
    // stored.
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    return TRUE;
  });
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
  if (!lpwndpl) return fail(ERROR_INVALID_PARAMETER, FALSE);
  return withWindow(hWnd, [&](WindowState& s) {
    s.placement = *lpwndpl;
    // The stored state is normalised against SW_SHOWNORMAL, so SW_HIDE keeps the placement normal
    // while visible becomes false.
    s.placement.showCmd = placementState(static_cast<int>(lpwndpl->showCmd), SW_SHOWNORMAL);
    s.showCommand = static_cast<int>(lpwndpl->showCmd);
    s.visible = lpwndpl->showCmd != SW_HIDE;
    return TRUE;
  });
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  return withWindow(hWnd, [&](WindowState& s) {
    s.text = lpString ? lpString : "";
    return TRUE;
  });
}

// Fixed figures for a 1920 by 1080 screen with one-pixel borders; every other index gives 0.
int GetSystemMetrics(int nIndex) {
  switch (nIndex) {
    case SM_CXSCREEN:
      return 1920;
    case SM_CYSCREEN:
      return 1080;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    default:
      return 0;
  }
}

int ShowCursor(BOOL bShow) {
  std::lock_guard lock(screen().mutex);
  // The count starts at 0 and the new count is returned, so a first ShowCursor(FALSE) gives -1.
  return screen().cursorCount += bShow ? 1 : -1;
}

HCURSOR SetCursor(HCURSOR hCursor) {
  std::lock_guard lock(screen().mutex);
  HCURSOR previous = screen().cursor;
  screen().cursor = hCursor;
  return previous;
}

HCURSOR LoadCursorFromFileA(LPCSTR lpFileName) {
  std::string posix;
  if (!mapArgument(lpFileName, &posix)) return nullptr;
  struct stat st;
  if (stat(posix.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    return fail<HCURSOR>(missingError(posix), nullptr);
  // Every file that exists and is a regular file gets this same handle.
  static char cursorMarker;
  return reinterpret_cast<HCURSOR>(&cursorMarker);
}

HMENU GetMenu(HWND) {
  return nullptr;
}

HMENU GetSubMenu(HMENU, int) {
  return nullptr;
}

DWORD CheckMenuItem(HMENU, UINT, UINT) {
  // 0xFFFFFFFF is the result Windows gives for a missing item; GetMenu above never returns a menu.
  return static_cast<DWORD>(-1);
}

void DragAcceptFiles(HWND hWnd, BOOL fAccept) {
  withWindow(hWnd, [&](WindowState& s) {
    // For an unknown handle this does nothing beyond setting the window-handle error.
    s.acceptsFiles = fAccept;
    return TRUE;
  });
}

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
  std::lock_guard lock(screen().mutex);
  auto it = screen().drops.find(hDrop);
  if (it == screen().drops.end()) return 0;
  const auto& files = it->second;
  // 0xFFFFFFFF asks for the file count rather than a name.
  if (iFile == 0xFFFFFFFFu) return static_cast<UINT>(files.size());
  if (iFile >= files.size()) return 0;
  const std::string& name = files[iFile];
  // Without a buffer, the name's byte length is returned, terminator excluded.
  if (!lpszFile || cch == 0) return static_cast<UINT>(name.size());
  // Otherwise returns the bytes copied, cut at a character boundary so the terminator fits.
  return static_cast<UINT>(copyFitting(name, lpszFile, cch));
}

void DragFinish(HDROP hDrop) {
  std::lock_guard lock(screen().mutex);
  // Deletes only a handle that is still registered, so finishing a drop twice, or finishing a
  // foreign handle, frees nothing.
  if (screen().drops.erase(hDrop)) delete reinterpret_cast<char*>(hDrop);
}

HDC GetDC(HWND) {
  std::lock_guard lock(screen().mutex);
  // Each call hands out a fresh context with nothing selected; the window argument is ignored.
  HDC dc = reinterpret_cast<HDC>(screen().nextDc);
  screen().nextDc += 0x10;
  screen().selected[dc] = nullptr;
  return dc;
}

int ReleaseDC(HWND, HDC hDC) {
  std::lock_guard lock(screen().mutex);
  // Returns 1 only for a context that is still registered; a second release returns 0.
  return screen().selected.erase(hDC) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC) {
  return GetDC(nullptr);
}

BOOL DeleteDC(HDC hdc) {
  return ReleaseDC(nullptr, hdc) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  std::lock_guard lock(screen().mutex);
  auto it = screen().selected.find(hdc);
  // An unknown context returns null and records nothing.
  if (it == screen().selected.end()) return nullptr;
  HGDIOBJ previous = it->second;
  it->second = h;
  return previous;
}

BOOL DeleteObject(HGDIOBJ ho) {
  // Reports success for any non-null object; nothing is freed.
  return ho ? TRUE : FALSE;
}

BOOL BitBlt(HDC, int, int, int, int, HDC, int, int, DWORD) {
  return TRUE;
}

NET_API_STATUS NetShareEnum(LMSTR, DWORD level, LPBYTE* bufptr, DWORD, LPDWORD entriesread,
                            LPDWORD totalentries, LPDWORD) {
  if (!bufptr || !entriesread || !totalentries) return ERROR_INVALID_PARAMETER;
  // Levels other than 0, 1, 2, 502 and 503 fail; valid ones give an empty list with a null buffer.
  if (level != 0 && level != 1 && level != 2 && level != 502 && level != 503)
    return 124;  // ERROR_INVALID_LEVEL
  *bufptr = nullptr;
  *entriesread = 0;
  *totalentries = 0;
  return NERR_Success;
}

NET_API_STATUS NetApiBufferFree(LPVOID Buffer) {
  // free(nullptr) does nothing, which matches the null buffer NetShareEnum hands back.
  std::free(Buffer);
  return NERR_Success;
}

}  // extern "C"
