// The checks of a headless start's option arguments: which texts are options, the numbers of
// the value options, and the stamp image they name.
#include "HeadlessArgumentCheck.h"

#include <windows.h>

#include <cctype>
#include <cstring>

#include "PublishOptionTable.h"
#include "TessellationQuality.h"

namespace {

bool startsWithNoCase(const char* text, const char* prefix) {
  size_t length = std::strlen(prefix);
  // The length test comes first, so a text shorter than the prefix never matches: "+in" is not
  // taken as "+input=".
  return std::strlen(text) >= length &&
         ProEString(text).Left(int(length)).CompareNoCase(prefix) == 0;
}

bool isPathArgument(const char* text) {
  return startsWithNoCase(text, "+input=") || startsWithNoCase(text, "+output=");
}

bool isHeadlessSwitch(const char* text) {
  return ProEString(text).CompareNoCase("+batchvdrw") == 0;
}

// The value after a value option's name and its one separator character.
const char* valueOf(const char* argument, const char* name) {
  // For "+tessellation=60" this skips 13 + 1 = 14 characters and gives "60".
  return argumentValue(argument, std::strlen(name) + 1);
}

// A whole decimal number without sign, at most `digits` long; -1 otherwise.
long wholeNumber(const char* text, size_t digits) {
  size_t length = std::strlen(text);
  // The length limit is applied before any digit is read, so at most nine digits ever reach the
  // sum and 999999999 still fits a long; "1000" with three digits gives -1.
  if (length == 0 || length > digits) return -1;
  long value = 0;
  for (size_t i = 0; i < length; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

ProEString optionList() {
  ProEString list;
  for (const char* name : commandLineOptionArguments()) {
    // A separator goes before every name but the first.
    if (!list.IsEmpty()) list += ", ";
    list += name;
    if (std::strcmp(name, "+tessellation") == 0) list += "=N";
    if (std::strcmp(name, "+stampfile") == 0) list += "=FILE";
    if (std::strcmp(name, "+stampalignment") == 0) list += "=N";
  }
  return list;
}

}  // namespace

ArgumentCheck checkHeadlessArguments(int argc, char** argv) {
  ArgumentCheck check;
  bool stamp = false;
  const char* stampFile = nullptr;
  // The scan ends at the count or at the first null text, whichever comes first.
  for (int i = 0; argv && i < argc && argv[i]; ++i) {
    const char* text = argv[i];
    if (text[0] != '+' || isHeadlessSwitch(text) || isPathArgument(text)) continue;
    // A new record for each text: the option is applied only to learn whether the text is one, and
    // what it sets is thrown away.
    PublishOptions scratch = newPublishOptions(OptionRoad::kCommandLine);
    if (!applyCommandLineOption(text, scratch)) {
      check.refusal = ProEString("%s is no option argument; the options are ", text) + optionList();
      return check;
    }
    if (startsWithNoCase(text, "+tessellation")) {
      long quality = wholeNumber(valueOf(text, "+tessellation"), 3);
      // "+tessellation=60" gives 60 and passes; "+tessellation=abc" or an empty value gives -1 and
      // is refused.
      if (quality < 0 || quality > kMaxQuality) {
        check.refusal = ProEString(
            "%s: give the quality as a whole number from 0 to %d "
            "(+tessellation=60)",
            text, kMaxQuality);
        return check;
      }
    } else if (startsWithNoCase(text, "+stampalignment")) {
      if (wholeNumber(valueOf(text, "+stampalignment"), 9) < 0) {
        check.refusal = ProEString(
            "%s: give the stamp alignment as a whole number "
            "(+stampalignment=3)",
            text);
        return check;
      }
    } else if (startsWithNoCase(text, "+stampfile")) {
      // A later "+stampfile" replaces an earlier one; only the last is checked.
      stampFile = valueOf(text, "+stampfile");
    } else if (ProEString(text).CompareNoCase("+Stamp") == 0) {
      stamp = true;
    }
  }
  // The stamp is checked only after the whole scan, since "+Stamp" and "+stampfile" may come in
  // either order. The first refusal ends the check, so at most one is reported.
  if (stampFile) {
    DWORD attributes = GetFileAttributesA(stampFile);
    // An empty name is refused here, whatever the attribute call gave for it.
    if (!*stampFile) {
      check.refusal = "+stampfile names no file: give the stamp image as +stampfile=FILE";
    } else if (attributes == INVALID_FILE_ATTRIBUTES) {
      check.refusal = ProEString("the stamp image %s (+stampfile) does not exist", stampFile);
    } else if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      check.refusal = ProEString("the stamp image %s (+stampfile) is a folder", stampFile);
    } else if (!stamp) {
      check.warnings.push_back("+stampfile puts no stamp into the file without +Stamp");
    }
  } else if (stamp) {
    check.refusal = "+Stamp needs the stamp image: add +stampfile=FILE";
  }
  return check;
}

std::vector<ProEString> argumentsWithoutHeadlessSwitch(int argc, char** argv) {
  std::vector<ProEString> found;
  for (int i = 0; argv && i < argc && argv[i]; ++i) {
    PublishOptions scratch = newPublishOptions(OptionRoad::kCommandLine);
    // The paths are kept whatever their values; other texts only when they are option arguments.
    if (isPathArgument(argv[i]) || applyCommandLineOption(argv[i], scratch))
      found.push_back(argv[i]);
  }
  return found;
}
