// CWnd over the Windows stand-in's screenless windows: creation, the window procedure that
// hands messages to the message maps, default answers, destruction of a window with its
// children, and the window calls the class library wraps.
#include <afxwin.h>
#include <vexwin/window_table.h>

#include <algorithm>
#include <map>

#include "vexmfc/control_site.h"

namespace vexmfc {
namespace {

// Maps each live handle to its wrapper. The map is allocated once and never freed, so it stays
// usable while static objects are destroyed at exit.
std::map<HWND, CWnd*>& windows() {
  static auto* all = new std::map<HWND, CWnd*>;
  return *all;
}

// The messages being handled, innermost last, for Default().
thread_local std::vector<Message*> handling;

}  // namespace
}  // namespace vexmfc

// Every window made by CWnd::Create gets this procedure. Messages for handles no longer in the
// map, as after destroyTree, are answered with 0.
LRESULT vexmfcWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = vexmfc::windows().find(window);
  if (it == vexmfc::windows().end()) return 0;
  return it->second->WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

CWnd::CWnd() = default;

// A wrapper that is still attached destroys its window and children first. Virtual calls made from
// this destructor, such as PostNcDestroy, reach CWnd's own versions.
CWnd::~CWnd() {
  if (m_hWnd) destroyTree();
}

// Only finds windows created through CWnd::Create. Any other handle gives null.
CWnd* CWnd::FromHandle(HWND window) {
  auto it = vexmfc::windows().find(window);
  return it == vexmfc::windows().end() ? nullptr : it->second;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) {
  return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, CCreateContext* context) {
  // The CREATESTRUCT is filled before PreCreateWindow, so an override can change the position,
  // size, style, name or class before the window exists.
  CREATESTRUCT cs = {};
  cs.lpCreateParams = context;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = LONG(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  if (!PreCreateWindow(cs)) return FALSE;
  // The window is registered before any message is sent, so messages sent during creation reach
  // this object.
  m_hWnd = vexwin::createWindow(&vexmfcWindowProcedure);
  vexmfc::windows()[m_hWnd] = this;
  parent_ = parent;
  id_ = id;
  if (parent) parent->children_.push_back(this);
  ::MoveWindow(m_hWnd, cs.x, cs.y, cs.cx, cs.cy, FALSE);
  if (cs.lpszName) ::SetWindowTextA(m_hWnd, cs.lpszName);
  // A WM_CREATE handler that returns -1 aborts creation: the window is destroyed again and Create
  // fails.
  if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  // The first WM_SIZE packs the width in the low word and the height in the high word: 300 by 200
  // gives MAKELONG(300, 200).
  SendMessage(WM_SIZE, SIZE_RESTORED, MAKELONG(cs.cx, cs.cy));
  if (cs.style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

// Pushes the message on the per-thread stack so Default() finds the message being handled, even
// for nested sends. WM_COMMAND goes to OnCommand and skips the map. Other messages fall back to
// DefWindowProc when no map entry matches. A map handler's answer is whatever it leaves in
// m.result, 0 if untouched.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  vexmfc::Message m{message, wParam, lParam, 0};
  vexmfc::handling.push_back(&m);
  if (message == WM_COMMAND) {
    m.result = OnCommand(wParam, lParam);
  } else if (!handleThroughMap(m)) {
    m.result = DefWindowProc(message, wParam, lParam);
  }
  vexmfc::handling.pop_back();
  return m.result;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
  return OnCmdMsg(LOWORD(wParam), 0, nullptr, nullptr);
}

// Outside any message the answer is 0. Otherwise the innermost message is run again through the
// default processing with its own parameters.
LRESULT CWnd::Default() {
  if (vexmfc::handling.empty()) return 0;
  const vexmfc::Message& m = *vexmfc::handling.back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

// WM_CLOSE destroys the window and WM_NCHITTEST reports the client area. Every other message gets
// 0.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    default:
      return 0;
  }
}

// Windows order: WM_DESTROY to the window, then its children are destroyed, then the window
// goes and its PostNcDestroy runs (a frame or view deletes itself there).
void CWnd::destroyTree() {
  HWND window = m_hWnd;
  SendMessage(WM_DESTROY);
  // The loop runs over a copy because each child's destroyTree removes that child from this list.
  std::vector<CWnd*> children = children_;
  for (CWnd* child : children)
    if (child->m_hWnd) child->destroyTree();
  children_.clear();
  // Unlinking from the parent keeps the parent's own destruction from visiting this window again.
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  // The hosted control and its site are released before the library is freed.
  control_.reset();
  site_.reset();
  if (controlLibrary_) {
    FreeLibrary(controlLibrary_);
    controlLibrary_ = nullptr;
  }
  // After these steps the handle is in neither table, and with m_hWnd null, SendMessage answers 0.
  vexwin::forgetWindow(window);
  vexmfc::windows().erase(window);
  m_hWnd = nullptr;
  parent_ = nullptr;
  // PostNcDestroy runs last because it may delete this object, and no member is touched after it.
  PostNcDestroy();
}

// Returns FALSE for a window already destroyed or never created.
BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  destroyTree();
  return TRUE;
}

BOOL CWnd::ShowWindow(int command) {
  return m_hWnd ? ::ShowWindow(m_hWnd, command) : FALSE;
}

void CWnd::UpdateWindow() {
  if (m_hWnd) ::UpdateWindow(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const {
  return m_hWnd ? ::IsWindowVisible(m_hWnd) : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  if (!m_hWnd) return;  // a control that was never created
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// The client rectangle is the normal-position size with its origin at 0,0: a placement of
// 10,20..110,70 gives 0,0,100,50. It stays all zero when there is no window or its state cannot be
// read.
void CWnd::GetClientRect(LPRECT rect) const {
  *rect = {0, 0, 0, 0};
  vexwin::WindowState state;
  if (!m_hWnd || !vexwin::windowState(m_hWnd, &state)) return;
  const RECT& r = state.placement.rcNormalPosition;
  *rect = {0, 0, r.right - r.left, r.bottom - r.top};
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  return m_hWnd ? ::GetWindowPlacement(m_hWnd, placement) : FALSE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  return m_hWnd ? ::SetWindowPlacement(m_hWnd, placement) : FALSE;
}

void CWnd::SetWindowText(LPCSTR text) {
  if (m_hWnd) ::SetWindowTextA(m_hWnd, text);
}

void CWnd::GetWindowText(CString& text) const {
  vexwin::WindowState state;
  text = m_hWnd && vexwin::windowState(m_hWnd, &state) ? state.text.c_str() : "";
}

void CWnd::Invalidate(BOOL) {}

BOOL CWnd::RedrawWindow(LPCRECT rect, void*, UINT flags) {
  return m_hWnd ? ::RedrawWindow(m_hWnd, rect, nullptr, flags) : FALSE;
}

// Calls WindowProc directly, so the message is handled before this returns. With no window the
// answer is 0.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return m_hWnd ? WindowProc(message, wParam, lParam) : 0;
}

// Goes depth-first, each child before its own children. The copy protects the loop if handlers
// change the child list.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam) {
  std::vector<CWnd*> children = children_;
  for (CWnd* child : children) {
    child->SendMessage(message, wParam, lParam);
    child->SendMessageToDescendants(message, wParam, lParam);
  }
}

void CWnd::DragAcceptFiles(BOOL accept) {
  if (m_hWnd) ::DragAcceptFiles(m_hWnd, accept);
}

CMenu* CWnd::GetMenu() const {
  return menu_;
}

// Each call allocates a new DC and ReleaseDC deletes it, so every GetDC needs a matching
// ReleaseDC.
CDC* CWnd::GetDC() {
  return new CClientDC(this);
}

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return 1;
}

// The search starts at the parent, so a frame window is never returned for itself.
CFrameWnd* CWnd::GetParentFrame() const {
  for (CWnd* w = parent_; w; w = w->parent_)
    if (w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
  return nullptr;
}

// Searches only the direct children and returns the first with that id.
CWnd* CWnd::GetDlgItem(int id) const {
  for (CWnd* child : children_)
    if (child->GetDlgCtrlID() == id) return child;
  return nullptr;
}

// ---- Default handlers: what the window procedure would answer.
int CWnd::OnCreate(LPCREATESTRUCT) {
  // Each of these handlers forwards to Default, so a derived handler that calls the base version
  // gets the default answer for the current message. OnCreate thus returns 0 and creation goes on.
  return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
  Default();
}
void CWnd::OnClose() {
  Default();
}
void CWnd::OnPaint() {
  Default();
}
void CWnd::OnSize(UINT, int, int) {
  Default();
}
void CWnd::OnMove(int, int) {
  Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
  return static_cast<BOOL>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint) {
  return Default();
}
void CWnd::OnDropFiles(HDROP) {
  Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
  Default();
}
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) {
  Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
  Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
  return static_cast<BOOL>(Default());
}
