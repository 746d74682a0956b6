// JSON written as compact text piece by piece, byte for byte as a dump of the whole tree would
// write it: the writer's long lists (nodes, accessors, animation channels, extension records)
// become text as they are made, so the scene's JSON never stands whole as a tree.
#pragma once

#include <cstddef>
#include <string>

#include "file/SceneJson.h"

namespace vexcore::file {

// Appends the compact text of `value`; texts that are not UTF-8 get U+FFFD.
void appendJson(std::string* out, const Json& value);

// An array, element by element.
class JsonArrayText {
 public:
  void push_back(const Json& item);
  void pushText(const std::string& itemText);  // an element already written as text
  // The elements of `more` after these; `more` is left empty.
  void append(JsonArrayText* more);
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  std::string take();  // "[...]", leaving the list empty

 private:
  void separate();

  std::string items_ = "[";
  std::size_t count_ = 0;
};

// An object, its members in the order they are added.
class JsonObjectText {
 public:
  void add(const char* key, const Json& value);
  void addText(const char* key, const std::string& valueText);  // a value already written
  // A list as a member, left out when it is empty (as glTF and the extension leave them).
  void addList(const char* key, JsonArrayText* list);
  std::string take();  // "{...}", leaving the object empty

 private:
  void addKey(const char* key);

  std::string members_ = "{";
};

}  // namespace vexcore::file
