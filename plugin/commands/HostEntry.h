// What the host's command line asks of the plug-in at load: the headless switch and the input
// and output paths of a headless publish.
#pragma once

#include "ProEString.h"

struct HostArguments {
  bool headless = false;
  ProEString inputPath;
  ProEString outputPath;
};

// Scans the arguments while the count lasts and the texts are not null: "+batchvdrw" (the whole
// argument, any case) sets the headless switch; "+input=" and "+output=" (any case) give the
// paths that follow, with every double quote removed. A later occurrence replaces an earlier.
HostArguments scanHostArguments(int argc, char** argv);
