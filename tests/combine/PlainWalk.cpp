#include "PlainWalk.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/IntegerSyntax.h"
#include "format/ZBDFunctions.h"
#include "geometry/LengthText.h"
#include "io/ProjectBytes.h"

namespace zb::test {

namespace {

using Text = std::vector<std::string>;

constexpr std::int64_t UnitsPerMil = 25400;

// Boards one above the other with the vertical gap; one that would pass the maximum height
// starts a new column to the right, as far from the last one as its widest board and the
// horizontal gap. A column that holds no board of any width cannot be left: the next would
// start at the same place.
class Columns {
  public:
    explicit Columns(const CombineSettings& settings)
        : verticalGap_(std::int64_t{settings.VerticalGap} * UnitsPerMil),
          horizontalGap_(std::int64_t{settings.HorizontalGap} * UnitsPerMil),
          maxHeight_(std::int64_t{settings.MaxBoardHeight} * UnitsPerMil) {}

    // False when the board cannot be placed; else x and y of its lower-left corner.
    bool Place(std::int64_t width, std::int64_t height, std::int64_t& x, std::int64_t& y) {
        if (maxHeight_ > 0 && top_ + height > maxHeight_) {
            if (widest_ == 0)
                return false;
            left_ += widest_ + horizontalGap_;
            top_ = 0;
            widest_ = 0;
        }
        x = left_;
        y = top_;
        top_ += height + verticalGap_;
        widest_ = std::max(widest_, width);
        return true;
    }

  private:
    std::int64_t verticalGap_;
    std::int64_t horizontalGap_;
    std::int64_t maxHeight_;
    std::int64_t left_ = 0;
    std::int64_t top_ = 0;  // where the next board of the column goes
    std::int64_t widest_ = 0;
};

// The letters of copy `index` (from 0): A to Z, then AA to AZ, AAA to AAZ and so on; only the
// last letter runs, the ones before it stay A.
std::string Letters(std::size_t index) {
    std::string letters(index / 26, 'A');
    letters += static_cast<char>('A' + index % 26);
    return letters;
}

// Cut at every single blank; a blank at the very end gives no token after it.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ' ') {
            tokens.emplace_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < line.size())
        tokens.emplace_back(line.substr(start));
    return tokens;
}

std::string Joined(const std::vector<std::string>& tokens) {
    std::string line;
    for (std::size_t i = 0; i < tokens.size(); ++i)
        line += (i > 0 ? " " : "") + tokens[i];
    return line;
}

// A field that is not there: the system's "List index out of bounds" with its token number.
const std::string& TokenAt(const std::vector<std::string>& tokens, long long at) {
    if (at < 0 || at >= static_cast<long long>(tokens.size()))
        throw ListIndexError(at);
    return tokens[static_cast<std::size_t>(at)];
}

// (x, y) becomes (y as written, -x) for `pairs` pairs from token `x`; the angle a at token
// `angle` (none below 0) becomes (a + 90) % 360. Read in the order x, y, angle, pair by pair.
std::string Turned(std::string_view line, long long x, long long pairs, long long angle) {
    const std::vector<std::string> tokens = Tokens(line);
    std::vector<std::string> turned = tokens;
    if (x < 0)
        throw ListIndexError(x);
    for (long long pair = 0; pair < pairs; ++pair) {
        const long long xi = x + 2 * pair;
        const std::int32_t value = StrToInt(TokenAt(tokens, xi));
        const std::string& y = TokenAt(tokens, xi + 1);
        if (value == std::numeric_limits<std::int32_t>::min())
            throw CoordinateRangeError(-static_cast<__int128>(value));
        turned[static_cast<std::size_t>(xi)] = y;
        turned[static_cast<std::size_t>(xi + 1)] = std::to_string(-std::int64_t{value});
    }
    if (angle >= 0) {
        const std::int32_t value = StrToInt(TokenAt(tokens, angle));
        turned[static_cast<std::size_t>(angle)] = std::to_string((std::int64_t{value} + 90) % 360);
    }
    return Joined(turned);
}

// A text's x follows the token that closes its quoted string (the first field when the string
// has no quote); a string left open counts x back from the end, as a text of seven numbers.
std::string TurnedText(std::string_view line) {
    constexpr std::string_view Lead = "text: ";
    long long closing = 1;
    if (line.size() > Lead.size() && line[Lead.size()] == '"') {
        const std::size_t close = line.find('"', Lead.size() + 1);
        closing = close == std::string_view::npos
                      ? static_cast<long long>(Tokens(line).size()) - 8
                      : std::count(line.begin(), line.begin() + static_cast<long>(close), ' ');
    }
    return Turned(line, closing + 1, 1, closing + 4);
}

// One quarter turn of the whole text: from the "[board]" line, five ranges, each up to its end
// header, with the line kinds turned in each. A missing header fails at the end of the text.
void TurnOnce(Text& text) {
    static const char* const Ends[] = {"[solder_mask_cutouts]", "[parts]", "[nets]", "[texts]",
                                       "[end]"};
    const auto missing = [&] { return ListIndexError(static_cast<long long>(text.size())); };
    std::size_t at = std::find(text.begin(), text.end(), "[board]") - text.begin();
    if (at >= text.size())
        throw missing();
    for (std::size_t range = 0; range < std::size(Ends); ++range) {
        for (;; ++at) {
            if (at >= text.size())
                throw missing();
            std::string& line = text[at];
            if (line == Ends[range])
                break;
            const auto starts = [&](std::string_view lead) { return line.starts_with(lead); };
            switch (range) {
                case 0:  // the board's outlines
                case 1:  // cut-outs and drawings
                    if (starts("  corner: "))
                        line = Turned(line, 4, 1, -1);
                    break;
                case 2:  // parts
                    if (starts("  pos: "))
                        line = Turned(line, 3, 1, 6);
                    break;
                case 3:  // nets: vertices and the corners of areas
                    if (starts("    vtx: ") || starts("    corner: "))
                        line = Turned(line, 6, 1, -1);
                    break;
                default:  // texts: strokes, boxes, the texts themselves
                    if (starts("text_line: "))
                        line = Turned(line, 1, 2, -1);
                    else if (starts("selection: "))
                        line = Turned(line, 1, 4, -1);
                    else if (starts("text: "))
                        line = TurnedText(line);
                    break;
            }
        }
    }
}

// `turns` quarter turns, one at a time; once the text is what it was four turns before, the
// rest repeats with period four.
void Turn(Text& text, std::int64_t turns) {
    Text before[4];
    for (std::int64_t done = 0; done < turns; ++done) {
        if (done >= 4 && text == before[done % 4]) {
            text = before[(done + (turns - done) % 4) % 4];
            return;
        }
        before[done % 4] = text;
        TurnOnce(text);
    }
}

// No project holds a NUL byte: the file's bytes are looked through whole.
void RefuseNul(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.find('\0') != std::string::npos)
        throw ContentError(
            "A NUL byte, which no project holds; the file is damaged or not a project");
}

// The headers from "[board]" to "[end]", each a whole line after the one before it; "[board]"
// looked for from line 0, the others from line 1 when they stand too early.
void RefuseSectionsOutOfOrder(const Text& lines) {
    const std::string order[] = {"[board]", "[solder_mask_cutouts]", "[parts]", "[nets]", "[texts]",
                                 "[end]"};
    std::size_t at = 0;
    for (std::size_t k = 0; k < std::size(order); ++k) {
        std::size_t found = k == 0 ? 0 : at + 1;
        while (found < lines.size() && lines[found] != order[k])
            ++found;
        if (found < lines.size()) {
            at = found;
            continue;
        }
        for (std::size_t early = 1; k > 0 && early < at; ++early)
            if (lines[early] == order[k])
                throw ContentError("The section \"" + order[k] + "\" stands before \"" +
                                   order[k - 1] +
                                   "\", out of order; the file is not a project as saved");
        throw ContentError("The section \"" + order[k] +
                           "\" is missing; the file is cut short or not a project");
    }
}

}  // namespace

bool PlainCombine(const JobRows& rows, const CombineSettings& settings, TCombinedProject& project) {
    project.Clear();
    Columns columns(settings);
    std::size_t index = 0;
    for (std::size_t row = 0; row < rows.RowCount(); ++row) {
        const std::int32_t count = StrToInt(rows.Cell(JobRows::CountColumn, row));
        for (std::int32_t n = 0; n < count; ++n, ++index) {
            const std::string& path = rows.Cell(JobRows::PathColumn, row);
            TProjectText lines = ReadProjectFile(path);
            RefuseNul(path);
            Turn(lines.Lines(), StrToInt(rows.Cell(JobRows::RotationColumn, row)) / 90);
            TBoardExtents e;
            GetBoardExtents(lines, e);
            if (!e.HasOutline())
                throw ProjectError("File: " + path + " does not have a board outline");
            RefuseSectionsOutOfOrder(lines.Lines());  // no turn changes a header
            std::int64_t x = 0;
            std::int64_t y = 0;
            if (!columns.Place(std::int64_t{e.MaxX} - e.MinX, std::int64_t{e.MaxY} - e.MinY, x, y))
                return false;
            // The board's box must end where a project file's coordinates still reach.
            const std::int64_t right = x + (std::int64_t{e.MaxX} - e.MinX);
            const std::int64_t top = y + (std::int64_t{e.MaxY} - e.MinY);
            constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
            constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
            if (right > most || top > most || x < least || y < least) {
                const bool beyondTop = top > most;
                const std::int64_t far = beyondTop ? top : right > most ? right : x < least ? x : y;
                const std::string hint =
                    settings.MaxBoardHeight <= 0 ? "set a maximum height or a panel size"
                    : beyondTop                  ? "set a lower maximum height"
                                                 : "set a higher maximum height or a panel size";
                throw ProjectError("Copy " + Letters(index) + "_ (" +
                                   path.substr(path.find_last_of('/') + 1) + ") would stand at " +
                                   MillimetresText(far) +
                                   " mm, beyond the 2147.483 mm a project file can hold; " + hint);
            }
            // The lower-left corner of the board's box goes to the place.
            ProcessProject(project, lines, Letters(index) + "_", x - e.MinX, y - e.MinY);
        }
    }
    return true;
}

}  // namespace zb::test
