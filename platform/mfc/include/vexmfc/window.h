// Windows of the class library: `CCmdTarget` (message and event maps), `CWnd` over the Windows
// stand-in's screenless windows, hosting of controls (`CreateControl`, `InvokeHelper`), and the
// drawing and menu objects `CDC`, `CBitmap`, `CMenu`. Drawing is recorded, not rendered.
#pragma once

#include <afx.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "vexmfc/message_map.h"
#include "vexmfc/object.h"

class CDC;
class CMenu;
class CWnd;
class CFrameWnd;
struct IDispatch;
typedef IDispatch* LPDISPATCH;

namespace vexmfc {
class HostedControl;
class ControlSiteImpl;
}  // namespace vexmfc

class CCmdTarget : public CObject {
 public:
  DECLARE_DYNAMIC(CCmdTarget)
  // Routes a command (WM_COMMAND id) to this object's message map. TRUE when handled.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
  // Hands a control's event to this object's event sink map. TRUE when a handler took it.
  BOOL OnEvent(UINT controlId, DISPID dispatchId, const std::vector<vexmfc::Variant>& arguments);
  // Looks the message up in the message map chain and runs the handler. True when handled.
  bool handleThroughMap(vexmfc::Message& message);

  static const vexmfc::MessageMap* GetThisMessageMap();
  static const vexmfc::EventSinkMap* GetThisEventSinkMap();

 protected:
  virtual const vexmfc::MessageMap* GetMessageMap() const;
  virtual const vexmfc::EventSinkMap* GetEventSinkMap() const;
};

// A device context. Its drawing calls are recorded (vexctl::uiRecord, lines starting "draw").
class CDC : public CObject {
 public:
  CDC() = default;
  ~CDC() override;
  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  static CDC* FromHandle(HDC dc);
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  class CBitmap* SelectObject(class CBitmap* bitmap);
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY,
              DWORD rop);
  void FillSolidRect(LPCRECT rect, COLORREF color);

 protected:
  bool owned_ = false;
  class CBitmap* selected_ = nullptr;
};

// The client area's context of a window.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  HWND window_;
};

class CPaintDC : public CClientDC {
 public:
  explicit CPaintDC(CWnd* window) : CClientDC(window) {}
};

// A bitmap of the program's resources; only its size is kept.
class CBitmap : public CObject {
 public:
  // FALSE when the resource module has no bitmap of that id.
  BOOL LoadBitmap(UINT id);
  int GetBitmap(BITMAP* bitmap) const;
  HGDIOBJ m_hObject = nullptr;

 private:
  BITMAP size_{};
};

// A menu loaded from the program's menu table. Commands are found in nested popups too.
class CMenu : public CObject {
 public:
  CMenu();
  ~CMenu() override;
  HMENU m_hMenu;
  static CMenu* FromHandle(HMENU menu);
  BOOL LoadMenu(UINT id);
  int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
  UINT GetMenuItemID(int position) const;  // -1 for a popup or a position past the end
  CMenu* GetSubMenu(int position) const;
  // The item's previous check state (MF_CHECKED or MF_UNCHECKED), or -1 when there is none.
  UINT CheckMenuItem(UINT item, UINT flags);
  UINT GetMenuState(UINT item, UINT flags) const;

 private:
  struct Item {
    std::string text;
    UINT command = 0;
    bool checked = false;
    std::unique_ptr<CMenu> popup;
  };
  Item* findByCommand(UINT command) const;
  std::vector<Item> items_;
};

class CWnd : public CCmdTarget {
 public:
  DECLARE_DYNAMIC(CWnd)
  CWnd();
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  static CWnd* FromHandle(HWND window);

  // Creates the window: PreCreateWindow, WM_CREATE (with `context` as its creation
  // parameters), WM_SIZE, and shown when the style has WS_VISIBLE. FALSE when WM_CREATE
  // answered -1.
  virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT id, class CCreateContext* context = nullptr);
  // Creates a control of the class id as a child window: the library is the one the program's
  // manifest names beside the program for that id, else the one registered under
  // HKEY_CLASSES_ROOT\CLSID\{id}\InprocServer32. FALSE when neither serves the id.
  BOOL CreateControl(REFCLSID clsid, LPCSTR windowName, DWORD style, const RECT& rect,
                     CWnd* parent, UINT id, void* persist = nullptr, BOOL storage = FALSE,
                     BSTR licenseKey = nullptr);
  // One dispatch call to the hosted control. Parameters follow `paramInfo` (VTS_ codes):
  // VTS_BSTR a `const char*`, VTS_BOOL a BOOL, VTS_I4 a long, VTS_DISPATCH a pointer. The result
  // (VT_BSTR into a CString, VT_I4 a long, VT_BOOL a BOOL, VT_DISPATCH a pointer) goes to
  // `result`. Without a control nothing happens. A refusal throws COleDispatchException*.
  void InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                    const BYTE* paramInfo, ...);
  void SetProperty(DISPID id, VARTYPE type, ...);
  void GetProperty(DISPID id, VARTYPE type, void* value) const;
  bool hasControl() const { return control_ != nullptr; }

  virtual BOOL DestroyWindow();
  BOOL ShowWindow(int command);
  void UpdateWindow();
  BOOL IsWindowVisible() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void GetClientRect(LPRECT rect) const;
  BOOL GetWindowPlacement(WINDOWPLACEMENT* placement) const;
  BOOL SetWindowPlacement(const WINDOWPLACEMENT* placement);
  void SetWindowText(LPCSTR text);
  void GetWindowText(CString& text) const;
  void Invalidate(BOOL erase = TRUE);
  BOOL RedrawWindow(LPCRECT rect = nullptr, void* region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void DragAcceptFiles(BOOL accept = TRUE);
  CMenu* GetMenu() const;
  CDC* GetDC();
  int ReleaseDC(CDC* dc);
  CWnd* GetParent() const { return parent_; }
  CFrameWnd* GetParentFrame() const;
  int GetDlgCtrlID() const { return static_cast<int>(id_); }
  CWnd* GetDlgItem(int id) const;
  const std::vector<CWnd*>& children() const { return children_; }

  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // The default answer to the message being handled (what DefWindowProc gives).
  LRESULT Default();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual void PostNcDestroy() {}

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnInitMenuPopup(CMenu* popup, UINT index, BOOL systemMenu);
  afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);

  CMenu* menu_ = nullptr;  // the frame's menu, owned by the frame

 private:
  friend class vexmfc::ControlSiteImpl;
  friend LRESULT vexmfcWindowProcedure(HWND, UINT, WPARAM, LPARAM);
  void destroyTree();
  HRESULT invokeControl(DISPID id, WORD kind, const std::vector<vexmfc::Variant>& arguments,
                        vexmfc::Variant* result) const;

  CWnd* parent_ = nullptr;
  UINT id_ = 0;
  std::vector<CWnd*> children_;
  std::unique_ptr<vexmfc::ControlSiteImpl> site_;
  std::unique_ptr<vexmfc::HostedControl> control_;
  HMODULE controlLibrary_ = nullptr;
};

LRESULT vexmfcWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Parameter codes of InvokeHelper and event maps.
#define VTS_NONE ""
#define VTS_I4 "\x03"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
