// VXPassword: the password rule (printable ASCII without blanks, 4 to 32 characters).
#include "vexcore/VXPassword.h"

#include <cstring>

PasswordStatus VXPassword::isValid(const char* password, const void* /*reserved*/) {
  if (!password) return PASSWORD_BAD_LENGTH;
  size_t length = 0;
  for (const char* p = password; *p; ++p, ++length) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x21 || c > 0x7E) return PASSWORD_BAD_CHARACTER;
  }
  if (length < static_cast<size_t>(kMinLength) || length > static_cast<size_t>(kMaxLength))
    return PASSWORD_BAD_LENGTH;
  return PASSWORD_VALID;
}
