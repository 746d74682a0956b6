// Reading values out of a model file's JSON: every reader names the place (a JSON pointer) and
// the fault when a value is missing or wrong, by throwing FileFault.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "PartGeometry.h"

namespace vexhost {

using nlohmann::json;
using Ptr = json::json_pointer;

struct FileFault {
  std::string place;
  std::string fault;
};

[[noreturn]] inline void fail(const Ptr& at, std::string fault) {
  throw FileFault{at.to_string(), std::move(fault)};
}

inline const json& member(const json& obj, const Ptr& at, const char* key) {
  if (!obj.is_object()) fail(at, "an object is needed here");
  auto it = obj.find(key);
  if (it == obj.end()) fail(at, std::string("the member \"") + key + "\" is missing");
  return *it;
}
// No coordinate, size, angle or factor of a model lies beyond this: larger values would overflow
// sums, products and the fixed-width number fields of the files written from the model.
constexpr double kLargestFileNumber = 1e9;

inline double number(const json& v, const Ptr& at) {
  if (!v.is_number()) fail(at, "a number is needed here");
  double d = v.get<double>();
  if (!std::isfinite(d)) fail(at, "a number is needed here");
  if (std::fabs(d) > kLargestFileNumber) fail(at, "a number beyond the limit of 1e9");
  return d;
}
inline double number(const json& obj, const Ptr& at, const char* key,
                     std::optional<double> def = {}) {
  if (def && (!obj.is_object() || !obj.contains(key))) return *def;
  return number(member(obj, at, key), at / key);
}
inline double positive(const json& obj, const Ptr& at, const char* key) {
  double d = number(obj, at, key);
  if (d < 0) fail(at / key, "a negative size");
  if (d == 0) fail(at / key, "a size of zero");
  return d;
}
// No size of a solid the kernel builds or cuts lies beyond this: near 1e9 the spacing of doubles
// reaches the kernel's tolerance (1e-7), and its intersections may then never converge.
constexpr double kLargestKernelSize = 1e6;

inline void checkKernelSize(double d, const Ptr& at) {
  if (d < 0) fail(at, "a negative size");
  if (d == 0) fail(at, "a size of zero");
  if (d > kLargestKernelSize) {
    char value[32];
    std::snprintf(value, sizeof value, "%.17g", d);
    fail(at, std::string("a size of ") + value + " beyond the geometry kernel's limit of 1e6");
  }
}
inline double kernelSize(const json& obj, const Ptr& at, const char* key) {
  double d = number(obj, at, key);
  checkKernelSize(d, at / key);
  return d;
}
inline Vec3 vec3(const json& v, const Ptr& at) {
  if (!v.is_array() || v.size() != 3) fail(at, "three numbers are needed here");
  return {number(v[0], at / 0), number(v[1], at / 1), number(v[2], at / 2)};
}
inline Vec3 vec3(const json& obj, const Ptr& at, const char* key, std::optional<Vec3> def = {}) {
  if (def && (!obj.is_object() || !obj.contains(key))) return *def;
  return vec3(member(obj, at, key), at / key);
}
inline Vec3 direction(const json& obj, const Ptr& at, const char* key,
                      std::optional<Vec3> def = {}) {
  Vec3 v = vec3(obj, at, key, def);
  double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (n < 1e-12) fail(at / key, "a direction of length zero");
  return {v[0] / n, v[1] / n, v[2] / n};
}
inline std::string text(const json& obj, const Ptr& at, const char* key,
                        std::optional<std::string> def = {}) {
  if (def && (!obj.is_object() || !obj.contains(key))) return *def;
  const json& v = member(obj, at, key);
  if (!v.is_string()) fail(at / key, "a text is needed here");
  return v.get<std::string>();
}
inline bool flag(const json& obj, const Ptr& at, const char* key, bool def) {
  if (!obj.contains(key)) return def;
  if (!obj[key].is_boolean()) fail(at / key, "true or false is needed here");
  return obj[key].get<bool>();
}
inline int integer(const json& obj, const Ptr& at, const char* key, std::optional<int> def = {}) {
  if (def && !obj.contains(key)) return *def;
  const json& v = member(obj, at, key);
  if (!v.is_number_integer()) fail(at / key, "a whole number is needed here");
  // Read as the widest integer first: a narrowing read would wrap 4294967297 round to 1.
  if (v.is_number_unsigned() ? v.get<std::uint64_t>() > std::uint64_t(INT_MAX)
                             : v.get<std::int64_t>() < INT_MIN || v.get<std::int64_t>() > INT_MAX)
    fail(at / key, "a whole number out of range");
  return v.get<int>();
}
// A 4 x 4 matrix: four rows of four numbers.
inline std::array<std::array<double, 4>, 4> matrix4(const json& m, const Ptr& at) {
  if (!m.is_array() || m.size() != 4) fail(at, "a 4 x 4 matrix is needed here");
  std::array<std::array<double, 4>, 4> out{};
  for (size_t r = 0; r < 4; ++r) {
    if (!m[r].is_array() || m[r].size() != 4) fail(at / r, "four numbers are needed here");
    for (size_t c = 0; c < 4; ++c) out[r][c] = number(m[r][c], at / r / c);
  }
  return out;
}
// A misspelt member would otherwise be passed over without a word.
inline void allowOnly(const json& obj, const Ptr& at, const std::vector<const char*>& keys) {
  if (!obj.is_object()) fail(at, "an object is needed here");
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
      fail(at / it.key(), "an unknown member \"" + it.key() + "\"");
}
inline void checkUnitRange(double v, const Ptr& at) {
  if (v < 0 || v > 1) fail(at, "a value outside 0..1");
}

}  // namespace vexhost
