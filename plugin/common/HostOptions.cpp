/*
 * Reads one host configuration option and compares its text with a value in any letter case.
 */
#include "HostOptions.h"

#include <ProConfigopt.h>

#include "ProEString.h"

std::optional<bool> hostOptionIs(const wchar_t* option, const char* value) {
  ProPath text = {};
  ProError status = ProConfigoptGet(option, text);
  // Other errors give none; a not-found option still compares the zeroed buffer.
  if (status != PRO_TK_NO_ERROR && status != PRO_TK_E_NOT_FOUND) return std::nullopt;
  return ProEString(text).CompareNoCase(value) == 0;
}
