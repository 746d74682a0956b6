// CString: printf-style formatting and loading texts from a module's string table.
#include <afx.h>

#include <cstdio>
#include <string>

void CString::formatAll(bool append, const char* format, ...) {
  va_list args;
  va_start(args, format);
  formatList(append, format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  formatList(false, format, args);
}

void CString::AppendFormatV(const char* format, va_list args) {
  formatList(true, format, args);
}

void CString::formatList(bool append, const char* format, va_list args) {
  if (!format) {
    if (!append) text_.clear();
    return;
  }
  va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length < 0) {
    // A conversion the C runtime cannot make (a wide text it cannot narrow, say).
    if (!append) text_.clear();
    return;
  }
  std::string formatted(static_cast<size_t>(length) + 1, '\0');
  std::vsnprintf(formatted.data(), formatted.size(), format, args);
  formatted.resize(static_cast<size_t>(length));
  if (append) {
    text_ += formatted;
  } else {
    text_ = std::move(formatted);
  }
}

BOOL CString::LoadString(UINT id) {
  return LoadString(AfxGetResourceHandle(), id);
}

BOOL CString::LoadString(HINSTANCE module, UINT id) {
  // LoadStringA truncates to the buffer, never inside a character: grow the buffer until the
  // text leaves more room than one character could need.
  for (int size = 256; size <= (1 << 20); size *= 4) {
    std::string buffer(static_cast<size_t>(size), '\0');
    int copied = LoadStringA(module, id, buffer.data(), size);
    if (copied <= 0) return FALSE;
    if (copied < size - 4) {
      buffer.resize(static_cast<size_t>(copied));
      text_ = std::move(buffer);
      return TRUE;
    }
  }
  return FALSE;
}
