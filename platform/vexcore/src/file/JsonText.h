// JSON written as compact text piece by piece, byte for byte as a dump of the whole tree would
// write it: the writer's long lists (nodes, accessors, animation channels, extension records)
// become text as they are made, so the scene's JSON never stands whole as a tree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "file/ChunkedText.h"
#include "file/SceneJson.h"

namespace vexcore::file {

// Appends the compact text of `value`; texts that are not UTF-8 get U+FFFD.
void appendJson(std::string* out, const Json& value);
void appendJson(ChunkedText* out, const Json& value);
// Appends a whole number as the library writes it, for elements written by hand.
void appendInteger(std::string* out, long long value);

// JSON written by hand, value by value, for the objects the writer makes once per instance (a
// tree of each would cost more than its text): commas and nesting kept here, numbers and texts
// in the library's own forms.
class JsonTextWriter {
 public:
  explicit JsonTextWriter(std::string* out) : out_(out) {}
  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(const char* name);  // the next value's name in an object
  void value(double number);   // finite (checked by the caller)
  void value(long long number);
  void value(int number) { value(static_cast<long long>(number)); }
  void value(unsigned number) { value(static_cast<long long>(number)); }
  void value(bool flag);
  void value(const std::string& text);
  template <typename Number>
  void array(const Number* values, std::size_t count) {
    beginArray();
    for (std::size_t i = 0; i < count; ++i) value(values[i]);
    endArray();
  }

 private:
  void open(char bracket);
  void close(char bracket);
  void separate();

  std::string* out_;
  std::vector<bool> first_;  // per open bracket: no member written yet
  bool afterKey_ = false;
};

// An array, element by element.
class JsonArrayText {
 public:
  void push_back(const Json& item);
  void pushText(std::string_view itemText);  // an element already written as text
  void pushText(ChunkedText&& itemText);
  // The elements of `more` after these; `more` is left empty.
  void append(JsonArrayText* more);
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  ChunkedText take();  // "[...]", leaving the list empty

 private:
  void separate();

  ChunkedText items_;  // the elements with their commas, no brackets
  std::size_t count_ = 0;
};

// An object, its members in the order they are added. Long values (a list of every node ...)
// keep their chunks rather than being copied into one text.
class JsonObjectText {
 public:
  JsonObjectText() { text_.push_back('{'); }
  void add(const char* key, const Json& value);
  void addText(const char* key, std::string_view valueText);  // a value already written
  void addText(const char* key, ChunkedText&& valueText);
  // A list as a member, left out when it is empty (as glTF and the extension leave them).
  void addList(const char* key, JsonArrayText* list);
  void addObject(const char* key, JsonObjectText* object);  // `object` is left empty
  ChunkedText take();                                       // "{...}", leaving the object empty
  std::vector<std::string> takePieces();  // the same text in its pieces, in order

 private:
  void addKey(const char* key);

  ChunkedText text_;
  bool empty_ = true;
};

}  // namespace vexcore::file
