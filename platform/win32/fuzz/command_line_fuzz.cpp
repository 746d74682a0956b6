// Fuzz target of the Windows command-line splitter: any list of arguments (the input cut at its
// zero bytes) comes back from the line its quoted arguments make, and so does whatever any text
// splits into; splitting a program name off any text does not fail.
#include <vexwin/processes.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string joinQuoted(const std::vector<std::string>& arguments) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i)
    line += (i ? " " : "") + vexwin::quoteArgument(arguments[i]);
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments(1);
  for (char c : text) {
    if (c == '\0')
      arguments.emplace_back();
    else
      arguments.back() += c;
  }
  if (vexwin::splitArguments(joinQuoted(arguments)) != arguments) std::abort();

  const std::vector<std::string> split = vexwin::splitArguments(text);
  if (vexwin::splitArguments(joinQuoted(split)) != split) std::abort();
  std::string rest;
  vexwin::splitProgramName(text, &rest);
  return 0;
}
