// Compact JSON text through the library's own serializer, appended where it goes (no text per
// value to copy), with the writer's settings: no indent, UTF-8 kept, bad UTF-8 replaced.
#include "file/JsonText.h"

#include <utility>

namespace vexcore::file {

void appendJson(std::string* out, const Json& value) {
  nlohmann::detail::serializer<Json> serializer(
      nlohmann::detail::output_adapter<char, std::string>(*out), ' ',
      Json::error_handler_t::replace);
  serializer.dump(value, false, false, 0);
}

void JsonArrayText::separate() {
  if (count_++ > 0) items_.push_back(',');
}

void JsonArrayText::push_back(const Json& item) {
  separate();
  appendJson(&items_, item);
}

void JsonArrayText::pushText(const std::string& itemText) {
  separate();
  items_ += itemText;
}

void JsonArrayText::append(JsonArrayText* more) {
  if (more->empty()) return;
  if (count_ > 0) items_.push_back(',');
  items_.append(more->items_, 1, std::string::npos);
  count_ += more->count_;
  *more = JsonArrayText();
}

std::string JsonArrayText::take() {
  items_.push_back(']');
  std::string out = std::move(items_);
  *this = JsonArrayText();
  return out;
}

void JsonObjectText::addKey(const char* key) {
  if (members_.size() > 1) members_.push_back(',');
  appendJson(&members_, Json(key));
  members_.push_back(':');
}

void JsonObjectText::add(const char* key, const Json& value) {
  addKey(key);
  appendJson(&members_, value);
}

void JsonObjectText::addText(const char* key, const std::string& valueText) {
  addKey(key);
  members_ += valueText;
}

void JsonObjectText::addList(const char* key, JsonArrayText* list) {
  if (!list->empty()) addText(key, list->take());
}

std::string JsonObjectText::take() {
  members_.push_back('}');
  std::string out = std::move(members_);
  *this = JsonObjectText();
  return out;
}

}  // namespace vexcore::file
