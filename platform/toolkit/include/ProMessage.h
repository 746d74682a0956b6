/* The host's message area. Messages are keys of a message file in the plug-in's text folder
 * (format in platform/toolkit/README.md); the host formats them with their arguments. */
#pragma once

#include "ProToolkit.h"

PRO_BEGIN_C_DECLS

/* Shows the message `key` of the message file `file`. Arguments follow the placeholders of the
 * message text in order: %Ns or %Nw take a wide text (const wchar_t*), %Nd a pointer to int,
 * %Nf a pointer to double (N is the argument's index, from 0). PRO_TK_MSG_NOT_FOUND when the
 * file or the key is missing (the call is still logged). */
ProError ProMessageDisplay(const wchar_t* file, const char* key, ...);
/* Formats the message `key` of the message file `file` with its arguments (as
 * ProMessageDisplay) into `buffer`, cut to fit, without showing it. PRO_TK_MSG_NOT_FOUND when the
 * file or the key is missing (the buffer is then empty). */
ProError ProMessageToBuffer(ProLine buffer, const wchar_t* file, const char* key, ...);
/* Clears the message area. */
ProError ProMessageClear(void);
/* Reads a line the user types in the message area into `buffer` (at most max_len - 1
 * characters and the zero). PRO_TK_MSG_USER_QUIT when the user enters nothing. */
ProError ProMessageStringRead(int max_len, wchar_t* buffer);

PRO_END_C_DECLS
