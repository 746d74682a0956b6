// Message maps and event sink maps: the tables by which a class of the class library names
// the handlers of its window messages, commands and control events. A map is searched from
// the most derived class to its bases; the first entry that matches handles the message.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Only declared here: every handler receives a CCmdTarget pointer, and each entry's lambda casts
// it down to the class whose map holds the entry.
class CCmdTarget;

namespace vexmfc {

// One message being handled; a handler sets `result`.
struct Message {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Written only by handlers whose macro assigns it, such as ON_WM_CREATE, ON_WM_NCHITTEST or
  // ON_COMMAND_RANGE; ON_COMMAND and the void handlers leave it as it was.
  LRESULT result;
};

using MessageHandler = void (*)(CCmdTarget* target, Message& message);

// One row of a map's entry array; END_MESSAGE_MAP appends the row {0, 0, 0, nullptr}, so the null
// handler marks the end of the array.
struct MessageEntry {
  UINT message;  // WM_COMMAND entries match on the command id range too
  // ON_COMMAND sets firstId and lastId to its one id, ON_COMMAND_RANGE to the two ends it is
  // given, and VEXMFC_ON entries leave both 0.
  UINT firstId;
  UINT lastId;
  MessageHandler handler;  // null ends a map
};

// `base` is a function rather than a pointer, so the base class's map is reached through its own
// GetThisMessageMap, whose function-local statics are built on the first call.
struct MessageMap {
  const MessageMap* (*base)();  // null for the root
  const MessageEntry* entries;
};

// A value passed through a dispatch call or an event: text, a number or a dispatch pointer.
struct Variant {
  // `type` says which of `text`, `number` or `dispatch` carries the value; the other two keep
  // their defaults.
  VARTYPE type = VT_EMPTY;
  std::string text;
  long number = 0;
  void* dispatch = nullptr;
};

using EventHandler = void (*)(CCmdTarget* target, const std::vector<Variant>& arguments);

struct EventSinkEntry {
  UINT controlId;
  DISPID dispatchId;
  EventHandler handler;  // null ends a map
};

// Built by BEGIN_EVENTSINK_MAP and END_EVENTSINK_MAP in the same way as MessageMap, with the entry
// array ending in a row whose handler is null.
struct EventSinkMap {
  const EventSinkMap* (*base)();
  const EventSinkEntry* entries;
};

// Event parameters as the handler takes them: text as a narrow string, numbers as numbers.
template <typename T>
T eventArgument(const std::vector<Variant>& arguments, size_t index) {
  // Any pointer parameter is taken as text: the result is the argument's c_str(), which converts
  // only to const char*, and it stays valid while `arguments` lives, which covers the handler
  // call.
  if constexpr (std::is_pointer_v<T>) {
    return index < arguments.size() ? arguments[index].text.c_str() : "";
  } else {
    // A missing argument gives T{}, so a handler of (long, BOOL) called with one argument {number
    // 7} receives 7 and FALSE.
    return index < arguments.size() ? static_cast<T>(arguments[index].number) : T{};
  }
}

// The index pack pairs each parameter type with its position: for a handler of (long, const char*)
// the call becomes handler(eventArgument<long>(a, 0), eventArgument<const char*>(a, 1)).
template <typename C, typename... P, size_t... I>
void callEventHandler(C* target, void (C::*handler)(P...), const std::vector<Variant>& arguments,
                      std::index_sequence<I...>) {
  (target->*handler)(eventArgument<P>(arguments, I)...);
}

template <typename C, typename... P>
void callEventHandler(C* target, void (C::*handler)(P...), const std::vector<Variant>& arguments) {
  // Builds the index pack 0 .. sizeof...(P) - 1 from the handler's own parameter list, so the
  // order of the event's arguments must match the handler's declaration.
  callEventHandler(target, handler, arguments, std::index_sequence_for<P...>{});
}

}  // namespace vexmfc

#define afx_msg

// Leaves the class in a protected section, so members written after the macro are protected until
// the next access label; `override` requires the base's virtual GetMessageMap.
#define DECLARE_MESSAGE_MAP()                                \
 protected:                                                  \
  static const vexmfc::MessageMap* GetThisMessageMap();      \
  const vexmfc::MessageMap* GetMessageMap() const override;

// Opens the entry array that END_MESSAGE_MAP closes, so everything between the two must be entry
// macros that end in a comma; ThisClass is the type that VEXMFC_ON and the ON_COMMAND macros cast
// to.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                             \
  const vexmfc::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const vexmfc::MessageMap* theClass::GetThisMessageMap() {                                \
    using ThisClass [[maybe_unused]] = theClass;                                           \
    using TheBaseClass = baseClass;                                                        \
    static const vexmfc::MessageEntry entries[] = {
// The map is a function-local static made on the first call, and its base link to
// baseClass::GetThisMessageMap is what lets a lookup continue into the base class's map.
#define END_MESSAGE_MAP()                                                            \
  {0, 0, 0, nullptr}                                                                 \
  }                                                                                  \
  ;                                                                                  \
  static const vexmfc::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                                       \
  }

// A lambda without captures converts to the MessageHandler pointer; the body's `call` can use
// `self` (the cast target) and `m` (the message) by those exact names.
#define VEXMFC_ON(msg, call)                                                           \
  {msg, 0, 0, [](CCmdTarget* t, vexmfc::Message& m) {                                  \
     [[maybe_unused]] ThisClass* self = static_cast<ThisClass*>(t);                    \
     call;                                                                             \
   }},

#define ON_WM_CREATE() \
  VEXMFC_ON(WM_CREATE, m.result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(m.lParam)))
#define ON_WM_DESTROY() VEXMFC_ON(WM_DESTROY, self->OnDestroy())
#define ON_WM_CLOSE() VEXMFC_ON(WM_CLOSE, self->OnClose())
#define ON_WM_PAINT() VEXMFC_ON(WM_PAINT, self->OnPaint())
// LOWORD is the width and HIWORD the height of the client area.
#define ON_WM_SIZE() \
  VEXMFC_ON(WM_SIZE, self->OnSize(UINT(m.wParam), (short)LOWORD(m.lParam), (short)HIWORD(m.lParam)))
// The casts to short keep negative coordinates: a low word of 0xFFF6 gives x = -10, where the
// plain word would give 65526.
#define ON_WM_MOVE() \
  VEXMFC_ON(WM_MOVE, self->OnMove((short)LOWORD(m.lParam), (short)HIWORD(m.lParam)))
#define ON_WM_ERASEBKGND() \
  VEXMFC_ON(WM_ERASEBKGND, m.result = self->OnEraseBkgnd(CDC::FromHandle(HDC(m.wParam))))
#define ON_WM_NCHITTEST()      \
  VEXMFC_ON(WM_NCHITTEST,      \
            m.result = self->OnNcHitTest(CPoint((short)LOWORD(m.lParam), (short)HIWORD(m.lParam))))
#define ON_WM_DROPFILES() VEXMFC_ON(WM_DROPFILES, self->OnDropFiles(HDROP(m.wParam)))
#define ON_WM_CONTEXTMENU()                                                   \
  VEXMFC_ON(WM_CONTEXTMENU, self->OnContextMenu(CWnd::FromHandle(HWND(m.wParam)), \
                                                CPoint((short)LOWORD(m.lParam), (short)HIWORD(m.lParam))))
#define ON_WM_GETMINMAXINFO() \
  VEXMFC_ON(WM_GETMINMAXINFO, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(m.lParam)))
// The low word of lParam is passed as the popup's index and the high word as the BOOL systemMenu.
#define ON_WM_INITMENUPOPUP()                                                           \
  VEXMFC_ON(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle(HMENU(m.wParam)), \
                                                    LOWORD(m.lParam), HIWORD(m.lParam)))
#define ON_WM_SETCURSOR()                                                                   \
  VEXMFC_ON(WM_SETCURSOR, m.result = self->OnSetCursor(CWnd::FromHandle(HWND(m.wParam)), \
                                                       LOWORD(m.lParam), HIWORD(m.lParam)))
// A command by id; the handler is given as &Class::Member.
#define ON_COMMAND(id, memberFxn)                                      \
  {WM_COMMAND, UINT(id), UINT(id), [](CCmdTarget* t, vexmfc::Message&) { \
     (static_cast<ThisClass*>(t)->*(memberFxn))();                     \
   }},
// The handler is given the command id from LOWORD(wParam) and its return value goes to `result`: a
// wParam of 0x0001E111 passes 0xE111, so the member must take a UINT and return a value
// convertible to LRESULT.
#define ON_COMMAND_RANGE(firstId, lastId, memberFxn)                                   \
  {WM_COMMAND, UINT(firstId), UINT(lastId), [](CCmdTarget* t, vexmfc::Message& m) {    \
     m.result = (static_cast<ThisClass*>(t)->*(memberFxn))(UINT(LOWORD(m.wParam)));     \
   }},

// Like DECLARE_MESSAGE_MAP, this leaves the class in a protected section.
#define DECLARE_EVENTSINK_MAP()                                  \
 protected:                                                      \
  static const vexmfc::EventSinkMap* GetThisEventSinkMap();      \
  const vexmfc::EventSinkMap* GetEventSinkMap() const override;

// No ThisClass alias is declared here, which is why ON_EVENT takes the class as its first
// argument.
#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                                 \
  const vexmfc::EventSinkMap* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
  const vexmfc::EventSinkMap* theClass::GetThisEventSinkMap() {                                  \
    using TheBaseClass = baseClass;                                                              \
    static const vexmfc::EventSinkEntry entries[] = {
// The handler of a control's event: control id, event dispatch id, member name, parameter types.
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams)                                \
  {UINT(id), DISPID(dispid), [](CCmdTarget* t, const std::vector<vexmfc::Variant>& a) {      \
     vexmfc::callEventHandler(static_cast<theClass*>(t), &theClass::pfnHandler, a);          \
   }},
// The row {0, 0, nullptr} ends the array, and the base link continues the search into baseClass's
// sink map.
#define END_EVENTSINK_MAP()                                                                \
  {0, 0, nullptr}                                                                          \
  }                                                                                        \
  ;                                                                                        \
  static const vexmfc::EventSinkMap map = {&TheBaseClass::GetThisEventSinkMap, entries};   \
  return &map;                                                                             \
  }
