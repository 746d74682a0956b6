// ProEString: rebuilding the wide copy from the narrow text.
#include "ProEString.h"

#include <windows.h>

#include <vector>

void ProEString::updateWideString() const {
  // Through the ANSI code page, never through the C runtime's locale: the user's locale is the
  // code page here, whatever LANG or LC_CTYPE say.
  const int length = GetLength();
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
  if (length > 0) {
    MultiByteToWideChar(CP_ACP, 0, GetString(), length, buffer.data(), length + 1);
  }
  // Up to the first zero, as the narrow text may hold bytes that do not convert.
  wide_.assign(buffer.data());
}

const wchar_t* ProEString::getWideString() const {
  updateWideString();
  return wide_.c_str();
}

void ProEString::wipe() {
  int length = GetLength();
  if (length > 0) {
    volatile char* narrow = GetBuffer(length);
    for (int i = 0; i < length; ++i) narrow[i] = '\0';
    ReleaseBuffer(0);
  }
  volatile wchar_t* wide = wide_.data();
  for (size_t i = 0; i < wide_.size(); ++i) wide[i] = L'\0';
  wide_.clear();
  Empty();
}
