// Test output for the plug-in's strings: failures print the text, not the object's bytes.
#pragma once

#include <ostream>

#include "ProEString.h"

inline void PrintTo(const CString& text, std::ostream* os) {
  *os << '"' << text.GetString() << '"';
}
inline void PrintTo(const ProEString& text, std::ostream* os) {
  *os << '"' << text.GetString() << '"';
}
