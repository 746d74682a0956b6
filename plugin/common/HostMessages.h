// Messages to the user: the host's message area (showMessage, showWarning) and a Windows message
// box built from a string resource with placeholders (showMessageBox).
#pragma once

#include <vector>

#include "ProEString.h"

// With a null or empty key, clears the host's message area; otherwise shows the message `key`
// of "pm_messages.txt" with one argument, the wide copy of `argument`. Returns the host's
// status.
int showMessage(const char* key, const ProEString& argument = ProEString());

// Shows the message `key` as showMessage does and, on the roads no user watches (export mode 3:
// headless, J-Link and batch publishing), also writes its text as a line on standard error, so
// that what a publish leaves out is never silent. Returns the host's status of the display.
int showWarning(const char* key, const ProEString& argument);

// The highest single digit that follows a '%' in the text; 0 when there is none.
int getFormatArgCount(const ProEString& text);

// Loads string resource `resourceId`, puts the texts into its %1 to %9 placeholders and shows
// a message box titled "Vextra" of the given type; returns the box's answer. Placeholders for
// which fewer texts were given stay empty: only the texts given are ever read.
int showMessageBox(UINT resourceId, UINT type, const std::vector<ProEString>& texts);
