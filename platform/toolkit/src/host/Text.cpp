// UTF-8 <-> wide conversion and buffer copies for the simulated host.
#include "host/Text.h"

#include <cwctype>

namespace vexhost {

std::wstring widen(const std::string& s) {
  std::wstring out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A byte that cannot start a sequence keeps 0xFFFD and consumes one byte.
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2, cp = c & 0x1F;
    } else if ((c >> 4) == 0xE) {
      len = 3, cp = c & 0x0F;
    } else if ((c >> 3) == 0x1E) {
      len = 4, cp = c & 0x07;
    }
    if (len > 1) {
      // A sequence cut off by the end of the text gives one U+FFFD for its lead byte, and decoding
      // resumes after that byte.
      if (i + len > s.size()) {
        cp = 0xFFFD, len = 1;
      } else {
        for (size_t k = 1; k < len; ++k) {
          unsigned char d = static_cast<unsigned char>(s[i + k]);
          if ((d >> 6) != 0x2) {
            // The lead byte and the continuations already read become one U+FFFD, and the bad byte
            // is decoded again as the start of the next step.
            cp = 0xFFFD, len = k;
            break;
          }
          cp = (cp << 6) | (d & 0x3F);
        }
      }
    }
    out.push_back(static_cast<wchar_t>(cp));
    i += len;
  }
  return out;
}

std::string narrow(const std::wstring& w) {
  std::string out;
  for (wchar_t wc : w) {
    char32_t cp = static_cast<char32_t>(wc);
    // Surrogates and values past U+10FFFF are written as '?'.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = '?';
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // U+00E9 takes this branch: 0xE9 >> 6 gives the byte 0xC3, and 0xE9 & 0x3F gives 0xA9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

void copyToBuffer(const std::wstring& text, wchar_t* buffer, size_t size) {
  if (!buffer || size == 0) return;
  // Size 4 with "abcdef" copies "abc" and then the terminator.
  size_t n = text.size() < size - 1 ? text.size() : size - 1;
  text.copy(buffer, n);
  buffer[n] = L'\0';
}

std::wstring lowerCase(std::wstring text) {
  // towlower follows the current C locale, while the narrow overload below folds ASCII A to Z
  // only.
  for (auto& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return text;
}

std::string lowerCase(std::string text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  // A line of only blanks gives an empty string.
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace vexhost
