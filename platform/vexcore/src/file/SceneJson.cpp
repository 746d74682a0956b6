// Value types to and from JSON for the VEXTRA_scene extension. Floats are written as the double
// they hold, so every value reads back bit for bit.
#include "file/SceneJson.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "file/JsonText.h"

namespace vexcore::file {
namespace {

// JsonObject::array returns this by reference for a missing key, so it needs static storage to
// outlive every caller.
const Json kEmptyArray = Json::array();

// Every reading error has the form "where: what", for example "bodies[2].transform.scale:
// missing".
[[noreturn]] void bad(const std::string& where, const char* what) {
  throw FormatError(where + ": " + what);
}

// Strings, booleans, null and any non-finite value are refused, so readers never receive NaN or
// infinity.
double numberOf(const Json& value, const std::string& where) {
  if (!value.is_number()) bad(where, "a number is expected");
  const double v = value.get<double>();
  if (!std::isfinite(v)) bad(where, "a finite number is expected");
  return v;
}

// A number beyond the float range, such as 1e39, is refused rather than becoming infinity through
// the cast. A number inside the range is rounded to the nearest float.
float singleOf(const Json& value, const std::string& where) {
  const double v = numberOf(value, where);
  if (std::fabs(v) > std::numeric_limits<float>::max()) bad(where, "the number is out of range");
  return static_cast<float>(v);
}

}  // namespace

// A finite value is returned unchanged, so the call can wrap an expression. Otherwise it throws
// WriteRefusal "<where> is not a finite number", for example "bodies[1].transform.scale is not a
// finite number".
double finite(double value, const std::string& where) {
  if (!std::isfinite(value)) throw WriteRefusal(where + " is not a finite number");
  return value;
}

// Stops at the first bad value and names its index, for example "views[0].clip[3] is not a finite
// number".
void checkFinite(const float* values, std::size_t count, const std::string& where) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) {
      throw WriteRefusal(where + "[" + std::to_string(i) + "] is not a finite number");
    }
  }
}

Json vecToJson(const model::Vec3& v, const std::string& where) {
  // The place of a fault is spelled out only when there is one.
  if (!std::isfinite(v.x)) finite(v.x, where + ".x");
  if (!std::isfinite(v.y)) finite(v.y, where + ".y");
  if (!std::isfinite(v.z)) finite(v.z, where + ".z");
  return Json::array({v.x, v.y, v.z});
}

Json floatsToJson(const std::vector<float>& values, const std::string& where) {
  checkFinite(values.data(), values.size(), where);
  Json out = Json::array();
  // Widening a float to double is exact, so reading the number back as a float gives the same
  // bits.
  for (float v : values) out.push_back(double(v));
  return out;
}

// The nine rotation values are checked as they are pushed, and the first bad one is named, such as
// ".rotation[4]". Refusals come in this order: rotation, then scale, then translation.
Json transformToJson(const model::Transform& t, const std::string& where) {
  Json rotation = Json::array();
  for (std::size_t i = 0; i < 9; ++i) {
    if (!std::isfinite(t.rotation[i]))
      finite(t.rotation[i], where + ".rotation[" + std::to_string(i) + "]");
    rotation.push_back(t.rotation[i]);
  }
  // When all three components are finite the array is built directly, so vecToJson and its place
  // string are used only to refuse.
  const bool translationFinite = std::isfinite(t.translation.x) &&
                                 std::isfinite(t.translation.y) && std::isfinite(t.translation.z);
  if (!std::isfinite(t.scale)) finite(t.scale, where + ".scale");
  return {{"rotation", std::move(rotation)},
          {"translation", translationFinite
                              ? Json::array({t.translation.x, t.translation.y, t.translation.z})
                              : vecToJson(t.translation, where + ".translation")},
          {"scale", t.scale},
          {"flags", Json::array({t.flags[0], t.flags[1], t.flags[2]})}};
}

Json appearanceToJson(const model::Appearance& a, const std::string& where) {
  auto triple = [&where](const std::array<float, 3>& values, const char* name) {
    // The loop only triggers checkFinite, which reports the first bad index. For example, diffuse
    // {1, NaN, 0} gives "<where>.diffuse[1] is not a finite number".
    for (float v : values)
      if (!std::isfinite(v)) checkFinite(values.data(), values.size(), where + name);
    return Json::array({double(values[0]), double(values[1]), double(values[2])});
  };
  if (!std::isfinite(a.shininess)) finite(a.shininess, where + ".shininess");
  if (!std::isfinite(a.transparency)) finite(a.transparency, where + ".transparency");
  return {{"flags", a.flags},
          {"specular", triple(a.specular, ".specular")},
          {"diffuse", triple(a.diffuse, ".diffuse")},
          {"shininess", double(float(a.shininess))},
          {"transparency", double(float(a.transparency))}};
}

void writeVec(JsonTextWriter* w, const model::Vec3& v, const Where& where) {
  // The cheap test runs first. Only on a fault is where() called, and then vecToJson throws with
  // the name of the bad axis.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) vecToJson(v, where());
  const double values[3] = {v.x, v.y, v.z};
  w->array(values, 3);
}

void writeTransform(JsonTextWriter* w, const model::Transform& t, const Where& where) {
  // Every component is tested without building a string. transformToJson is reached only on a
  // fault, so the message matches the one from the Json form.
  auto finiteDouble = [](double v) { return std::isfinite(v); };
  const bool finiteValues = std::all_of(t.rotation.begin(), t.rotation.end(), finiteDouble) &&
                            std::isfinite(t.translation.x) && std::isfinite(t.translation.y) &&
                            std::isfinite(t.translation.z) && std::isfinite(t.scale);
  if (!finiteValues) transformToJson(t, where());  // refuses, naming the value
  w->beginObject();
  w->key("rotation");
  w->array(t.rotation.data(), t.rotation.size());
  w->key("translation");
  const double translation[3] = {t.translation.x, t.translation.y, t.translation.z};
  w->array(translation, 3);
  w->key("scale");
  w->value(t.scale);
  w->key("flags");
  w->array(t.flags.data(), t.flags.size());
  w->endObject();
}

void writeAppearance(JsonTextWriter* w, const model::Appearance& a, const Where& where) {
  auto finiteFloat = [](float v) { return std::isfinite(v); };
  // This follows writeTransform: test cheaply first, and on a fault let appearanceToJson throw
  // with the member's name. On success the floats are widened to doubles when written.
  if (!std::all_of(a.specular.begin(), a.specular.end(), finiteFloat) ||
      !std::all_of(a.diffuse.begin(), a.diffuse.end(), finiteFloat) ||
      !std::isfinite(a.shininess) || !std::isfinite(a.transparency))
    appearanceToJson(a, where());  // refuses, naming the value
  w->beginObject();
  w->key("flags");
  w->value(a.flags);
  const double specular[3] = {a.specular[0], a.specular[1], a.specular[2]};
  const double diffuse[3] = {a.diffuse[0], a.diffuse[1], a.diffuse[2]};
  w->key("specular");
  w->array(specular, 3);
  w->key("diffuse");
  w->array(diffuse, 3);
  w->key("shininess");
  w->value(double(a.shininess));
  w->key("transparency");
  w->value(double(a.transparency));
  w->endObject();
}

// Json is ordered_json, which keeps insertion order, so this list fixes the key order in the
// output.
Json exportParamsJson(const model::ExportSettings& p, Json viewTransform) {
  return {{"present", p.present},
          {"previousExportCrashed", p.previousExportCrashed},
          {"shadedSolids", p.shadedSolids},
          {"enableViewerTools", p.enableViewerTools},
          {"measure", p.measure},
          {"stl", p.stl},
          {"shaded", p.shaded},
          {"hiddenLines", p.hiddenLines},
          {"unitCode", p.unitCode},
          {"displayMode", p.displayMode},
          {"sceneKind", p.sceneKind},
          {"viewTransform", std::move(viewTransform)},
          {"backgroundColor", p.backgroundColor}};
}

// json_ is a reference, not a copy, so value must outlive this object and every JsonObject made
// from it. A value that is not an object, such as an array or null, throws FormatError at once.
JsonObject::JsonObject(const Json& value, std::string where)
    : json_(value), where_(std::move(where)) {
  if (!json_.is_object()) bad(where_, "an object is expected");
}

bool JsonObject::has(const char* key) const {
  return json_.contains(key);
}

const Json& JsonObject::raw(const char* key) const {
  auto it = json_.find(key);
  // A missing key throws "<where>.<key>: missing". A present key of any type is returned.
  if (it == json_.end()) bad(where(key), "missing");
  return *it;
}

double JsonObject::number(const char* key) const {
  return numberOf(raw(key), where(key));
}

// The fallback is used only when the key is absent; a value that is present but not a number still
// throws. The integer, boolean and text forms follow the same rule.
double JsonObject::number(const char* key, double fallback) const {
  return has(key) ? number(key) : fallback;
}

float JsonObject::single(const char* key) const {
  return singleOf(raw(key), where(key));
}

// nlohmann may store a JSON integer as signed or unsigned, so unsigned values above INT64_MAX are
// refused before the range test. Both bounds are inclusive: with 0 and 0xFFFFFFFF, 4294967295
// passes and 4294967296 fails. A number written as 2.0 is refused as not an integer.
std::int64_t JsonObject::integer(const char* key, std::int64_t lo, std::int64_t hi) const {
  const Json& value = raw(key);
  if (!value.is_number_integer()) bad(where(key), "an integer is expected");
  std::int64_t v = 0;
  if (value.is_number_unsigned()) {
    const auto u = value.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) bad(where(key), "too large");
    v = std::int64_t(u);
  } else {
    v = value.get<std::int64_t>();
  }
  if (v < lo || v > hi) bad(where(key), "out of range");
  return v;
}

std::int64_t JsonObject::integer(const char* key, std::int64_t lo, std::int64_t hi,
                                 std::int64_t fallback) const {
  return has(key) ? integer(key, lo, hi) : fallback;
}

bool JsonObject::boolean(const char* key, bool fallback) const {
  if (!has(key)) return fallback;
  const Json& value = raw(key);
  if (!value.is_boolean()) bad(where(key), "true or false is expected");
  return value.get<bool>();
}

std::string JsonObject::text(const char* key, const std::string& fallback) const {
  if (!has(key)) return fallback;
  const Json& value = raw(key);
  if (!value.is_string()) bad(where(key), "a text is expected");
  return value.get<std::string>();
}

JsonObject JsonObject::object(const char* key) const {
  return JsonObject(raw(key), where(key));
}

const Json& JsonObject::array(const char* key) const {
  // A missing key gives the shared empty array, so callers loop over nothing; a present value that
  // is not an array throws.
  if (!has(key)) return kEmptyArray;
  const Json& value = raw(key);
  if (!value.is_array()) bad(where(key), "an array is expected");
  return value;
}

// Each element is named by its index after the key, such as "<where>.bodies[2]". An element that
// is not an object throws while the list is being built, and the results refer into this document.
std::vector<JsonObject> JsonObject::objects(const char* key) const {
  const Json& list = array(key);
  std::vector<JsonObject> out;
  out.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.emplace_back(list[i], where(key) + "[" + std::to_string(i) + "]");
  }
  return out;
}

// The value must be an array of exactly three finite numbers. Errors are reported with the
// vector's own place, not an element index.
model::Vec3 vecFromJson(const Json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 3) bad(where, "three numbers are expected");
  return {numberOf(value[0], where), numberOf(value[1], where), numberOf(value[2], where)};
}

// Any length is accepted, but every element must fit a float.
std::vector<float> floatsFromJson(const Json& value, const std::string& where) {
  if (!value.is_array()) bad(where, "an array of numbers is expected");
  std::vector<float> out;
  out.reserve(value.size());
  for (const Json& item : value) out.push_back(singleOf(item, where));
  return out;
}

// Rotation (nine numbers), translation, scale and three boolean flags are all required. A missing
// flags member reads as the empty array and then fails the count of three.
model::Transform transformFromJson(const Json& value, const std::string& where) {
  JsonObject o(value, where);
  model::Transform t;
  const Json& rotation = o.raw("rotation");
  if (!rotation.is_array() || rotation.size() != 9) bad(o.where("rotation"), "nine numbers");
  for (std::size_t i = 0; i < 9; ++i) t.rotation[i] = numberOf(rotation[i], o.where("rotation"));
  t.translation = vecFromJson(o.raw("translation"), o.where("translation"));
  t.scale = o.number("scale");
  const Json& flags = o.array("flags");
  if (flags.size() != 3) bad(o.where("flags"), "three flags are expected");
  for (std::size_t i = 0; i < 3; ++i) {
    if (!flags[i].is_boolean()) bad(o.where("flags"), "true or false is expected");
    t.flags[i] = flags[i].get<bool>();
  }
  return t;
}

model::Appearance appearanceFromJson(const Json& value, const std::string& where) {
  JsonObject o(value, where);
  model::Appearance a;
  // The range 0..0xFFFFFFFF guarantees the value fits uint32_t without wrapping.
  a.flags = static_cast<std::uint32_t>(o.integer("flags", 0, 0xFFFFFFFFLL));
  // Each colour must have exactly three numbers, each within the float range.
  auto triple = [&](const char* key, std::array<float, 3>* out) {
    std::vector<float> v = floatsFromJson(o.raw(key), o.where(key));
    if (v.size() != 3) bad(o.where(key), "three numbers are expected");
    std::copy(v.begin(), v.end(), out->begin());
  };
  triple("specular", &a.specular);
  triple("diffuse", &a.diffuse);
  a.shininess = o.single("shininess");
  a.transparency = o.single("transparency");
  return a;
}

}  // namespace vexcore::file
