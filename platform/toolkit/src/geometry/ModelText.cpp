// Parsing a model file's JSON text with the place of every fault it holds, through the JSON
// library's own tree builder, and the limit on nesting.
#include "ModelText.h"

namespace vexhost {
namespace {

using nlohmann::json;

constexpr int kMaxNesting = 100;

std::string lineColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The byte at which brackets nest deeper than kMaxNesting, or npos.
size_t tooDeepAt(const std::string& text) {
  int depth = 0;
  bool inText = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inText) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// The library's tree builder, keeping the place of a fault the parser finds instead of throwing.
class LocatedJson : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  explicit LocatedJson(json& root) : json_sax_dom_parser(root, false) {}

  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& e) {
    if (e.id == 406) {  // a number beyond the range of a double: placed where it starts
      faultByte = position >= token.size() ? position - token.size() : 0;
      fault = "a number beyond the range the host can hold";
    } else {
      faultByte = position ? position - 1 : 0;
      fault = "bad JSON";
    }
    return false;
  }

  size_t faultByte = 0;
  std::string fault;
};

}  // namespace

bool parseModelText(const std::string& text, json* root, std::string* place, std::string* fault) {
  LocatedJson parser(*root);
  if (!json::sax_parse(text, &parser)) {
    *place = lineColumn(text, parser.faultByte);
    *fault = parser.fault;
    return false;
  }
  if (size_t byte = tooDeepAt(text); byte != std::string::npos) {
    *place = lineColumn(text, byte);
    *fault = "values nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
  return true;
}

}  // namespace vexhost
