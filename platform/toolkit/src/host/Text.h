// Text helpers of the simulated host: UTF-8 <-> wide conversion (the host's narrow texts are
// UTF-8, as the ANSI code page is here), copying into the toolkit's fixed buffers, case folding.
#pragma once

#include <string>

namespace vexhost {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& wide);

// Copies `text` into a buffer of `size` characters, cut to size - 1 and always terminated.
void copyToBuffer(const std::wstring& text, wchar_t* buffer, size_t size);

std::wstring lowerCase(std::wstring text);
std::string lowerCase(std::string text);

// `s` without the spaces, tabs and carriage returns at either end (lines of the host's files).
std::string trim(const std::string& s);

}  // namespace vexhost
