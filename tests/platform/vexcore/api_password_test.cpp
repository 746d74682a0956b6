// VXPassword::isValid: printable ASCII without blanks, 4 to 32 characters; a bad character is
// reported before a bad length.
#include <gtest/gtest.h>

#include <string>

#include "vexcore/VXPassword.h"

namespace {

// One case: name gives the test's suffix, and null passes a null pointer in place of text,
// ignoring text.
struct PasswordCase {
  const char* name;
  std::string text;
  bool null;
  PasswordStatus expected;
};

// On a failure, gtest prints the case name rather than the struct's raw bytes.
void PrintTo(const PasswordCase& c, std::ostream* os) { *os << c.name; }

class PasswordRule : public ::testing::TestWithParam<PasswordCase> {};

TEST_P(PasswordRule, GivesTheStatus) {
  const PasswordCase& c = GetParam();
  EXPECT_EQ(VXPassword::isValid(c.null ? nullptr : c.text.c_str(), nullptr), c.expected);
}

// The cases pin both length bounds: 4 and 32 pass, 3 and 33 fail. Empty and null count as bad
// length. Blank, tab, bytes above 127 and DEL count as bad characters. "a b" is both too short and
// blanked, and it must report the character.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordRule,
    ::testing::Values(
        PasswordCase{"FourCharacters", "abcd", false, PASSWORD_VALID},
        PasswordCase{"ThirtyTwoCharacters", std::string(32, 'x'), false, PASSWORD_VALID},
        PasswordCase{"PunctuationAndDigits", "P@ss~w0rd!{}", false, PASSWORD_VALID},
        PasswordCase{"ThreeCharacters", "abc", false, PASSWORD_BAD_LENGTH},
        PasswordCase{"ThirtyThreeCharacters", std::string(33, 'x'), false, PASSWORD_BAD_LENGTH},
        PasswordCase{"Empty", "", false, PASSWORD_BAD_LENGTH},
        PasswordCase{"Null", "", true, PASSWORD_BAD_LENGTH},
        PasswordCase{"Blank", "pass word", false, PASSWORD_BAD_CHARACTER},
        PasswordCase{"Tab", "pass\tword", false, PASSWORD_BAD_CHARACTER},
        PasswordCase{"NonAscii", "passw\xc3\xb6rd", false, PASSWORD_BAD_CHARACTER},
        PasswordCase{"Delete", "pass\x7fword", false, PASSWORD_BAD_CHARACTER},
        PasswordCase{"BadCharacterBeforeLength", "a b", false, PASSWORD_BAD_CHARACTER}),
    [](const ::testing::TestParamInfo<PasswordCase>& info) { return std::string(info.param.name); });

}  // namespace
