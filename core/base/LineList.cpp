#include "base/LineList.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zb {

namespace {

// Chunks grow from small to large: an almost empty list costs little more than its lines, and a
// big combined project needs few chunks.
constexpr std::size_t FirstChunkSize = 1 << 14;
constexpr std::size_t LargestChunkSize = 1 << 22;
// Large enough that the writes are few, small enough that a dozen spilling lists cost little.
constexpr std::size_t SpillChunkSize = 1 << 20;

}  // namespace

LineList::LineList(const LineList& other) : count_(other.count_) {
    chunks_.reserve(other.chunks_.size());
    for (std::size_t i = 0; i < other.chunks_.size(); ++i) {
        const std::string_view bytes = other.ChunkBytes(i);
        Chunk chunk;
        chunk.Data = AllocateBytes(bytes.size(), chunk.Capacity);
        chunk.Size = bytes.size();
        std::memcpy(chunk.Data.get(), bytes.data(), bytes.size());
        chunks_.push_back(std::move(chunk));
    }
    if (!chunks_.empty()) {
        size_ = chunks_.back().Size;
        capacity_ = chunks_.back().Capacity;
    }
}

LineList& LineList::operator=(const LineList& other) {
    if (this != &other)
        *this = LineList(other);
    return *this;
}

LineList::LineList(LineList&& other) noexcept
    : chunks_(std::move(other.chunks_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)),
      spill_(std::move(other.spill_)),
      spilled_(std::exchange(other.spilled_, 0)) {
    other.chunks_.clear();
    other.spill_ = nullptr;
}

LineList& LineList::operator=(LineList&& other) noexcept {
    if (this != &other) {
        chunks_ = std::move(other.chunks_);
        other.chunks_.clear();
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        count_ = std::exchange(other.count_, 0);
        spill_ = std::move(other.spill_);
        other.spill_ = nullptr;
        spilled_ = std::exchange(other.spilled_, 0);
    }
    return *this;
}

void LineList::Clear() {
    chunks_.clear();
    size_ = capacity_ = count_ = 0;
    spilled_ = 0;
}

void LineList::Reset() {
    const std::uint64_t bytes = Bytes();
    if (chunks_.size() != 1 || chunks_.back().Capacity < bytes) {
        chunks_.clear();
        Chunk chunk;
        chunk.Data = AllocateBytes(
            std::max<std::size_t>(static_cast<std::size_t>(bytes), FirstChunkSize), chunk.Capacity);
        chunks_.push_back(std::move(chunk));
    }
    chunks_.back().Size = 0;
    capacity_ = chunks_.back().Capacity;
    size_ = count_ = 0;
    spilled_ = 0;
}

std::uint64_t LineList::Bytes() const {
    std::uint64_t bytes = spilled_;
    for (std::size_t i = 0; i < chunks_.size(); ++i)
        bytes += ChunkBytes(i).size();
    return bytes;
}

void LineList::SpillTo(SpillWriter writer) {
    Clear();
    spill_ = std::move(writer);
}

void LineList::Flush() {
    if (spill_)
        SpillChunks(0);
}

void LineList::HandOn(std::string_view bytes) {
    if (bytes.empty())
        return;
    spill_(bytes, spilled_);
    spilled_ += bytes.size();
}

// Every chunk goes to the writer; one chunk stays, empty, for the lines to come.
void LineList::SpillChunks(std::size_t needed) {
    if (!chunks_.empty())
        chunks_.back().Size = size_;
    for (std::size_t i = 0; i < chunks_.size(); ++i)
        HandOn(ChunkBytes(i));
    // A flush keeps the last chunk as it is; a full list needs room for the next line.
    const std::size_t capacity = needed == 0 ? FirstChunkSize : std::max(needed, SpillChunkSize);
    if (chunks_.empty() || (needed != 0 && chunks_.back().Capacity < capacity)) {
        chunks_.clear();
        Chunk chunk;
        chunk.Data = AllocateBytes(capacity, chunk.Capacity);
        chunks_.push_back(std::move(chunk));
    } else if (chunks_.size() > 1) {
        chunks_.erase(chunks_.begin(), chunks_.end() - 1);
    }
    chunks_.back().Size = 0;
    capacity_ = chunks_.back().Capacity;
    size_ = 0;
}

void LineList::NewChunk(std::size_t needed) {
    std::size_t capacity = FirstChunkSize;
    if (!chunks_.empty())
        capacity = std::clamp(chunks_.back().Capacity * 2, FirstChunkSize, LargestChunkSize);
    capacity = std::max(capacity, needed);
    // A list that spills grows as any other up to a spill's worth, so a short one costs little.
    if (spill_ && !chunks_.empty()) {
        std::size_t held = 0;
        for (const Chunk& chunk : chunks_)
            held += chunk.Capacity;
        if (held + capacity > SpillChunkSize) {
            SpillChunks(needed);
            return;
        }
    }
    if (!chunks_.empty())
        chunks_.back().Size = size_;
    Chunk chunk;
    chunk.Data = AllocateBytes(capacity, chunk.Capacity);
    capacity_ = chunk.Capacity;
    size_ = 0;
    chunks_.push_back(std::move(chunk));
}

std::string_view LineList::ChunkBytes(std::size_t index) const {
    const Chunk& chunk = chunks_[index];
    return {chunk.Data.get(), index + 1 == chunks_.size() ? size_ : chunk.Size};
}

void LineList::Append(const LineList& other) {
    if (spill_) {
        // Straight to the writer, behind what this list holds.
        SpillChunks(0);
        for (std::size_t i = 0; i < other.chunks_.size(); ++i)
            HandOn(other.ChunkBytes(i));
        count_ += other.count_;
        return;
    }
    // Chunks hold whole lines, so each is copied as one block.
    for (std::size_t i = 0; i < other.chunks_.size(); ++i) {
        const std::string_view bytes = other.ChunkBytes(i);
        if (bytes.empty())
            continue;
        if (capacity_ - size_ < bytes.size())
            NewChunk(bytes.size());
        std::memcpy(chunks_.back().Data.get() + size_, bytes.data(), bytes.size());
        size_ += bytes.size();
    }
    count_ += other.count_;
}

LineList::Position LineList::Mark() const {
    return {chunks_.size(), size_, count_, spilled_, Bytes()};
}

void LineList::Truncate(const Position& mark) {
    count_ = mark.Count;
    if (mark.Spilled == spilled_) {
        chunks_.resize(mark.Chunks);
        size_ = mark.Size;
        capacity_ = chunks_.empty() ? 0 : chunks_.back().Capacity;
        return;
    }
    // The lines up to the mark have been handed on; what follows them will be written over.
    spilled_ = mark.Bytes;
    size_ = 0;
}

void LineList::ForEachChunk(const std::function<void(std::string_view)>& sink) const {
    for (std::size_t i = 0; i < chunks_.size(); ++i)
        if (const std::string_view bytes = ChunkBytes(i); !bytes.empty())
            sink(bytes);
}

std::vector<std::string> LineList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(count_);
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const std::string_view chunk = ChunkBytes(i);
        std::size_t start = 0;
        while (start < chunk.size()) {
            const std::size_t end = chunk.find(LineEnd, start);
            lines.emplace_back(chunk.substr(start, end - start));
            start = end + LineEnd.size();
        }
    }
    return lines;
}

}  // namespace zb
