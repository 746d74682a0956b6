// JSON written as text piece by piece: the same bytes as the library's dump of the same values,
// for numbers of every form, texts that need escaping or mending, nesting, and lists long
// enough to stay pieces of their own; long texts kept in bounded chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/JsonText.h"

namespace {

using vexcore::file::ChunkedText;
using vexcore::file::Json;
using vexcore::file::JsonArrayText;
using vexcore::file::JsonObjectText;
using vexcore::file::JsonTextWriter;

std::string dumped(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A number or a text, and the name of its case.
struct ValueCase {
  const char* name;
  Json value;
};

class HandWrittenValue : public testing::TestWithParam<ValueCase> {};

TEST_P(HandWrittenValue, IsTheLibrarysText) {
  const Json& value = GetParam().value;
  std::string text;
  JsonTextWriter w(&text);
  if (value.is_string())
    w.value(value.get<std::string>());
  else
    w.value(value.get<double>());
  EXPECT_EQ(text, dumped(value));
}

INSTANTIATE_TEST_SUITE_P(
    Values, HandWrittenValue,
    testing::Values(ValueCase{"Zero", 0.0}, ValueCase{"NegativeZero", -0.0},
                    ValueCase{"Whole", 3.0}, ValueCase{"Tenth", 0.1},
                    ValueCase{"FloatWidened", double(0.9f)}, ValueCase{"Negative", -2.5},
                    ValueCase{"Tiny", 1e-7}, ValueCase{"Small", 1.5e-5}, ValueCase{"Large", 1e21},
                    ValueCase{"Largest", 1.7976931348623157e308}, ValueCase{"Denormal", 5e-324},
                    ValueCase{"Long", 123456789.125}, ValueCase{"PlainText", "drilled<1>"},
                    ValueCase{"EmptyText", ""}, ValueCase{"Quote", "a\"b"},
                    ValueCase{"Backslash", "C:\\out"}, ValueCase{"Newline", "a\nb"},
                    ValueCase{"Control", std::string("a\x01"
                                                     "b")},
                    ValueCase{"Delete", "a\x7f"},
                    ValueCase{"Accented",
                              "Gr\xc3\xb6\xc3\x9f"
                              "e"},
                    ValueCase{"NotUtf8", "a\xff\xfe"}, ValueCase{"CutUtf8", "a\xc3"}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST(HandWrittenJson, NestedObjectsAndArraysAreTheLibrarysText) {
  std::string text;
  JsonTextWriter w(&text);
  w.beginObject();
  w.key("name");
  w.value(std::string("part \"A\""));
  w.key("children");
  const int children[] = {4, 5};
  w.array(children, 2);
  w.key("extensions");
  w.beginObject();
  w.key("VEXTRA_scene");
  w.beginObject();
  w.key("flags");
  const bool flags[] = {true, false};
  w.array(flags, 2);
  w.key("empty");
  w.beginArray();
  w.endArray();
  w.key("unsigned");
  w.value(4294967295u);
  w.endObject();
  w.endObject();
  w.endObject();
  Json expected = {
      {"name", "part \"A\""},
      {"children", {4, 5}},
      {"extensions",
       {{"VEXTRA_scene",
         {{"flags", {true, false}}, {"empty", Json::array()}, {"unsigned", 4294967295u}}}}}};
  EXPECT_EQ(text, dumped(expected));
}

// Lists long enough to be pieces of their own, joined, and empty lists left out.
TEST(TextInPieces, JoinsToTheWholeTreesText) {
  Json expected = Json::object();
  JsonObjectText object;
  object.add("asset", {{"version", "2.0"}});
  expected["asset"] = {{"version", "2.0"}};
  JsonArrayText empty;
  object.addList("scenes", &empty);
  JsonArrayText first, second;
  Json list = Json::array();
  for (int i = 0; i < 100000; ++i) {
    Json item = {{"mesh", i}, {"name", "node " + std::to_string(i)}};
    (i % 2 ? second : first).push_back(item);
  }
  for (int i = 0; i < 100000; i += 2)
    list.push_back({{"mesh", i}, {"name", "node " + std::to_string(i)}});
  for (int i = 1; i < 100000; i += 2)
    list.push_back({{"mesh", i}, {"name", "node " + std::to_string(i)}});
  first.append(&second);
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(first.size(), 100000u);
  object.addList("nodes", &first);
  expected["nodes"] = list;
  JsonObjectText inner;
  inner.addText("VEXTRA_scene", "{\"version\":1}");
  object.addObject("extensions", &inner);
  expected["extensions"] = {{"VEXTRA_scene", {{"version", 1}}}};
  const std::vector<std::string> pieces = object.takePieces();
  EXPECT_GT(pieces.size(), 1u);  // the long list is a piece of its own
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  EXPECT_EQ(joined, dumped(expected));
}

// How a long text is made: appended in items of one size, or as texts of their own handed over
// whole, and how many times.
struct ChunkCase {
  const char* name;
  std::size_t itemSize;
  std::size_t items;
  bool handedOver;
};

class ChunkedLongText : public testing::TestWithParam<ChunkCase> {};

TEST_P(ChunkedLongText, KeepsEveryByteInChunksOfAtMostTheirSize) {
  const ChunkCase& c = GetParam();
  ChunkedText text;
  std::string expected;
  for (std::size_t i = 0; i < c.items; ++i) {
    std::string item(c.itemSize, char('a' + i % 26));
    expected += item;
    if (c.handedOver)
      text.append(ChunkedText(item));
    else
      text.append(item);
  }
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_EQ(text.joined(), expected);
  std::string fromChunks;
  for (const std::string& chunk : text.takeChunks()) {
    EXPECT_LE(chunk.capacity(), ChunkedText::kChunk);
    fromChunks += chunk;
  }
  EXPECT_EQ(fromChunks, expected);
  EXPECT_TRUE(text.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChunkedLongText,
    testing::Values(ChunkCase{"ManySmallItems", 37, 100000, false},
                    ChunkCase{"ItemsAcrossChunkEnds", 300000, 10, false},
                    ChunkCase{"ItemsLongerThanAChunk", ChunkedText::kChunk * 5 / 2, 3, false},
                    ChunkCase{"SmallTextsHandedOver", 1000, 5000, true},
                    ChunkCase{"LongTextsHandedOver", ChunkedText::kChunk + 3, 4, true}),
    [](const testing::TestParamInfo<ChunkCase>& info) { return info.param.name; });

}  // namespace
