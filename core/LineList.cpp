/*
 * Keeps lines as text in large chunks, each line closed by CR LF. BeginLine picks a chunk with
 * room for the whole line, the caller appends into it, and EndLine closes it. Lines cuts the
 * chunks back at each CR LF.
 */
#include "LineList.h"

namespace zb {

namespace {

// Large enough that a big combined project needs few chunks, small enough that an almost empty
// list costs little more than its lines.
constexpr std::size_t ChunkSize = 1 << 20;
constexpr std::string_view LineEnd = "\r\n";

}  // namespace

void LineList::Clear() {
    chunks_.clear();
    count_ = 0;
}

std::string& LineList::BeginLine(std::size_t expectedLength) {
    const std::size_t needed = expectedLength + LineEnd.size();
    // A line never spans two chunks: with expectedLength 10 it needs 12 bytes, so a last chunk
    // with less spare capacity is left behind. A line longer than ChunkSize gets a chunk of
    // exactly its size.
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < needed) {
        chunks_.emplace_back();
        chunks_.back().reserve(needed > ChunkSize ? needed : ChunkSize);
    }
    return chunks_.back();
}

void LineList::EndLine() {
    chunks_.back().append(LineEnd);
    ++count_;
}

void LineList::Append(std::string_view line) {
    BeginLine(line.size()).append(line);
    EndLine();
}

void LineList::ForEachChunk(const std::function<void(std::string_view)>& sink) const {
    for (const std::string& chunk : chunks_)
        sink(chunk);
}

std::vector<std::string> LineList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(count_);
    for (const std::string& chunk : chunks_) {
        std::size_t start = 0;
        while (start < chunk.size()) {
            const std::size_t end = chunk.find(LineEnd, start);
            lines.emplace_back(chunk, start, end - start);
            start = end + LineEnd.size();
        }
    }
    return lines;
}

}  // namespace zb
