// The lines that name what the option readers ignore or read otherwise than written: unknown
// names, numbers that do not parse or lie outside what the publish uses, the stamp image and an
// output that asks for a package.
#include "OptionWarnings.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BatchArguments.h"
#include "Paths.h"
#include "PublishOptionTable.h"
#include "TessellationQuality.h"

namespace {

bool startsWithNoCase(const char* text, const char* prefix) {
  size_t length = std::strlen(prefix);
  return std::strlen(text) >= length &&
         ProEString(text).Left(int(length)).CompareNoCase(prefix) == 0;
}

bool isPathArgument(const char* text) {
  return startsWithNoCase(text, "+input=") || startsWithNoCase(text, "+output=");
}

bool isHeadlessSwitch(const char* text) {
  return ProEString(text).CompareNoCase("+batchvdrw") == 0;
}

std::string lowered(const char* text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Edits (insert, delete, replace) between two short texts.
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// "X is no option", with the name among `names` that is a slip of a few letters away.
ProEString unknownOption(const char* written, const std::vector<const char*>& names) {
  // A value is no part of the name: "+ouput=a.prt" is compared as "+ouput=".
  std::string name = lowered(written);
  if (size_t equals = name.find('='); equals != std::string::npos) name.resize(equals + 1);
  const char* nearest = nullptr;
  size_t best = 3;  // at most two slips
  for (const char* candidate : names) {
    std::string known = lowered(candidate);
    size_t distance = editDistance(name, known);
    if (distance < best && distance * 3 <= known.size()) {
      best = distance;
      nearest = candidate;
    }
  }
  if (!nearest) return ProEString("%s is no option; ignored", written);
  return ProEString("%s is no option; did you mean %s?", written, nearest);
}

// A number as the readers take it (white space and a sign first, digits, nothing after), or
// whether it was read otherwise: no digits, other text after them, or beyond the int range.
bool isWholeNumber(const char* text) {
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  bool digits = end != text && std::isdigit(static_cast<unsigned char>(end[-1]));
  return digits && *end == '\0' && errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
}

// The lines for the value `value` of the value option `option` ("+tessellation"), quoted as
// `written`.
std::vector<ProEString> valueWarnings(const char* option, const char* written, const char* value) {
  std::vector<ProEString> lines;
  int number = argumentNumber(value);
  bool whole = isWholeNumber(value);
  if (std::strcmp(option, "+tessellation") == 0) {
    // What the mesh is made with: 0 stands for the default, the rest is kept to 0..100.
    int quality = number == 0 ? kDefaultQuality : std::clamp(number, 0, kMaxQuality);
    if (!whole)
      lines.push_back(ProEString("%s: '%s' is no whole number; quality %d used", written, value,
                                 quality));
    else if (quality != number && number != 0)
      lines.push_back(ProEString("%s: the quality goes from 0 to %d; %d used", written,
                                 kMaxQuality, quality));
  } else if (std::strcmp(option, "+stampalignment") == 0) {
    int alignment = std::max(number, 0);
    if (!whole)
      lines.push_back(ProEString("%s: '%s' is no whole number; stamp alignment %d used", written,
                                 value, alignment));
    else if (number < 0)
      lines.push_back(ProEString("%s: the stamp alignment is 0 or more; 0 used", written));
  }
  return lines;
}

// Why the stamp image cannot be read; empty when it can.
ProEString unreadableBecause(const char* path) {
  if (!path || !*path) return "no stamp image is given (+stampfile=FILE)";
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return ProEString("the stamp image %s does not exist", path);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    return ProEString("the stamp image %s is a folder", path);
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ProEString("the stamp image %s cannot be read", path);
  CloseHandle(file);
  return ProEString();
}

// A headless publish writes a viewer file; packages are made by the Save dialog.
std::vector<ProEString> outputWarnings(const char* written, const char* path) {
  ProEString output(path);
  if (!endsWithNoCase(output, ".zip") && !endsWithNoCase(output, ".exe")) return {};
  return {ProEString(
      "%s: a publish without a user writes a viewer file (its type's extension is added), not "
      "a package",
      written)};
}

void append(std::vector<ProEString>& lines, const std::vector<ProEString>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
}

}  // namespace

std::vector<ProEString> headlessArgumentWarnings(int argc, char** argv) {
  std::vector<ProEString> lines;
  std::vector<const char*> names = commandLineOptionArguments();
  names.insert(names.end(), {"+batchvdrw", "+input=", "+output="});
  for (int i = 0; argv && i < argc && argv[i]; ++i) {
    const char* text = argv[i];
    if (text[0] != '+' || isHeadlessSwitch(text) || startsWithNoCase(text, "+input=")) continue;
    if (startsWithNoCase(text, "+output=")) {
      append(lines, outputWarnings(text, text + std::strlen("+output=")));
    } else if (const char* option = commandLineOptionOf(text)) {
      append(lines, valueWarnings(option, text, argumentValue(text, std::strlen(option) + 1)));
    } else {
      lines.push_back(unknownOption(text, names));
    }
  }
  PublishOptions read = newPublishOptions(OptionRoad::kCommandLine);
  parseBatchArguments(argc, argv, &read);
  append(lines, stampWarnings(read));
  return lines;
}

std::vector<ProEString> argumentsWithoutHeadlessSwitch(int argc, char** argv) {
  std::vector<ProEString> found;
  for (int i = 0; argv && i < argc && argv[i]; ++i) {
    if (isPathArgument(argv[i]) || commandLineOptionOf(argv[i])) found.push_back(argv[i]);
  }
  return found;
}

std::vector<ProEString> jlinkArgumentWarnings(const char* name, const char* value) {
  ProEString written("%s=%s", name, value);
  if (std::strcmp(name, "inputFile") == 0) return {};
  if (std::strcmp(name, "outputFile") == 0) return outputWarnings(written, value);
  const char* option = jlinkOptionOf(name);
  if (!option) {
    std::vector<const char*> names = jlinkOptionNames();
    names.insert(names.end(), {"inputFile", "outputFile"});
    return {unknownOption(name, names)};
  }
  // The value is read as on the command line: the number follows the option's name and one
  // separator ("+tessellation=50").
  return valueWarnings(option, written, argumentValue(value, std::strlen(option) + 1));
}

std::vector<ProEString> stampWarnings(const PublishOptions& options) {
  if (options.stamp == 1) {
    ProEString reason = unreadableBecause(options.stampFile);
    if (reason.IsEmpty()) return {};
    return {ProEString("+Stamp: %s; the file is published without a stamp", reason.GetString())};
  }
  if (options.stampFile && *options.stampFile)
    return {"+stampfile puts no stamp into the file without +Stamp"};
  return {};
}
