// Fuzz target of the headless command line: the host's arguments (the input cut at its zero
// bytes, each in a buffer of its own size, so that reading past one is caught) give the headless
// switch, the paths and the publish record without reading past an argument, and the checks of
// the option arguments read them the same way.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BatchArguments.h"
#include "HostEntry.h"
#include "OptionWarnings.h"
#include "argument_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      pieces.emplace_back();
    else
      pieces.back() += char(data[i]);
  }
  std::vector<std::unique_ptr<char[]>> buffers;
  std::vector<char*> argv;
  for (const std::string& piece : pieces) {
    buffers.push_back(std::make_unique<char[]>(piece.size() + 1));
    piece.copy(buffers.back().get(), piece.size());
    buffers.back()[piece.size()] = '\0';
    argv.push_back(buffers.back().get());
  }
  HostArguments host = scanHostArguments(int(argv.size()), argv.data());
  (void)host;
  std::vector<ProEString> warnings = headlessArgumentWarnings(int(argv.size()), argv.data());
  (void)warnings;
  std::vector<ProEString> unused = argumentsWithoutHeadlessSwitch(int(argv.size()), argv.data());
  (void)unused;
  PublishOptions options;
  parseBatchArguments(int(argv.size()), argv.data(), &options);
  fuzzcheck::checkRecord(options, std::vector<const char*>(argv.begin(), argv.end()));
  return 0;
}
