// Text kept as a row of chunks of at most 1 MiB: a long text (every node of a large assembly)
// grows without being moved or doubled, and goes to the file chunk by chunk, never joined.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vexcore::file {

class ChunkedText {
 public:
  static constexpr std::size_t kChunk = std::size_t(1) << 20;

  ChunkedText() = default;
  explicit ChunkedText(std::string_view text) { append(text); }

  void append(std::string_view text);
  void push_back(char c) {
    if (!chunks_.empty() && chunks_.back().size() < chunks_.back().capacity()) {
      chunks_.back().push_back(c);
      ++size_;
    } else {
      append(std::string_view(&c, 1));
    }
  }
  // `more` after this text; `more` is left empty. A long one hands over its chunks uncopied.
  void append(ChunkedText&& more);

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::vector<std::string> takeChunks();  // leaving the text empty
  std::string joined() const;             // the whole text as one (for short texts)

 private:
  std::vector<std::string> chunks_;
  std::size_t size_ = 0;
};

}  // namespace vexcore::file
