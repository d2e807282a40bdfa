#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// The lines of one project file, exactly as read. Get() and Put() are bounds-tested; the
// operations of this unit walk Lines() directly and never leave 0 to Count() - 1.
class TProjectText {
  public:
    TProjectText() = default;
    explicit TProjectText(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    long long Count() const { return static_cast<long long>(lines_.size()); }
    const std::string& Get(long long index) const;
    void Put(long long index, std::string line);

    // Unchecked access for the operations of this unit and for tests.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string>& Lines() { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// Cuts bytes into lines: CR LF, LF or CR ends a line, a NUL ends the text, a last line without
// a line end still counts.
TProjectText ParseProjectText(std::string_view bytes);

// Tokens at every single separator; a separator at the very end gives no token after it.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);
std::string JoinStrings(const std::vector<std::string>& tokens, std::string_view separator);

struct TBoardExtents {
    std::int32_t MinX = std::numeric_limits<std::int32_t>::max();
    std::int32_t MaxY = std::numeric_limits<std::int32_t>::min();
    std::int32_t MaxX = std::numeric_limits<std::int32_t>::min();
    std::int32_t MinY = std::numeric_limits<std::int32_t>::max();

    // MinX at its start value means the board section had no outline corner.
    bool HasOutline() const { return MinX != std::numeric_limits<std::int32_t>::max(); }
    friend bool operator==(const TBoardExtents&, const TBoardExtents&) = default;
};

// Measures the board outline; the record is written only when the measurement completes.
void GetBoardExtents(const TProjectText& lines, TBoardExtents& extents);

// A quarter turn about the origin: (x, y) becomes (y, -x), an angle a becomes (a + 90) rem 360.
void RotateProject90(TProjectText& lines);

}  // namespace zb
