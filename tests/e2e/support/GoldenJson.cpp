// Golden files: rounding, layout and the comparison that leaves the actual output beside the
// expected file.
#include "GoldenJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "vex_test_support.h"

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// kNoise is the magnitude below which a float is written as 0. The other two constants cap how
// many patch entries are listed and how many characters of each value are shown.
constexpr double kNoise = 1e-12;
constexpr size_t kDifferencesShown = 8;
constexpr size_t kValueShown = 80;

std::string dumpScalar(const ordered_json& value) {
  // Compact dump that replaces invalid UTF-8 instead of throwing, so any value can be shown.
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

bool isPlain(const ordered_json& value) {
  return !value.is_object() && !value.is_array();
}

// Writes scalars compactly and empty containers as {} or []. An array holding only scalars goes on
// one line joined by ", ". Anything else puts each member on its own line, indented two spaces
// deeper. So {"a":[1,2],"b":{}} becomes "{\n  \"a\": [1, 2],\n  \"b\": {}\n}".
void layOut(const ordered_json& value, int indent, std::string* out) {
  if (isPlain(value)) {
    *out += dumpScalar(value);
    return;
  }
  const bool object = value.is_object();
  if (value.empty()) {
    *out += object ? "{}" : "[]";
    return;
  }
  if (!object) {
    bool plain = true;
    for (const ordered_json& element : value) plain = plain && isPlain(element);
    if (plain) {
      *out += '[';
      for (size_t i = 0; i < value.size(); ++i) {
        if (i) *out += ", ";
        *out += dumpScalar(value[i]);
      }
      *out += ']';
      return;
    }
  }
  const std::string inner(indent + 2, ' ');
  *out += object ? "{\n" : "[\n";
  size_t i = 0;
  for (auto it = value.begin(); it != value.end(); ++it, ++i) {
    *out += inner;
    // The key is dumped as a JSON string, so its quotes and escapes match the rest of the file.
    if (object) *out += dumpScalar(ordered_json(it.key())) + ": ";
    layOut(it.value(), indent + 2, out);
    *out += i + 1 < value.size() ? ",\n" : "\n";
  }
  *out += std::string(indent, ' ') + (object ? "}" : "]");
}

std::string shortened(const ordered_json& value) {
  std::string text = dumpScalar(value);
  // Values longer than 80 characters are cut to 80 and followed by "...".
  return text.size() > kValueShown ? text.substr(0, kValueShown) + "..." : text;
}

// The golden value at a path of the patch (a patch may name a place it moved first).
std::string expectedAt(const ordered_json& expected, const std::string& path) {
  const ordered_json::json_pointer pointer(path);
  // Gives "?" when the path has no value in the golden data.
  return expected.contains(pointer) ? shortened(expected.at(pointer)) : "?";
}

// The first differences between the golden file's values and the actual ones, one per line.
std::string differences(const ordered_json& expected, const ordered_json& actual) {
  // `diff` builds a JSON Patch from the golden data to the actual data. An empty patch while the
  // texts differ means the values are equal but written differently.
  const ordered_json patch = ordered_json::diff(expected, actual);
  if (patch.empty()) return "the same values in another layout\n";
  std::ostringstream text;
  for (size_t i = 0; i < patch.size() && i < kDifferencesShown; ++i) {
    const ordered_json& change = patch[i];
    const std::string path = change["path"];
    text << "  " << path << ": ";
    // A removal shows the golden value, and an addition shows the new value. A replacement shows
    // both.
    if (change["op"] == "remove") {
      text << "missing (expected " << expectedAt(expected, path) << ")\n";
    } else if (change["op"] == "add") {
      text << "not expected (" << shortened(change["value"]) << ")\n";
    } else {
      text << shortened(change["value"]) << " (expected " << expectedAt(expected, path) << ")\n";
    }
  }
  // Entries past the first eight are only counted.
  if (patch.size() > kDifferencesShown)
    text << "  ... " << patch.size() - kDifferencesShown << " more\n";
  return text.str();
}

}  // namespace

ordered_json roundFloats(const ordered_json& value) {
  if (value.is_number_float()) {
    const double x = value.get<double>();
    // Anything below 1e-12 in magnitude, -0.0 included, becomes 0.0.
    if (std::fabs(x) < kNoise) return 0.0;
    char digits[32];
    // Prints to six significant digits and parses back, so 0.30000000000000004 becomes 0.3 and
    // 1234567.8 becomes 1234570. Integers are not floats and pass through untouched.
    std::snprintf(digits, sizeof digits, "%.6g", x);
    return std::strtod(digits, nullptr);
  }
  if (isPlain(value)) return value;
  ordered_json rounded = value;
  // Recurses into members and elements; object keys are left as they are.
  for (auto it = rounded.begin(); it != rounded.end(); ++it) it.value() = roundFloats(it.value());
  return rounded;
}

std::string goldenText(const ordered_json& value) {
  std::string text;
  layOut(value, 0, &text);
  return text + "\n";
}

void expectMatchesGoldenFile(const ordered_json& actual, const fs::path& expected) {
  const ordered_json rounded = roundFloats(actual);
  const std::string text = goldenText(rounded);
  // For expected "a/box.json", the actual output goes to "a/box.actual.json".
  const fs::path actualFile = expected.parent_path() / (expected.stem().string() + ".actual.json");
  std::error_code ignored;
  // The golden file must match the rounded, laid-out text byte for byte. On a match, an actual
  // file left by an earlier run is removed, and any removal error is ignored.
  if (fs::is_regular_file(expected) && vextest::readFile(expected) == text) {
    fs::remove(actualFile, ignored);
    return;
  }
  vextest::writeFile(actualFile, text);
  std::string why;
  if (!fs::is_regular_file(expected)) {
    why = "there is no golden file " + expected.string() + "\n";
  } else {
    // Parses without exceptions, so a broken golden file yields a discarded value and its own
    // message rather than a throw.
    const ordered_json golden = ordered_json::parse(vextest::readFile(expected), nullptr, false);
    why = golden.is_discarded() ? "the golden file " + expected.string() + " is no JSON\n"
                                : "the output differs from " + expected.string() + ":\n" +
                                      differences(golden, rounded);
  }
  // Reading the file back confirms the write succeeded before the message points the reader at it.
  const bool left = vextest::readFile(actualFile) == text;
  ADD_FAILURE() << why
                << (left ? "the actual output is in " + actualFile.string() +
                               " (if the change is meant, it replaces the golden file)"
                         : "the actual output could not be written to " + actualFile.string());
}

}  // namespace e2e
