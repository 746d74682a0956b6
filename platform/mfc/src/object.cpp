// Run-time class information, dynamic creation, the exceptions, and the message and event
// sink map lookup of CCmdTarget.
#include <afxwin.h>

#include <cstdio>
#include <cstring>

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};

// A class with no creation function gives null rather than an object, so callers of dynamic
// creation must test the result.
CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// Walks from this class up through m_pBaseClass until it reaches null, comparing record addresses
// rather than names. A class counts as derived from itself, so IsDerivedFrom(this) is TRUE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return TRUE;
  return FALSE;
}

// This is the answer for an object whose class reports no other record, so IsKindOf then only
// matches CObject.
const CRuntimeClass* CObject::GetRuntimeClass() const {
  return &classCObject;
}

// True when cls is the object's own runtime class or any base on its chain.
BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
  return GetRuntimeClass()->IsDerivedFrom(cls);
}

void CObject::Serialize(CArchive&) {}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

BOOL CException::GetErrorMessage(char* buffer, UINT size, UINT*) const {
  // The base exception has no text. It empties a non-null, non-empty buffer and reports FALSE to
  // show that no message was written.
  if (buffer && size) buffer[0] = '\0';
  return FALSE;
}

COleDispatchException::COleDispatchException(const char* description, UINT, WORD code)
    : m_wCode(code) {
  // A null description is stored as empty, and a long one is cut to fit the field, always
  // terminated.
  std::snprintf(m_strDescription, sizeof m_strDescription, "%s", description ? description : "");
}

BOOL COleDispatchException::GetErrorMessage(char* buffer, UINT size, UINT*) const {
  // Nothing is written to a null or zero-size buffer. Otherwise the description is copied, cut to
  // size-1 characters.
  if (!buffer || size == 0) return FALSE;
  std::snprintf(buffer, size, "%s", m_strDescription);
  return TRUE;
}

void AfxThrowOleDispatchException(WORD code, const char* description, UINT helpId) {
  // The exception is thrown as a heap pointer, so the catch site owns the object.
  throw new COleDispatchException(description, helpId, code);
}

// ---- Message and event maps

const vexmfc::MessageMap* CCmdTarget::GetThisMessageMap() {
  // The terminating entry has a null handler, so the lookup loops stop at once on this empty map.
  static const vexmfc::MessageEntry none[] = {{0, 0, 0, nullptr}};
  static const vexmfc::MessageMap map = {nullptr, none};
  return &map;
}

const vexmfc::MessageMap* CCmdTarget::GetMessageMap() const {
  return GetThisMessageMap();
}

const vexmfc::EventSinkMap* CCmdTarget::GetThisEventSinkMap() {
  static const vexmfc::EventSinkEntry none[] = {{0, 0, nullptr}};
  static const vexmfc::EventSinkMap map = {nullptr, none};
  return &map;
}

const vexmfc::EventSinkMap* CCmdTarget::GetEventSinkMap() const {
  return GetThisEventSinkMap();
}

// Searches this object's map first, then each base map through base(), and runs only the first
// entry whose message matches. For WM_COMMAND the low word of wParam must also lie in
// firstId..lastId: id 105 matches an entry for 100..110.
bool CCmdTarget::handleThroughMap(vexmfc::Message& message) {
  UINT command = LOWORD(message.wParam);
  for (const vexmfc::MessageMap* map = GetMessageMap(); map;
       map = map->base ? map->base() : nullptr) {
    for (const vexmfc::MessageEntry* e = map->entries; e->handler; ++e) {
      if (e->message != message.message) continue;
      if (e->message == WM_COMMAND && (command < e->firstId || command > e->lastId)) continue;
      e->handler(this, message);
      return true;
    }
  }
  return false;
}

// Wraps the id as a WM_COMMAND message whose wParam low word is the id, so commands go through the
// same map search.
BOOL CCmdTarget::OnCmdMsg(UINT id, int, void*, void*) {
  vexmfc::Message message{WM_COMMAND, WPARAM(id), 0, TRUE};
  return handleThroughMap(message) ? TRUE : FALSE;
}

// Works like the message lookup but needs both the control id and the dispatch id to match
// exactly. The first match, searching the derived map before its bases, gets the arguments.
BOOL CCmdTarget::OnEvent(UINT controlId, DISPID dispatchId,
                         const std::vector<vexmfc::Variant>& arguments) {
  for (const vexmfc::EventSinkMap* map = GetEventSinkMap(); map;
       map = map->base ? map->base() : nullptr) {
    for (const vexmfc::EventSinkEntry* e = map->entries; e->handler; ++e) {
      if (e->controlId != controlId || e->dispatchId != dispatchId) continue;
      e->handler(this, arguments);
      return TRUE;
    }
  }
  return FALSE;
}
