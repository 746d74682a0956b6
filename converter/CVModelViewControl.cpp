// The viewer control's dispatch calls, one per operation, by their fixed dispatch ids.
#include "CVModelViewControl.h"

// Registered for dynamic creation like the program's other window classes.
IMPLEMENT_DYNCREATE(CVModelViewControl, CWnd)

const CLSID& CVModelViewControl::GetClsid() {
  // A function-local static built once and returned by reference; it is the same class id the
  // program's manifest lists for vexview.ocx.
  static const CLSID clsid = {0x5A1B7C3E, 0x2D4F, 0x4E8A,
                              {0x9B, 0x6C, 0x0F, 0x1E, 0x2D, 0x3C, 0x4B, 0x5A}};
  return clsid;
}

// The class name and creation context are ignored: the control is always made from GetClsid
// through CreateControl.
BOOL CVModelViewControl::Create(LPCSTR, LPCSTR windowName, DWORD style, const RECT& rect,
                                CWnd* parent, UINT id, CCreateContext*) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

// Persisted state, storage flag and license key go straight through to CreateControl.
BOOL CVModelViewControl::Create(LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                                UINT id, void* persist, BOOL storage, BSTR licenseKey) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id, persist, storage,
                       licenseKey);
}

CString CVModelViewControl::getFileName() {
  CString result;
  // With VT_BSTR, InvokeHelper writes the returned string into the CString given as the result.
  InvokeHelper(1, DISPATCH_PROPERTYGET, VT_BSTR, &result, nullptr);
  return result;
}

void CVModelViewControl::openDocument(LPCSTR path, BOOL flag1, BOOL flag2, BOOL flag3,
                                      LPCSTR text) {
  // The parameter-type list must match the order and count of the variadic arguments that follow:
  // a text, three BOOLs and a text.
  static const BYTE params[] = VTS_BSTR VTS_BOOL VTS_BOOL VTS_BOOL VTS_BSTR;
  InvokeHelper(16, DISPATCH_METHOD, VT_EMPTY, nullptr, params, path, flag1, flag2, flag3, text);
}

void CVModelViewControl::saveAs(LPCSTR path, BOOL flag, LPCSTR text) {
  static const BYTE params[] = VTS_BSTR VTS_BOOL VTS_BSTR;
  InvokeHelper(18, DISPATCH_METHOD, VT_EMPTY, nullptr, params, path, flag, text);
}

void CVModelViewControl::closeDocument(LPCSTR text) {
  static const BYTE params[] = VTS_BSTR;
  InvokeHelper(53, DISPATCH_METHOD, VT_EMPTY, nullptr, params, text);
}

namespace {
// Type lists shared by every single-argument text or dispatch call below.
const BYTE kOneText[] = VTS_BSTR;
const BYTE kOneDispatch[] = VTS_DISPATCH;
}  // namespace

// Id 1 is both read by getFileName and written through setTextProperty1.
void CVModelViewControl::putText(DISPID id, LPCSTR value) {
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kOneText, value);
}
long CVModelViewControl::getLong(DISPID id) {
  long result = 0;
  InvokeHelper(id, DISPATCH_PROPERTYGET, VT_I4, &result, nullptr);
  return result;
}
void CVModelViewControl::putLong(DISPID id, long value) {
  static const BYTE params[] = VTS_I4;
  InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, value);
}

// Each numbered wrapper fixes its dispatch id over putLong, getLong or putText, so callers never
// pass a raw id.
void CVModelViewControl::setLongProperty13(long value) {
  putLong(13, value);
}
void CVModelViewControl::setLongProperty14(long value) {
  putLong(14, value);
}
void CVModelViewControl::setTextProperty1(LPCSTR value) {
  putText(1, value);
}
void CVModelViewControl::setTextProperty2(LPCSTR value) {
  putText(2, value);
}
void CVModelViewControl::setTextProperty3(LPCSTR value) {
  putText(3, value);
}
void CVModelViewControl::setTextProperty11(LPCSTR value) {
  putText(11, value);
}
void CVModelViewControl::setTextProperty15(LPCSTR value) {
  putText(15, value);
}
void CVModelViewControl::callMethod17(LPDISPATCH dispatch) {
  InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, kOneDispatch, dispatch);
}
long CVModelViewControl::getLongProperty28() {
  return getLong(28);
}
long CVModelViewControl::getLongProperty29() {
  return getLong(29);
}
CString CVModelViewControl::getTextProperty54() {
  CString result;
  InvokeHelper(54, DISPATCH_PROPERTYGET, VT_BSTR, &result, nullptr);
  return result;
}
long CVModelViewControl::getLongProperty9997() {
  return getLong(9997);
}
void CVModelViewControl::setLongProperty9997(long value) {
  putLong(9997, value);
}
LPDISPATCH CVModelViewControl::callMethod9998(LPCSTR text) {
  LPDISPATCH result = nullptr;
  // The pointer starts at null and is returned as InvokeHelper fills it.
  InvokeHelper(9998, DISPATCH_METHOD, VT_DISPATCH, &result, kOneText, text);
  return result;
}
