// Golden files: JSON output compared with a checked-in expected file after its floats are rounded,
// in a fixed layout that keeps diffs readable; on a mismatch the actual output is left beside the
// expected file, for review or to replace it.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace e2e {

// `value` with every float rounded to 6 significant digits, and magnitudes below 1e-12 (the
// noise of a cosine of a right angle, a signed zero) written as 0, so that the last bits of a
// computation do not reach the comparison.
nlohmann::ordered_json roundFloats(const nlohmann::ordered_json& value);

// `value` laid out for a golden file: one member or structured element per line, an array of
// plain values on one line, and a final line end.
std::string goldenText(const nlohmann::ordered_json& value);

// Compares `actual` (rounded and laid out as above) with the golden file `expected`. On a
// mismatch, or when the golden file is missing, fails the test, writes the actual text to
// "<name>.actual.json" beside `expected` and names it with the first differences; on a match it
// removes an actual file an earlier run left there.
void expectMatchesGoldenFile(const nlohmann::ordered_json& actual,
                             const std::filesystem::path& expected);

}  // namespace e2e
