// ProEString: the plug-in's string. The narrow text (the class library's CString) is the master
// copy that every text operation works on; a wide copy for host calls is rebuilt from it on
// demand by getWideString.
#pragma once

#include <afx.h>

#include <string>

class ProEString : public CString {
 public:
  // Empty text, empty wide copy.
  ProEString() = default;

  // A plain copy of narrow text (never a format); the wide copy stays empty.
  ProEString(const char* text) : CString(text) {}
  ProEString(const CString& text) : CString(text) {}
  // Wide text from the host becomes narrow through the ANSI code page; the wide copy stays
  // empty until getWideString.
  ProEString(const wchar_t* text) : CString(text) {}

  // printf-style: the text is `format` applied to the arguments (numbers under the current
  // numeric locale). Only where a format with its arguments is meant; a ProEString or CString
  // argument stands for its text (%s).
  template <typename Arg, typename... Args>
  ProEString(const char* format, const Arg& first, const Args&... rest) {
    Format(format, first, rest...);
  }

  // Copying copies both the narrow text and the wide copy.
  ProEString(const ProEString& other) = default;
  ProEString(ProEString&& other) noexcept = default;
  ProEString& operator=(const ProEString& other) = default;
  ProEString& operator=(ProEString&& other) noexcept = default;

  // Assigning narrow text changes only the narrow text: the wide copy stays as it was until
  // the next getWideString.
  ProEString& operator=(const char* text) {
    CString::operator=(text);
    return *this;
  }
  ProEString& operator=(const CString& text) {
    CString::operator=(text);
    return *this;
  }
  ProEString& operator=(const wchar_t* text) {
    CString::operator=(text);
    return *this;
  }

  // Rebuilds the wide copy from the narrow text (ANSI code page). The wide copy keeps its
  // storage when it does not grow, so a pointer that getWideString gave for the same text
  // stays valid.
  void updateWideString() const;

  // Rebuilds the wide copy and returns it, null-terminated. The pointer belongs to the string
  // and is valid until the string is changed, converted again or destroyed.
  const wchar_t* getWideString() const;

  // Overwrites the text and its wide copy with zeros where they are stored, then empties the
  // string: for secrets that must not stay in memory after their use.
  void wipe();

 private:
  // Derived from the narrow text on request; updating it does not change the string's value.
  mutable std::wstring wide_;
};
