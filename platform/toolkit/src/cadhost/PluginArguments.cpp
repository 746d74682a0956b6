// Converting the path values of the plug-in's arguments to Windows form.
#include "cadhost/PluginArguments.h"

#include <vexwin/paths.h>

#include <cctype>

namespace vexhost {
namespace {

// Only the text is lower-cased, so the prefix must be given in lower case; "+INPUT=" then matches
// "+input=".
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

bool hasDrive(const std::string& p) {
  return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

}  // namespace

std::string convertPluginArgument(const std::string& argument) {
  size_t valueAt = 0;
  if (startsWithNoCase(argument, "+input=")) {
    // The value starts right after the prefix: 7 characters for "+input=", 8 for "+output=".
    valueAt = 7;
  } else if (startsWithNoCase(argument, "+output=")) {
    valueAt = 8;
  } else if (startsWithNoCase(argument, "+stampfile") && argument.size() > 10) {
    valueAt = 11;  // the name and one separator character
  } else {
    return argument;
  }
  std::string value = argument.substr(valueAt);
  // A lone '"' does not count as a quoted value; both ends must be quotes.
  bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  std::string path = quoted ? value.substr(1, value.size() - 2) : value;
  if (path.empty() || hasDrive(path)) return argument;
  std::string windows = windowsFormOf(path);
  // When the conversion gives an empty result, the argument is kept as given.
  if (windows.empty()) return argument;
  return argument.substr(0, valueAt) + (quoted ? "\"" + windows + "\"" : windows);
}

std::string windowsFormOf(const std::string& posixPath) {
  std::string windows = vexwin::toWindowsPath(posixPath);
  if (!windows.empty() && !posixPath.empty() && posixPath.back() == '/' && windows.back() != '\\')
    windows += '\\';
  return windows;
}

}  // namespace vexhost
