// Compact JSON text through the library's own serializer, appended where it goes (no text per
// value to copy), with the writer's settings: no indent, UTF-8 kept, bad UTF-8 replaced.
#include "file/JsonText.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace vexcore::file {

namespace {

// The compact text of `value`, written where `put` keeps it.
template <typename Put>
void serialized(const Json& value, Put put) {
  // One serializer per thread, writing into a scratch text: making one costs allocations, and
  // the writer appends a value per list element.
  thread_local std::string scratch;
  thread_local nlohmann::detail::serializer<Json> serializer(
      nlohmann::detail::output_adapter<char, std::string>(scratch), ' ',
      Json::error_handler_t::replace);
  scratch.clear();
  serializer.dump(value, false, false, 0);
  put(std::string_view(scratch));
  if (scratch.capacity() > (std::size_t(1) << 20)) {  // a large value once: not kept
    scratch.clear();
    scratch.shrink_to_fit();
  }
}

}  // namespace

void appendJson(std::string* out, const Json& value) {
  serialized(value, [out](std::string_view text) { out->append(text); });
}

void appendJson(ChunkedText* out, const Json& value) {
  serialized(value, [out](std::string_view text) { out->append(text); });
}

void appendInteger(std::string* out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out->append(digits, end);
}

void JsonTextWriter::separate() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (first_.empty()) return;
  if (!first_.back()) out_->push_back(',');
  first_.back() = false;
}

void JsonTextWriter::open(char bracket) {
  separate();
  out_->push_back(bracket);
  first_.push_back(true);
}

void JsonTextWriter::close(char bracket) {
  out_->push_back(bracket);
  first_.pop_back();
}

void JsonTextWriter::key(const char* name) {
  separate();  // names are the writer's own, plain ASCII
  out_->push_back('"');
  out_->append(name);
  out_->append("\":");
  afterKey_ = true;
}

void JsonTextWriter::value(double number) {
  separate();
  char digits[64];
  const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, number);
  out_->append(digits, std::size_t(end - digits));
}

void JsonTextWriter::value(long long number) {
  separate();
  appendInteger(out_, number);
}

void JsonTextWriter::value(bool flag) {
  separate();
  out_->append(flag ? "true" : "false");
}

void JsonTextWriter::value(const std::string& text) {
  // Printable ASCII without quotes or backslashes is written as it is; anything else the
  // library escapes (and mends, when it is not UTF-8).
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
  if (!plain) {
    separate();
    appendJson(out_, Json(text));
    return;
  }
  separate();
  out_->push_back('"');
  out_->append(text);
  out_->push_back('"');
}

void JsonArrayText::separate() {
  if (count_++ > 0) items_.push_back(',');
}

void JsonArrayText::push_back(const Json& item) {
  separate();
  appendJson(&items_, item);
}

void JsonArrayText::pushText(std::string_view itemText) {
  separate();
  items_.append(itemText);
}

void JsonArrayText::pushText(ChunkedText&& itemText) {
  separate();
  items_.append(std::move(itemText));
}

void JsonArrayText::append(JsonArrayText* more) {
  if (more->empty()) return;
  if (count_ > 0) items_.push_back(',');
  items_.append(std::move(more->items_));
  count_ += more->count_;
  *more = JsonArrayText();
}

ChunkedText JsonArrayText::take() {
  ChunkedText out("[");
  out.append(std::move(items_));
  out.push_back(']');
  *this = JsonArrayText();
  return out;
}

void JsonObjectText::addKey(const char* key) {
  if (!empty_) text_.push_back(',');
  empty_ = false;
  appendJson(&text_, Json(key));
  text_.push_back(':');
}

void JsonObjectText::add(const char* key, const Json& value) {
  addKey(key);
  appendJson(&text_, value);
}

void JsonObjectText::addText(const char* key, std::string_view valueText) {
  addKey(key);
  text_.append(valueText);
}

void JsonObjectText::addText(const char* key, ChunkedText&& valueText) {
  addKey(key);
  text_.append(std::move(valueText));
}

void JsonObjectText::addList(const char* key, JsonArrayText* list) {
  if (!list->empty()) addText(key, list->take());
}

void JsonObjectText::addObject(const char* key, JsonObjectText* object) {
  addText(key, object->take());
}

ChunkedText JsonObjectText::take() {
  text_.push_back('}');
  ChunkedText out = std::move(text_);
  *this = JsonObjectText();
  return out;
}

std::vector<std::string> JsonObjectText::takePieces() {
  return take().takeChunks();
}

}  // namespace vexcore::file
