// The class library's common file dialog, `CFileDialog`: a Save As or Open dialog driven by its
// `m_ofn` record. The host has no screen: the UI script answers each showing (see DoModal).
#pragma once

#include <afxwin.h>

#include <string>

class CWnd;

class CFileDialog {
 public:
  // `defaultExt` (may be null), `fileName` (the initial name, may be null) and `filter` (in the
  // class library's form "Description|*.ext|...||", may be null) are copied; the record points at
  // the copies. The initial name goes into a buffer of MAX_PATH characters that also takes the
  // answer; a caller may point `m_ofn.lpstrFile` at a buffer of its own instead.
  explicit CFileDialog(BOOL openFileDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LPCSTR filter = nullptr, CWnd* parent = nullptr, DWORD size = 0,
                       BOOL vistaStyle = TRUE);
  virtual ~CFileDialog() = default;
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  // Shows the dialog as Windows does from `m_ofn` as it is now (file buffer and size, filter list
  // and index, flags, default extension), so values set after construction count. Each showing
  // is recorded (vexctl::uiRecord) with those values. The UI script's answer for "CFileDialog":
  //   ok INDEX PATH   the user picked PATH (the rest of the line, blanks kept) with filter INDEX
  //                   selected; a name without extension gets the default extension
  //   cancel          the user cancelled
  // Nothing queued is a cancel. IDOK fills the buffer and `nFilterIndex`; IDCANCEL changes
  // nothing. A path that does not fit the buffer, an index outside the filter list, or an answer
  // that cannot be read gives IDCANCEL (the last two also reported on standard error).
  virtual INT_PTR DoModal();

  // The chosen path, its file name part, its extension (without the point) and its name without
  // extension.
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;

  OPENFILENAMEA m_ofn;
  BOOL m_bOpenFileDialog;

 private:
  std::string filter_;      // '\0'-separated copy of the constructor's filter
  std::string defaultExt_;  // copy of the constructor's default extension
  char fileName_[MAX_PATH] = {};
};
