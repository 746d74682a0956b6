// Text conversion: MultiByteToWideChar and WideCharToMultiByte with UTF-8 as every narrow code
// page, independent of installed locales and LANG; GetThreadLocale.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "internal.h"
#include "text_codec.h"

namespace vexwin {

// Each failure path moves *pos by exactly one byte, so a caller's loop always makes progress and
// picks up again at the next byte.
bool decodeUtf8(const char* text, size_t length, size_t* pos, char32_t* codePoint) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // Lead bytes 0x80 to 0xC1 and 0xF5 upward are rejected at once: they are continuation bytes, or
  // leads that can only give overlong or out-of-range values.
  unsigned char lead = byte(*pos);
  int extra = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    *codePoint = lead;
    ++*pos;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++*pos;
    return false;
  }
  // The last continuation byte sits at *pos + extra, so it must lie below length; a sequence cut
  // off by the end of the text fails here.
  if (*pos + extra >= length) {
    ++*pos;
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    unsigned char c = byte(*pos + i);
    if ((c & 0xC0) != 0x80) {
      ++*pos;
      return false;
    }
    // Example: E2 82 AC starts with cp 2, then (2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC.
    cp = (cp << 6) | (c & 0x3F);
  }
  // Rejects overlong forms such as E0 80 80 (cp 0, under the minimum 0x800), values past U+10FFFF
  // from F4 leads, and UTF-16 surrogate values.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++*pos;
    return false;
  }
  *pos += extra + 1;
  *codePoint = cp;
  return true;
}

// Example: U+00E9 takes the two-byte branch, giving 0xC0 | 3 = C3 and then 0x80 | 0x29 = A9.
void appendUtf8(std::string* out, char32_t cp) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Walks the character ends and keeps the last one that still leaves a byte for the terminator.
// Example: "aé" into size 3 fits 'a' (pos 1), but é would need 4, so one byte is copied.
size_t copyFitting(const std::string& text, char* out, size_t size) {
  size_t keep = 0, pos = 0;
  while (pos < text.size()) {
    char32_t cp;
    // Invalid bytes still advance one at a time, so each counts as a one-byte character here.
    decodeUtf8(text.data(), text.size(), &pos, &cp);
    if (pos + 1 > size) break;
    keep = pos;
  }
  std::memcpy(out, text.data(), keep);
  out[keep] = 0;
  return keep;
}

std::string foldCase(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t start = pos;
    char32_t cp;
    if (!decodeUtf8(text.data(), text.size(), &pos, &cp)) {
      // Bytes of an undecodable sequence are copied unchanged rather than replaced, so folding
      // never alters text it cannot read.
      out.append(text, start, pos - start);
      continue;
    }
    // ASCII A to Z and U+00C0 to U+00DE move up by 32, e.g. É U+00C9 becomes é U+00E9; U+00D7 is
    // skipped because it and U+00F7 are not letters.
    if (cp >= 'A' && cp <= 'Z')
      cp += 32;
    else if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
      cp += 32;
    appendUtf8(&out, cp);
  }
  return out;
}

namespace {

// Every accepted code page is decoded and encoded as UTF-8; any other value fails as an invalid
// parameter.
bool knownCodePage(UINT codePage) {
  return codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP ||
         codePage == CP_UTF8;
}

// 0 means unset, which sends GetThreadLocale on to the environment variable.
std::atomic<LCID> gThreadLocale{0};

}  // namespace
}  // namespace vexwin

using namespace vexwin;

extern "C" {

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
  // Rejects a zero length, lengths below -1, a negative output size, and a missing buffer when a
  // size is given.
  if (!knownCodePage(CodePage) || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 ||
      cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr))
    return fail(ERROR_INVALID_PARAMETER, 0);
  // With -1 the terminator is counted, so the result includes the wide 0 as well.
  size_t length = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : size_t(cbMultiByte);
  std::vector<wchar_t> wide;
  wide.reserve(length);
  size_t pos = 0;
  while (pos < length) {
    char32_t cp;
    if (!decodeUtf8(lpMultiByteStr, length, &pos, &cp)) {
      if (dwFlags & MB_ERR_INVALID_CHARS) return fail(ERROR_NO_UNICODE_TRANSLATION, 0);
      // Without MB_ERR_INVALID_CHARS each bad byte becomes its own U+FFFD, because decodeUtf8
      // skips one byte per failure.
      cp = 0xFFFD;
    }
    wide.push_back(static_cast<wchar_t>(cp));
  }
  if (cchWideChar == 0) return static_cast<int>(wide.size());
  if (wide.size() <= size_t(cchWideChar)) {
    // Adds no terminator of its own; the output ends in 0 only when the input length covered one.
    std::memcpy(lpWideCharStr, wide.data(), wide.size() * sizeof(wchar_t));
    return static_cast<int>(wide.size());
  }
  // Too small: whole characters that fit and a terminator, so a caller that ignores the
  // failure still holds a terminated text; the call fails as on Windows.
  size_t keep = size_t(cchWideChar) - 1;
  std::memcpy(lpWideCharStr, wide.data(), keep * sizeof(wchar_t));
  lpWideCharStr[keep] = 0;
  return fail(ERROR_INSUFFICIENT_BUFFER, 0);
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
  // CP_UTF8 takes no default character or used-default flag, so passing either pointer with it is
  // an invalid parameter.
  if (!knownCodePage(CodePage) || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 ||
      cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr) ||
      (CodePage == CP_UTF8 && (lpDefaultChar || lpUsedDefaultChar)))
    return fail(ERROR_INVALID_PARAMETER, 0);
  if (lpUsedDefaultChar) *lpUsedDefaultChar = FALSE;
  size_t length = cchWideChar == -1 ? std::wcslen(lpWideCharStr) + 1 : size_t(cchWideChar);
  // Only the first byte of lpDefaultChar is used; a null or empty one gives "?".
  std::string defaultText = lpDefaultChar && *lpDefaultChar ? std::string(1, *lpDefaultChar) : "?";
  // Each character's bytes, kept apart so that truncation never cuts one.
  std::vector<std::string> pieces;
  pieces.reserve(length);
  size_t total = 0;
  for (size_t i = 0; i < length; ++i) {
    char32_t cp = static_cast<char32_t>(lpWideCharStr[i]);
    // A UTF-16 pair held in two wide characters is one character.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length) {
      char32_t low = static_cast<char32_t>(lpWideCharStr[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high half with no
        // low half after it stays alone and is treated as invalid below.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    std::string piece;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      if (CodePage == CP_UTF8) {
        if (dwFlags & WC_ERR_INVALID_CHARS) return fail(ERROR_NO_UNICODE_TRANSLATION, 0);
        appendUtf8(&piece, 0xFFFD);
      } else {
        piece = defaultText;
        if (lpUsedDefaultChar) *lpUsedDefaultChar = TRUE;
      }
    } else {
      appendUtf8(&piece, cp);
    }
    total += piece.size();
    pieces.push_back(std::move(piece));
  }
  if (cbMultiByte == 0) return static_cast<int>(total);
  if (total <= size_t(cbMultiByte)) {
    char* out = lpMultiByteStr;
    for (const auto& p : pieces)
      out = static_cast<char*>(std::memcpy(out, p.data(), p.size())) + p.size();
    return static_cast<int>(total);
  }
  // One byte is held back for the terminator; whole pieces fill the rest in order until the next
  // one would not fit.
  size_t room = size_t(cbMultiByte) - 1;
  size_t used = 0;
  for (const auto& p : pieces) {
    if (used + p.size() > room) break;
    std::memcpy(lpMultiByteStr + used, p.data(), p.size());
    used += p.size();
  }
  lpMultiByteStr[used] = 0;
  return fail(ERROR_INSUFFICIENT_BUFFER, 0);
}

LCID GetThreadLocale(void) {
  // A locale stored by SetThreadLocale wins; until then the variable is read again on each call.
  if (LCID set = gThreadLocale.load()) return set;
  if (const char* value = std::getenv("VEXTRA_THREAD_LOCALE")) {
    char* end = nullptr;
    // Base 0 accepts decimal, 0x hex or leading-0 octal; text that parses to nothing, or to 0, is
    // ignored.
    unsigned long lcid = std::strtoul(value, &end, 0);
    if (end != value && lcid != 0) return static_cast<LCID>(lcid);
  }
  return 0x0409;
}

BOOL SetThreadLocale(LCID Locale) {
  // Storing 0 clears the setting, so GetThreadLocale goes back to the variable or its default.
  gThreadLocale.store(Locale);
  return TRUE;
}

}  // extern "C"
