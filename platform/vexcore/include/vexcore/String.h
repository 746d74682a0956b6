// String: the scene library's text, narrow UTF-8 (the stand-in's ANSI code page). A null text
// is the empty text.
#pragma once

#include <string>

class String {
 public:
  String() = default;
  String(const char* text) : s_(text ? text : "") {}  // NOLINT: implicit, as callers pass texts
  String(const std::string& text) : s_(text) {}       // NOLINT

  String& operator=(const char* text) {
    s_ = text ? text : "";
    return *this;
  }

  const char* c_str() const { return s_.c_str(); }
  const std::string& str() const { return s_; }
  size_t length() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  bool operator==(const String& o) const { return s_ == o.s_; }
  bool operator!=(const String& o) const { return s_ != o.s_; }

 private:
  std::string s_;
};
