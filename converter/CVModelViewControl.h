// The converter's window class for the viewer control: creation by class id and one dispatch
// call per operation, with the control's fixed dispatch ids.
#pragma once

#include <afxdisp.h>
#include <afxwin.h>

class CVModelViewControl : public CWnd {
 public:
  DECLARE_DYNCREATE(CVModelViewControl)

  // The class id the viewer control is registered under.
  static const CLSID& GetClsid();

  // Creates the control over `rect` as child `id` of `parent`; FALSE when it cannot be created.
  BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT id, CCreateContext* context = nullptr) override;
  // The same with persisted state.
  BOOL Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              void* persist, BOOL storage = FALSE, BSTR licenseKey = nullptr);

  // Each call may throw COleDispatchException* when the control refuses it.
  CString getFileName();                                                  // 1 get
  void openDocument(LPCSTR path, BOOL flag1, BOOL flag2, BOOL flag3, LPCSTR text);  // 16
  void saveAs(LPCSTR path, BOOL flag, LPCSTR text);                       // 18
  void closeDocument(LPCSTR text);                                        // 53
  void setLongProperty13(long value);                                     // 13 put
  void setLongProperty14(long value);                                     // 14 put

  // Members of the control the converter does not use.
  void setTextProperty1(LPCSTR value);
  void setTextProperty2(LPCSTR value);
  void setTextProperty3(LPCSTR value);
  void setTextProperty11(LPCSTR value);
  void setTextProperty15(LPCSTR value);
  void callMethod17(LPDISPATCH dispatch);
  long getLongProperty28();
  long getLongProperty29();
  CString getTextProperty54();
  long getLongProperty9997();
  void setLongProperty9997(long value);
  LPDISPATCH callMethod9998(LPCSTR text);

 private:
  void putText(DISPID id, LPCSTR value);
  void putLong(DISPID id, long value);
  long getLong(DISPID id);
};
