// Reading a host configuration option that switches something on or off.
#pragma once

#include <optional>

// Whether the host option `option` is `value` in any letter case (an unset option is not); none
// when the host would not tell it.
std::optional<bool> hostOptionIs(const wchar_t* option, const char* value);
