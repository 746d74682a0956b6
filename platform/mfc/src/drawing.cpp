// Drawing and menus without a screen: device contexts that record what is drawn, bitmaps that
// know their size from the program's bitmap table, and menus built from its menu table.
#include <afxwin.h>

#include <string>

#include "vex_control.h"
#include "vexmfc/program_resources.h"

namespace {

// Looks the table up as an exported symbol of the resource module, or of the program when none is
// set; a missing symbol gives null, which the loops here treat as an empty table.
template <typename T>
const T* resourceTable(const char* symbol) {
  HMODULE module = AfxGetResourceHandle() ? AfxGetResourceHandle() : GetModuleHandleA(nullptr);
  return reinterpret_cast<const T*>(GetProcAddress(module, symbol));
}

// Every recorded drawing call is prefixed with "draw ".
void record(const std::string& line) {
  vexctl::uiRecord("draw " + line);
}

}  // namespace

// ---- CDC

CDC::~CDC() {
  // Only a DC made by CreateCompatibleDC is deleted; wrappers from FromHandle are not owned.
  if (owned_) DeleteDC();
}

CDC* CDC::FromHandle(HDC dc) {
  // A temporary wrapper per call, as the class library's temporary map hands out.
  thread_local CDC wrapper;
  // One wrapper per thread is reused, so each call overwrites the handle behind the pointer the
  // previous call returned.
  wrapper.m_hDC = dc;
  return &wrapper;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  // Ownership is taken only when a DC was made.
  owned_ = m_hDC != nullptr;
  return owned_ ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  ::DeleteDC(m_hDC);
  m_hDC = nullptr;
  owned_ = false;
  return TRUE;
}

// Only remembers the bitmap; the previous one is returned so the caller can select it back.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  CBitmap* previous = selected_;
  selected_ = bitmap;
  return previous;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int, int, DWORD rop) {
  record("BitBlt " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
         " " + std::to_string(height) + " rop " + std::to_string(rop));
  // The call is recorded before being passed on.
  return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, 0, 0, rop);
}

// Only recorded, nothing is drawn; rect must not be null.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  record("FillSolidRect " + std::to_string(rect->left) + " " + std::to_string(rect->top) + " " +
         std::to_string(rect->right) + " " + std::to_string(rect->bottom) + " color " +
         std::to_string(color));
}

// The window handle is kept so the destructor releases the DC against the same window.
CClientDC::CClientDC(CWnd* window) : window_(window ? window->m_hWnd : nullptr) {
  m_hDC = ::GetDC(window_);
}

CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(window_, m_hDC);
  m_hDC = nullptr;
}

// ---- CBitmap

BOOL CBitmap::LoadBitmap(UINT id) {
  // Walks the table up to the entry with id 0; the row width is width * bitsPerPixel / 8, so 10
  // pixels at 24 bits give 30 bytes.
  for (auto* e = resourceTable<VexBitmapEntry>(VEX_BITMAP_TABLE_SYMBOL); e && e->id; ++e) {
    if (e->id != id) continue;
    size_ = {};
    size_.bmWidth = e->width;
    size_.bmHeight = e->height;
    size_.bmPlanes = 1;
    size_.bmBitsPixel = WORD(e->bitsPerPixel);
    size_.bmWidthBytes = e->width * e->bitsPerPixel / 8;
    // A non-null m_hObject marks the bitmap loaded, which GetBitmap checks.
    m_hObject = this;
    return TRUE;
  }
  return FALSE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const {
  if (!m_hObject || !bitmap) return 0;
  *bitmap = size_;
  return sizeof(BITMAP);
}

// ---- CMenu

CMenu::CMenu() : m_hMenu(reinterpret_cast<HMENU>(this)) {}
CMenu::~CMenu() = default;

// The handle is the object's own address, so this only casts it back.
CMenu* CMenu::FromHandle(HMENU menu) {
  return reinterpret_cast<CMenu*>(menu);
}

// Entries for one menu id are read in table order with a depth: depth 0 goes into this menu and a
// popup opens a submenu for the deeper entries after it, so depths 0 (popup), 1, 1, 0 give a popup
// of two items and then a top-level item.
BOOL CMenu::LoadMenu(UINT id) {
  items_.clear();
  std::vector<CMenu*> open{this};  // the menu at each depth being filled
  bool found = false;
  for (auto* e = resourceTable<VexMenuEntry>(VEX_MENU_TABLE_SYMBOL); e && e->menuId; ++e) {
    if (e->menuId != id) continue;
    found = true;
    if (e->depth + 1 > open.size()) return FALSE;  // a table without the popup above
    // Shrinking drops the deeper submenus when an entry returns to a shallower depth.
    open.resize(e->depth + 1);
    Item item;
    item.text = e->text ? e->text : "";
    item.command = e->command;
    item.checked = e->checked;
    if (e->popup) item.popup = std::make_unique<CMenu>();
    // The pointer is taken before the item is moved into the list; the submenu object itself stays
    // where it is.
    CMenu* popup = item.popup.get();
    open.back()->items_.push_back(std::move(item));
    if (popup) open.push_back(popup);
  }
  return found ? TRUE : FALSE;
}

UINT CMenu::GetMenuItemID(int position) const {
  // A popup position has no command id and gives -1, as does an out-of-range one.
  if (position < 0 || position >= GetMenuItemCount() || items_[position].popup) return UINT(-1);
  return items_[position].command;
}

CMenu* CMenu::GetSubMenu(int position) const {
  if (position < 0 || position >= GetMenuItemCount()) return nullptr;
  return items_[position].popup.get();
}

// Searches depth-first through popups; the first item with the command wins.
CMenu::Item* CMenu::findByCommand(UINT command) const {
  for (const Item& item : items_) {
    if (item.popup) {
      if (Item* inner = item.popup->findByCommand(command)) return inner;
    } else if (item.command == command) {
      return const_cast<Item*>(&item);
    }
  }
  return nullptr;
}

UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
  Item* found = nullptr;
  // By position only this menu's own items count, and a popup cannot be checked.
  if (flags & MF_BYPOSITION) {
    if (item < items_.size() && !items_[item].popup) found = &items_[item];
  } else {
    found = findByCommand(item);
  }
  if (!found) return UINT(-1);
  // The previous state is returned, and the new state follows only the MF_CHECKED bit.
  UINT previous = found->checked ? MF_CHECKED : MF_UNCHECKED;
  found->checked = (flags & MF_CHECKED) != 0;
  return previous;
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  const Item* found = nullptr;
  if (flags & MF_BYPOSITION) {
    if (item < items_.size()) found = &items_[item];
  } else {
    found = findByCommand(item);
  }
  if (!found) return UINT(-1);
  return found->checked ? MF_CHECKED : MF_UNCHECKED;
}
