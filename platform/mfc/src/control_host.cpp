// Hosting a control: finding the library that serves a class id (the program's manifest, then
// the registry), creating the control as a child window, its dispatch calls (InvokeHelper)
// with refusals thrown as COleDispatchException, and its events handed to the parent's map.
#include <afxwin.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "vexmfc/control_site.h"
#include "vexmfc/program_resources.h"

namespace vexmfc {

// The class id is formatted in upper-case hex with braces, the form used both in the registry key
// path and in the manifest comparison, which upper-cases the manifest text first.
std::string clsidText(const CLSID& id) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                unsigned(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2],
                id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

// The event goes to the parent's sink map under this control's dialog id; a control with no parent
// drops it.
void ControlSiteImpl::fireEvent(DISPID id, const std::vector<Variant>& arguments) {
  if (CWnd* parent = control_->GetParent())
    parent->OnEvent(UINT(control_->GetDlgCtrlID()), id, arguments);
}

namespace {

// The folder of the program, with its trailing '\'.
std::string programFolder() {
  char path[MAX_PATH] = {};
  // `n` is the number of characters written, so a failed call gives an empty path; with no slash
  // the folder is empty and the library name is left relative.
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string text(path, n);
  size_t slash = text.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

// The library the program's manifest names for the class id, or empty. The manifest lists
// <file name="..."> elements, each with the <comClass clsid="{...}"/> it serves.
std::string libraryFromManifest(const std::string& id) {
  // The resource module is searched first, so a program that redirects resources must export the
  // manifest from that module.
  HMODULE program = AfxGetResourceHandle() ? AfxGetResourceHandle() : GetModuleHandleA(nullptr);
  auto manifest = reinterpret_cast<const char*>(GetProcAddress(program, VEX_MANIFEST_SYMBOL));
  if (!manifest) return {};
  std::string text(manifest);
  for (size_t file = text.find("<file "); file != std::string::npos;
       file = text.find("<file ", file + 1)) {
    size_t end = text.find("</file>", file);
    std::string element = text.substr(file, end == std::string::npos ? end : end - file);
    size_t nameAt = element.find("name=\"");
    if (nameAt == std::string::npos) continue;
    size_t nameEnd = element.find('"', nameAt + 6);
    // The name is cut out before the element is upper-cased, so the file name keeps its original
    // case.
    std::string name = element.substr(nameAt + 6, nameEnd - nameAt - 6);
    // Upper-casing makes the comparison ignore the manifest's case: clsid="{00a1...}" matches the
    // "{00A1...}" that clsidText produces.
    for (char& c : element) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (element.find("CLSID=\"" + id + "\"") != std::string::npos) return programFolder() + name;
  }
  return {};
}

std::string libraryFromRegistry(const std::string& id) {
  std::string key = "CLSID\\" + id + "\\InprocServer32";
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS)
    return {};
  char path[MAX_PATH] = {};
  // One byte is held back so that the zero-filled buffer still ends in a null when the value fills
  // it; strnlen then drops any stored trailing null.
  DWORD size = sizeof path - 1;
  DWORD type = 0;
  LSTATUS status = RegQueryValueExA(handle, "", nullptr, &type, reinterpret_cast<BYTE*>(path),
                                    &size);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return std::string(path, strnlen(path, size));
}

}  // namespace
}  // namespace vexmfc

void AfxEnableControlContainer() {}

BOOL CWnd::CreateControl(REFCLSID clsid, LPCSTR windowName, DWORD style, const RECT& rect,
                         CWnd* parent, UINT id, void*, BOOL, BSTR) {
  std::string idText = vexmfc::clsidText(clsid);
  HMODULE library = nullptr;
  // The manifest is tried before the registry; a path that fails to load falls through to the next
  // one.
  for (const std::string& path :
       {vexmfc::libraryFromManifest(idText), vexmfc::libraryFromRegistry(idText)}) {
    if (path.empty()) continue;
    library = LoadLibraryA(path.c_str());
    if (library) break;
  }
  if (!library) return FALSE;
  auto create = reinterpret_cast<vexmfc::CreateHostedControl>(
      reinterpret_cast<void*>(GetProcAddress(library, vexmfc::kCreateControlSymbol)));
  auto site = std::make_unique<vexmfc::ControlSiteImpl>(this);
  // A library without the factory export, or one whose factory returns null, is released and
  // creation fails.
  vexmfc::HostedControl* control = create ? create(&clsid, site.get()) : nullptr;
  if (!control) {
    FreeLibrary(library);
    return FALSE;
  }
  // The control, its site and the library are stored before CWnd::Create, so the window's creation
  // messages already see the control; if Create fails, all three are undone.
  control_.reset(control);
  site_ = std::move(site);
  controlLibrary_ = library;
  if (!CWnd::Create(nullptr, windowName, style, rect, parent, id, nullptr)) {
    control_.reset();
    site_.reset();
    FreeLibrary(library);
    controlLibrary_ = nullptr;
    return FALSE;
  }
  return TRUE;
}

HRESULT CWnd::invokeControl(DISPID id, WORD kind, const std::vector<vexmfc::Variant>& arguments,
                            vexmfc::Variant* result) const {
  std::string error;
  // A failing status becomes a thrown COleDispatchException* that carries the HRESULT in
  // m_scError, and the catcher releases it with Delete(); success codes are returned unchanged.
  HRESULT status = control_->invoke(id, kind, arguments, result, &error);
  if (FAILED(status)) {
    auto* exception = new COleDispatchException(
        error.empty() ? "the control refused the call" : error.c_str(), 0, 0);
    exception->m_scError = status;
    throw exception;
  }
  return status;
}

namespace {

void storeResult(VARTYPE type, void* out, const vexmfc::Variant& value) {
  // A null `out`, or a type other than the four handled, discards the value.
  if (!out) return;
  switch (type) {
    case VT_BSTR:
      *static_cast<CString*>(out) = value.text.c_str();
      break;
    case VT_I4:
      *static_cast<long*>(out) = value.number;
      break;
    case VT_BOOL:
      *static_cast<BOOL*>(out) = value.number ? TRUE : FALSE;
      break;
    case VT_DISPATCH:
      *static_cast<void**>(out) = value.dispatch;
      break;
    default:
      break;
  }
}

vexmfc::Variant takeArgument(VARTYPE type, va_list& list) {
  vexmfc::Variant v;
  v.type = type;
  switch (type) {
    case VT_BSTR: {
      // A null string argument is stored as empty text.
      const char* text = va_arg(list, const char*);
      v.text = text ? text : "";
      break;
    }
    case VT_BOOL:
      v.number = va_arg(list, BOOL) ? 1 : 0;
      break;
    case VT_I4:
      v.number = va_arg(list, long);
      break;
    case VT_DISPATCH:
      v.dispatch = va_arg(list, void*);
      break;
    default:
      break;
  }
  return v;
}

}  // namespace

void CWnd::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                        const BYTE* paramInfo, ...) {
  if (!control_) return;
  std::vector<vexmfc::Variant> arguments;
  va_list list;
  va_start(list, paramInfo);
  // Each byte of paramInfo is read as one VARTYPE and takes one variadic argument: VTS_BSTR VTS_I4
  // joined reads a const char* and then a long; a null paramInfo passes no arguments.
  for (const BYTE* p = paramInfo; p && *p; ++p) arguments.push_back(takeArgument(*p, list));
  va_end(list);
  vexmfc::Variant value;
  // A refusal throws here, before storeResult, so `result` is left untouched.
  invokeControl(id, flags, arguments, &value);
  storeResult(resultType, result, value);
}

void CWnd::SetProperty(DISPID id, VARTYPE type, ...) {
  if (!control_) return;
  va_list list;
  va_start(list, type);
  // The one value is read by the same rule as an InvokeHelper parameter of that type.
  std::vector<vexmfc::Variant> arguments{takeArgument(type, list)};
  va_end(list);
  vexmfc::Variant ignored;
  invokeControl(id, DISPATCH_PROPERTYPUT, arguments, &ignored);
}

void CWnd::GetProperty(DISPID id, VARTYPE type, void* value) const {
  if (!control_) return;
  vexmfc::Variant got;
  // A property get passes no arguments; the value comes back in `got`.
  invokeControl(id, DISPATCH_PROPERTYGET, {}, &got);
  storeResult(type, value, got);
}
