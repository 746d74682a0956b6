// JSON forms of the scene's value types (vectors, transforms, appearances, images as indices)
// for the VEXTRA_scene extension, both ways. Writing refuses non-finite numbers; reading checks
// every member's presence, type and range and names the member at fault.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/SceneModel.h"

namespace vexcore::file {

using Json = nlohmann::ordered_json;

// The scene cannot be written as it stands (a non-finite number, an index out of range ...).
struct WriteRefusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The file does not hold what a viewer file must (a member missing, mistyped, out of range).
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class JsonTextWriter;

// ---- writing -------------------------------------------------------------------------------
double finite(double value, const std::string& where);
void checkFinite(const float* values, std::size_t count, const std::string& where);
Json vecToJson(const model::Vec3& v, const std::string& where);
Json floatsToJson(const std::vector<float>& values, const std::string& where);
Json transformToJson(const model::Transform& t, const std::string& where);
Json appearanceToJson(const model::Appearance& a, const std::string& where);
// The same forms as text; each checks its values first and refuses as the Json forms do, the
// place named by `where`, which is called only then.
using Where = std::function<std::string()>;
void writeVec(JsonTextWriter* w, const model::Vec3& v, const Where& where);
void writeTransform(JsonTextWriter* w, const model::Transform& t, const Where& where);
void writeAppearance(JsonTextWriter* w, const model::Appearance& a, const Where& where);
// The export parameters in the file's order of keys, with the view transform as the caller
// writes it; the extension and the scene dump show the same list.
Json exportParamsJson(const model::ExportSettings& p, Json viewTransform);

// ---- reading -------------------------------------------------------------------------------
// Member access of an object; `where` names the object ("bodies[2].edges[0]").
class JsonObject {
 public:
  JsonObject(const Json& value, std::string where);

  bool has(const char* key) const;
  const Json& raw(const char* key) const;  // present, any type
  std::string where(const char* key) const { return where_ + "." + key; }

  double number(const char* key) const;
  double number(const char* key, double fallback) const;
  float single(const char* key) const;  // a number that fits a float
  std::int64_t integer(const char* key, std::int64_t lo, std::int64_t hi) const;
  std::int64_t integer(const char* key, std::int64_t lo, std::int64_t hi,
                       std::int64_t fallback) const;
  bool boolean(const char* key, bool fallback) const;
  std::string text(const char* key, const std::string& fallback = "") const;
  JsonObject object(const char* key) const;
  const Json& array(const char* key) const;  // empty array when missing
  std::vector<JsonObject> objects(const char* key) const;

 private:
  const Json& json_;
  std::string where_;
};

model::Vec3 vecFromJson(const Json& value, const std::string& where);
std::vector<float> floatsFromJson(const Json& value, const std::string& where);
model::Transform transformFromJson(const Json& value, const std::string& where);
model::Appearance appearanceFromJson(const Json& value, const std::string& where);

}  // namespace vexcore::file
