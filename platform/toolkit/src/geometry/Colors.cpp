// Table of the host's system colours.
#include "Colors.h"

namespace vexhost {
namespace {

// The table is indexed by host colour code, so the order of its entries is the code. Index 3 is
// "background" and index 10 is "curve", as the header states.
const HostColor kMap[kHostColorCount] = {
    {"letter", {1.0, 1.0, 0.0}},    {"highlight", {1.0, 0.0, 0.0}},
    {"drawing", {0.0, 0.0, 0.0}},   {"background", {0.8, 0.85, 0.9}},
    {"half_tone", {0.5, 0.5, 0.5}}, {"edge_highlight", {0.0, 0.7, 0.7}},
    {"dimmed", {0.6, 0.6, 0.6}},    {"error", {1.0, 0.0, 0.0}},
    {"warning", {1.0, 0.6, 0.0}},   {"sheetmetal", {0.5, 0.6, 0.8}},
    {"curve", {0.1, 0.3, 0.8}},     {"presel_highlight", {0.0, 0.6, 1.0}},
    {"selected", {0.0, 1.0, 0.0}},  {"secondary_selected", {0.5, 1.0, 0.5}},
    {"preview", {1.0, 0.5, 0.0}},   {"secondary_preview", {1.0, 0.8, 0.5}},
    {"datum", {0.7, 0.55, 0.1}},    {"quilt", {0.9, 0.4, 0.7}},
};

}  // namespace

const HostColor& hostColor(int code) {
  // Any code out of range falls back to code 2, "drawing" (black). For example, -1 and 18 both
  // give black.
  if (code < 0 || code >= kHostColorCount) code = 2;
  return kMap[code];
}

// This is a linear, case-sensitive exact match: "Curve" gives -1.
int hostColorCode(const std::string& name) {
  for (int i = 0; i < kHostColorCount; ++i)
    if (name == kMap[i].name) return i;
  return -1;
}

}  // namespace vexhost
