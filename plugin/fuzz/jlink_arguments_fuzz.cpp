// Fuzz target of the J-Link arguments: lines of the input are named arguments ("label=value"; a
// line starting with '#' carries a number instead of a text), labels as long as they come and
// unterminated when they fill the host's name field. The record gets the J-Link defaults and
// what the arguments change, and the paths and the stamp file point into the values given.
#include <ProToolkitDll.h>
#include <ProValue.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "JlinkEntry.h"
#include "argument_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ProArgument> arguments;
  std::vector<std::unique_ptr<char[]>> values;
  std::vector<const char*> texts;
  std::size_t start = 0;
  while (start <= text.size() && arguments.size() < 64) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    ProArgument argument{};
    bool number = !line.empty() && line[0] == '#';
    std::size_t equals = line.find('=');
    std::string label = line.substr(number ? 1 : 0, equals == std::string::npos ? std::string::npos
                                                                                 : equals - (number ? 1 : 0));
    std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
    // The label fills the name field as far as it goes, without a terminator when it is full.
    for (std::size_t i = 0; i < label.size() && i < PRO_NAME_SIZE; ++i)
      argument.label[i] = wchar_t(static_cast<unsigned char>(label[i]));
    if (number) {
      argument.value.type = PRO_VALUE_TYPE_INT;
      argument.value.v.i = int(value.size());
    } else {
      values.push_back(std::make_unique<char[]>(value.size() + 1));
      value.copy(values.back().get(), value.size());
      values.back()[value.size()] = '\0';
      argument.value.type = PRO_VALUE_TYPE_STRING;
      argument.value.v.s = values.back().get();
      texts.push_back(values.back().get());
    }
    arguments.push_back(argument);
  }
  PublishOptions options;
  const char* input = nullptr;
  const char* output = nullptr;
  readJlinkArguments(arguments.data(), int(arguments.size()), &options, &input, &output);
  fuzzcheck::checkRecord(options, texts);
  if ((input && !fuzzcheck::pointsInto(input, texts)) ||
      (output && !fuzzcheck::pointsInto(output, texts)) || options.version != kRecordVersion)
    std::abort();
  return 0;
}
