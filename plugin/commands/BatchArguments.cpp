// The option arguments of a headless start: the host's arguments walked while the count lasts,
// each applied through the option table.
#include "BatchArguments.h"

#include "PublishOptionTable.h"

bool parseBatchArguments(int argc, char** argv, PublishOptions* options) {
  resetOptionFields(*options, OptionRoad::kCommandLine);
  // The host's own arguments, the headless switch and the paths are no options: ignored.
  for (int i = 0; argv && i < argc && argv[i]; ++i) applyCommandLineOption(argv[i], *options);
  return true;
}
