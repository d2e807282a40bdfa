#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/LargeBuffer.h"

namespace zb {

// Where a list that spills puts its bytes: each piece and its offset from the list's first byte.
// A piece may be written again at an offset already written, after Truncate().
using SpillWriter = std::function<void(std::string_view bytes, std::uint64_t offset)>;

// An ordered list of project lines kept as the bytes they are written as (each line followed by
// CR LF) in large chunks: a combined project of hundreds of megabytes is held without a heap
// block per line and written with a handful of system calls. Lines never hold CR or LF, since
// reading a project cuts at them.
//
// A list given a SpillWriter hands each full chunk to it and reuses the chunk, so that however
// long it grows it holds about a megabyte in memory.
class LineList {
  public:
    LineList() = default;
    // A copy holds the lines still in memory, and does not spill.
    LineList(const LineList& other);
    LineList& operator=(const LineList& other);
    // A list moved from is empty.
    LineList(LineList&& other) noexcept;
    LineList& operator=(LineList&& other) noexcept;

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // Every byte of the list, spilled or not.
    std::uint64_t Bytes() const;
    void Clear();
    // Clear() that keeps the memory, in one chunk, for as many bytes again.
    void Reset();

    // From here on full chunks go to the writer. The list must be empty.
    void SpillTo(SpillWriter writer);
    bool Spills() const { return static_cast<bool>(spill_); }
    // Hands what is still in memory to the writer: all the list's bytes are then written.
    void Flush();

    void Append(std::string_view line) {
        char* out = BeginLine(line.size());
        if (!line.empty())
            std::memcpy(out, line.data(), line.size());
        EndLine(out + line.size());
    }

    // Appends whole lines as the list writes them, each followed by CR LF.
    void AppendWritten(std::string_view bytes, std::size_t lines) {
        char* out = BeginLine(bytes.size());
        std::memcpy(out, bytes.data(), bytes.size());
        size_ += bytes.size();
        count_ += lines;
    }

    // Appends every line of another list, one that does not spill.
    void Append(const LineList& other);

    // Building a line in place: BeginLine() gives room for at least maxLength bytes, the
    // caller writes the line's bytes there and hands the end of what it wrote to EndLine(),
    // which closes the line. No other call may come between the two.
    char* BeginLine(std::size_t maxLength) {
        if (capacity_ - size_ < maxLength + LineEnd.size())
            NewChunk(maxLength + LineEnd.size());
        return chunks_.back().Data.get() + size_;
    }
    void EndLine(char* end) {
        end[0] = '\r';
        end[1] = '\n';
        size_ = static_cast<std::size_t>(end + 2 - chunks_.back().Data.get());
        ++count_;
    }

    // A point to go back to: Truncate() drops every line appended after Mark().
    struct Position {
        std::size_t Chunks = 0;
        std::size_t Size = 0;
        std::size_t Count = 0;
        std::uint64_t Spilled = 0;
        std::uint64_t Bytes = 0;
    };
    Position Mark() const;
    void Truncate(const Position& mark);

    // The bytes as they are written: every line followed by CR LF. Of a list that spills, those
    // still in memory.
    void ForEachChunk(const std::function<void(std::string_view)>& sink) const;

    // The lines without terminators; meant for tests and small lists.
    std::vector<std::string> Lines() const;

  private:
    static constexpr std::string_view LineEnd = "\r\n";

    struct Chunk {
        ByteBlock Data;
        std::size_t Size = 0;  // of a full chunk; the last one's is size_
        std::size_t Capacity = 0;
    };
    void NewChunk(std::size_t needed);
    void SpillChunks(std::size_t needed);
    void HandOn(std::string_view bytes);
    std::string_view ChunkBytes(std::size_t index) const;

    std::vector<Chunk> chunks_;
    // The last chunk's fill and room, kept apart for the hot path of BeginLine().
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t count_ = 0;
    SpillWriter spill_;
    std::uint64_t spilled_ = 0;  // bytes handed to spill_, all before those in memory
};

}  // namespace zb
