// VXPassword: checks a file password a user typed. The rule: 4 to 32 characters, each printable
// ASCII other than the blank (0x21 to 0x7E). A character outside that set gives 1 (checked first),
// a length outside 4..32 gives 2 (a null text has length 0), otherwise 0.
#pragma once

enum PasswordStatus {
  PASSWORD_VALID = 0,
  PASSWORD_BAD_CHARACTER = 1,
  PASSWORD_BAD_LENGTH = 2,
};

class VXPassword {
 public:
  static constexpr int kMinLength = 4;
  static constexpr int kMaxLength = 32;
  // `reserved` is not used (callers pass null).
  static PasswordStatus isValid(const char* password, const void* reserved = nullptr);
};
