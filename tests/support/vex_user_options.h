// Reading the user's export options (HKCU\Software\Vextra\PROEOptions) through the Windows
// stand-in of the test process, from the registry file that VEXTRA_REGISTRY names.
#pragma once

#include <windows.h>

#include <string>

namespace vextest {

inline constexpr const char* kUserOptionsKey = "Software\\Vextra\\PROEOptions";

// A number; -1000 when the key or the value is missing, or the value is no number.
inline long userOptionNumber(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kUserOptionsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return -1000;
  DWORD value = 0, size = sizeof(value), type = 0;
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value)) return -1000;
  return static_cast<LONG>(value);
}

// A text; "(no key)" when the key is missing, "(missing)" when the value is missing or no text.
inline std::string userOptionText(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kUserOptionsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return "(no key)";
  char buffer[2048] = {};
  DWORD size = sizeof(buffer) - 1, type = 0;
  LONG status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_SZ ? std::string(buffer) : "(missing)";
}

}  // namespace vextest
