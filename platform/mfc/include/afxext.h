// The class library's splitter window: a static splitter whose panes are views.
#pragma once

#include <afxwin.h>

class CSplitterWnd : public CWnd {
 public:
  DECLARE_DYNAMIC(CSplitterWnd)
  CSplitterWnd() = default;
  // Creates the splitter window as a child of `parent` with rows x columns panes.
  BOOL CreateStatic(CWnd* parent, int rows, int columns, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = AFX_IDW_PANE_FIRST);
  // Makes a view of `viewClass` the pane at (row, column).
  BOOL CreateView(int row, int column, CRuntimeClass* viewClass, SIZE size,
                  CCreateContext* context);
  CWnd* GetPane(int row, int column) const;
  int IdFromRowCol(int row, int column) const { return AFX_IDW_PANE_FIRST + row * 16 + column; }

 private:
  int rows_ = 0;
  int columns_ = 0;
};
