// The class library's core: the narrow text type `CString` and the module state (instance and
// resource handles). Narrow text is in the ANSI code page, which is UTF-8 here; conversion from
// wide text goes through the Windows stand-in's WideCharToMultiByte(CP_ACP, ...).
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>
#include <type_traits>

class CString;

namespace vexmfc {

// What a value becomes when it is handed to a printf-style format: a CString (or a class derived
// from it) passes its text pointer, as the class library's own string does; arrays decay; any
// other class is refused at compile time, because passing it through "..." is undefined.
template <typename T>
auto formatArg(const T& value) {
  if constexpr (std::is_base_of_v<CString, T>) {
    return static_cast<const char*>(value.GetString());
  } else if constexpr (std::is_array_v<T>) {
    return static_cast<const std::remove_extent_t<T>*>(value);
  } else {
    static_assert(std::is_scalar_v<T>, "only numbers, pointers and CString go through a format");
    return value;
  }
}

}  // namespace vexmfc

// The narrow text type. Indexes and lengths are ints, as in the class library; out-of-range
// positions are clamped the way the class library clamps them (see each member).
class CString {
 public:
  CString() noexcept = default;
  CString(const CString& other) = default;
  CString(CString&& other) noexcept = default;
  CString(const char* text);              // null is the empty text
  CString(const char* text, int length);  // the first `length` characters
  CString(const unsigned char* text);
  CString(const wchar_t* text);  // through the ANSI code page; null is empty
  CString(const wchar_t* text, int length);
  explicit CString(char ch, int repeat = 1);
  ~CString() = default;

  CString& operator=(const CString& other) = default;
  CString& operator=(CString&& other) noexcept = default;
  CString& operator=(const char* text);
  CString& operator=(const unsigned char* text);
  CString& operator=(const wchar_t* text);
  CString& operator=(char ch);

  // ---- Length and characters
  int GetLength() const { return static_cast<int>(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  // Reading or writing outside 0..length-1 is a caller's bug (asserted by the class library);
  // here GetAt gives '\0' and SetAt does nothing.
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  operator const char*() const { return text_.c_str(); }
  const char* GetString() const { return text_.c_str(); }
  void SetString(const char* text);
  void SetString(const char* text, int length);

  // ---- Comparison: <0, 0 or >0 like strcmp; CompareNoCase folds ASCII letters to lower case.
  int Compare(const char* text) const;
  int CompareNoCase(const char* text) const;

  // ---- Searching: the index found, or -1. A start below 0 or past the text finds nothing
  // (for a text, a start equal to the length still finds the empty text).
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* chars) const;

  // ---- Parts: counts below 0 count as 0; counts past the end stop at the end.
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  // ---- Appending
  CString& operator+=(const CString& text);
  CString& operator+=(const char* text);
  CString& operator+=(const wchar_t* text);
  CString& operator+=(char ch);
  void Append(const char* text);
  void Append(const char* text, int length);
  void AppendChar(char ch);

  // ---- Changing in place. Replace and Remove return how many were replaced or removed;
  // Delete and Insert return the new length.
  int Replace(char oldChar, char newChar);
  int Replace(const char* oldText, const char* newText);  // empty or null old text: 0
  int Remove(char ch);
  int Delete(int index, int count = 1);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  // Case changes touch ASCII letters only, so multi-byte characters stay intact.
  CString& MakeLower();
  CString& MakeUpper();
  CString& MakeReverse();
  // Trimming without an argument removes white space (space, \t, \n, \v, \f, \r).
  CString& Trim();
  CString& Trim(char target);
  CString& Trim(const char* targets);
  CString& TrimLeft();
  CString& TrimLeft(char target);
  CString& TrimLeft(const char* targets);
  CString& TrimRight();
  CString& TrimRight(char target);
  CString& TrimRight(const char* targets);

  // ---- Formatting (printf semantics, numbers under the current numeric locale). The text
  // becomes empty (Format) or stays as it was (AppendFormat) when the format cannot be applied.
  template <typename... Args>
  void Format(const char* format, const Args&... args) {
    formatAll(false, format, vexmfc::formatArg(args)...);
  }
  template <typename... Args>
  void AppendFormat(const char* format, const Args&... args) {
    formatAll(true, format, vexmfc::formatArg(args)...);
  }
  void FormatV(const char* format, va_list args);
  void AppendFormatV(const char* format, va_list args);

  // ---- Raw buffer access. GetBuffer(n) gives room for at least n characters plus the
  // terminator, keeping the text; ReleaseBuffer(-1) takes the length up to the first '\0',
  // ReleaseBuffer(n) takes n characters (at most the buffer's length).
  char* GetBuffer();
  char* GetBuffer(int minLength);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength);

  // ---- String resources (LoadStringA). The one-argument form reads the resource module
  // (AfxGetResourceHandle). FALSE, with the text unchanged, when the id has no text.
  BOOL LoadString(UINT id);
  BOOL LoadString(HINSTANCE module, UINT id);

 private:
  void formatAll(bool append, const char* format, ...);
  void formatList(bool append, const char* format, va_list args);
  void assignWide(const wchar_t* text, int length);

  std::string text_;
};

using CStringA = CString;

CString operator+(const CString& left, const CString& right);
CString operator+(const CString& left, const char* right);
CString operator+(const char* left, const CString& right);
CString operator+(const CString& left, char right);
CString operator+(char left, const CString& right);

// Comparisons are case-sensitive (Compare).
bool operator==(const CString& left, const CString& right);
bool operator==(const CString& left, const char* right);
bool operator==(const char* left, const CString& right);
bool operator!=(const CString& left, const CString& right);
bool operator!=(const CString& left, const char* right);
bool operator!=(const char* left, const CString& right);
bool operator<(const CString& left, const CString& right);
bool operator<(const CString& left, const char* right);
bool operator<(const char* left, const CString& right);
bool operator>(const CString& left, const CString& right);
bool operator>(const CString& left, const char* right);
bool operator>(const char* left, const CString& right);
bool operator<=(const CString& left, const CString& right);
bool operator<=(const CString& left, const char* right);
bool operator<=(const char* left, const CString& right);
bool operator>=(const CString& left, const CString& right);
bool operator>=(const CString& left, const char* right);
bool operator>=(const char* left, const CString& right);

// ---- Module state: one per process here (the class library keeps one per module).
// AfxWinInit (afxwin.h) sets both handles; until then they are null.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
