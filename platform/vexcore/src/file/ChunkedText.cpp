// The chunks of a long text: filled up to kChunk, a new one begun when the last is full.
#include "file/ChunkedText.h"

#include <algorithm>
#include <utility>

namespace vexcore::file {

void ChunkedText::append(std::string_view text) {
  while (!text.empty()) {
    if (chunks_.empty() || chunks_.back().size() >= kChunk) chunks_.emplace_back();
    std::string& last = chunks_.back();
    const std::size_t n = std::min(text.size(), kChunk - last.size());
    // A chunk that is getting long is given its full size once rather than doubled past it.
    if (last.size() + n > last.capacity() && last.size() + n > kChunk / 4) last.reserve(kChunk);
    last.append(text.data(), n);
    text.remove_prefix(n);
    size_ += n;
  }
}

void ChunkedText::append(ChunkedText&& more) {
  if (more.empty()) return;
  if (empty()) {
    *this = std::move(more);
  } else if (more.size_ < kChunk / 4) {
    for (const std::string& chunk : more.chunks_) append(chunk);
  } else {
    for (std::string& chunk : more.chunks_) chunks_.push_back(std::move(chunk));
    size_ += more.size_;
  }
  more = ChunkedText();
}

std::vector<std::string> ChunkedText::takeChunks() {
  std::vector<std::string> out = std::move(chunks_);
  *this = ChunkedText();
  return out;
}

std::string ChunkedText::joined() const {
  std::string out;
  out.reserve(size_);
  for (const std::string& chunk : chunks_) out += chunk;
  return out;
}

}  // namespace vexcore::file
