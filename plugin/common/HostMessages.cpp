// Messages to the user: the host's message area and the resource-based message box.
#include "HostMessages.h"

#include <ProMessage.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "ExportMode.h"
#include "ProEExportSettings.h"

int showMessage(const char* key, const ProEString& argument) {
  if (key == nullptr || *key == '\0') return ProMessageClear();
  return ProMessageDisplay(L"pm_messages.txt", key, argument.getWideString());
}

int showWarning(const char* key, const ProEString& argument) {
  int status = showMessage(key, argument);
  if (!key || !*key || ProEExportSettings::getInstance()->getExportMode() != kExportUnattended)
    return status;
  ProLine line = L"";
  if (ProMessageToBuffer(line, L"pm_messages.txt", key, argument.getWideString()) !=
      PRO_TK_NO_ERROR)
    return status;
  // A host line holds PRO_LINE_SIZE characters; a full one may have cut the argument (a long
  // name or path), which then follows whole.
  if (std::wcslen(line) >= PRO_LINE_SIZE - 1)
    std::fprintf(stderr, "Vextra: %s... [%s]\n", ProEString(line).GetString(),
                 argument.GetString());
  else
    std::fprintf(stderr, "Vextra: %s\n", ProEString(line).GetString());
  std::fflush(stderr);
  return status;
}

int getFormatArgCount(const ProEString& text) {
  int highest = 0;
  for (int i = 0; i + 1 < text.GetLength(); ++i) {
    char next = text[i + 1];
    if (text[i] == '%' && next >= '0' && next <= '9') highest = std::max(highest, next - '0');
  }
  return highest;
}

int showMessageBox(UINT resourceId, UINT type, const std::vector<ProEString>& texts) {
  ProEString pattern;
  pattern.LoadString(resourceId);
  // As many texts as the pattern asks for, but never more than were given.
  const size_t count = std::min(static_cast<size_t>(getFormatArgCount(pattern)), texts.size());

  ProEString message;
  for (int i = 0; i < pattern.GetLength(); ++i) {
    char ch = pattern[i];
    char next = pattern.GetAt(i + 1);
    if (ch == '%' && next >= '1' && next <= '9') {
      size_t index = static_cast<size_t>(next - '1');
      if (index < count) message += texts[index];
      ++i;
    } else if (ch == '%' && next == '%') {
      message += '%';
      ++i;
    } else {
      message += ch;
    }
  }
  return MessageBoxA(nullptr, message.GetString(), "Vextra", type);
}
