/*
 * Turns, measures and merges one project copy straight from its line bytes. Prepare records the
 * header lines and, when turns apply, the lines where the five turn ranges begin. It then measures
 * the board from its turned corner lines. Merge reads that state, so it must follow a Prepare that
 * returned true. It walks the sections between headers and hands each line to its section's merge
 * function. A turned line whose turned fields are the ones the move rewrites gets both changes in
 * one step in TurnAndMove. Any Error makes Prepare return false, or makes Merge undo its changes
 * to the project.
 */
#include "FastInstance.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "Errors.h"
#include "LineKinds.h"
#include "MergeLines.h"
#include "QuarterTurn.h"
#include "TokenLine.h"

namespace zb::detail {

namespace {

using namespace kinds;

// The turns that RotateProjectTurns applies for a count.
std::int64_t AppliedTurns(std::int64_t turns) {
    // Zero or negative counts turn nothing.
    if (turns <= 0)
        return 0;
    // Counts above 8 keep 8 and add the count mod 4, so 13 gives 9 and 12 gives 8; turns_ thus
    // stays within 0 to 11.
    return turns > 8 ? 8 + turns % 4 : turns;
}

// The moved coordinate is summed in 128 bits, so an int64 offset cannot overflow before this range
// check.
bool InInt32(__int128 value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

// On false, the header and range state may be partly rebuilt and extents_ keeps its old value.
bool FastInstance::Prepare(std::int64_t turns) {
    if (bytes_.TooLarge())
        return false;
    turns_ = AppliedTurns(turns);
    const std::size_t count = bytes_.LineCount();
    headers_.clear();
    for (std::size_t i = 1; i < count; ++i) {
        const std::string_view line = bytes_.Line(i);
        if (!line.empty() && line.front() == '[')
            headers_.push_back(i);
    }

    if (turns_ > 0) {
        // The turn's walk: "[board]" from line 0 on, then each range's end header after it,
        // all as whole lines; a missing one is the plain way's error.
        auto at = headers_.begin();
        std::size_t line = 0;
        if (count == 0 || bytes_.Line(0) != BoardHeader) {
            at = std::find_if(headers_.begin(), headers_.end(),
                              [&](std::size_t i) { return bytes_.Line(i) == BoardHeader; });
            if (at == headers_.end())
                return false;
            line = *at;
        }
        // Each later entry is the first matching end header after the previous entry. So
        // rangeStarts_ strictly increases, and rangeStarts_[5] is the "[end]" line.
        rangeStarts_[0] = line;
        for (std::size_t range = 0; range < TurnRangeCount; ++range) {
            // The search resumes from the last found header, so headers are consumed in order and
            // never reused.
            at = std::find_if(at, headers_.end(), [&](std::size_t i) {
                return i > line && bytes_.Line(i) == TurnRangeEnds[range];
            });
            if (at == headers_.end())
                return false;
            line = *at;
            rangeStarts_[range + 1] = line;
        }
    }
    // Field reads in MeasureBoard can raise Error; Prepare turns that into a plain false.
    try {
        return MeasureBoard();
    } catch (const Error&) {
        return false;
    }
}

std::size_t FastInstance::RangeOf(std::size_t line) const {
    if (turns_ == 0 || line < rangeStarts_[0] || line >= rangeStarts_[TurnRangeCount])
        return NoRange;
    std::size_t range = 0;
    while (line >= rangeStarts_[range + 1])
        ++range;
    return range;
}

// Ranges 0 and 1 both turn only outline corners. A line whose lead does not belong to its range is
// not turned.
FastInstance::TurnKind FastInstance::TurnKindOf(std::size_t line, std::string_view text) const {
    switch (RangeOf(line)) {
        case 0:
        case 1:
            return text.starts_with(OutlineCorner) ? TurnKind::OutlineCorner : TurnKind::None;
        case 2:
            return text.starts_with(PartPosition) ? TurnKind::PartPosition : TurnKind::None;
        case 3:
            return text.starts_with(Vertex) || text.starts_with(AreaCorner) ? TurnKind::NetPoint
                                                                            : TurnKind::None;
        case 4:
            if (text.starts_with(TextLine))
                return TurnKind::Text;
            return text.starts_with(TextStroke) ? TurnKind::TextStroke : TurnKind::None;
        default:
            return TurnKind::None;
    }
}

// Lines outside every range come back unchanged. The result lives in scratch_, so the next call
// overwrites it.
const std::string& FastInstance::Turned(std::size_t line) {
    scratch_.assign(bytes_.Line(line));
    if (const std::size_t range = RangeOf(line); range != NoRange)
        for (std::int64_t turn = 0; turn < turns_; ++turn)
            TurnRangeLine(range, scratch_);
    return scratch_;
}

// GetBoardExtents on the turned text. The board has few lines, so they are turned one quarter
// turn at a time, exactly as the plain way turns them.
bool FastInstance::MeasureBoard() {
    const auto board = std::find_if(headers_.begin(), headers_.end(), [&](std::size_t i) {
        return bytes_.Line(i).starts_with(BoardHeader);
    });
    if (board == headers_.end())
        return false;
    // The cutouts header is sought only after the board header; the outline corners lie strictly
    // between the two.
    const auto cutouts = std::find_if(board + 1, headers_.end(), [&](std::size_t i) {
        return bytes_.Line(i).starts_with(CutoutsHeader);
    });
    if (cutouts == headers_.end())
        return false;

    TBoardExtents found;
    const long long wanted[2] = {4, 5};
    for (std::size_t i = *board + 1; i < *cutouts; ++i) {
        // Non-corner lines are skipped before turning, so only corners pay for Turned.
        if (!bytes_.Line(i).starts_with(OutlineCorner))
            continue;
        const std::string& line = Turned(i);
        TokenSpan spans[2];
        // Tokens 4 and 5 of the turned corner are read as its x and y.
        const std::size_t got = FindTokens(line, wanted, 2, spans);
        const std::int32_t x = ReadIntField(line, spans, got, 0, 4);
        const std::int32_t y = ReadIntField(line, spans, got, 1, 5);
        found.MinX = std::min(found.MinX, x);
        found.MaxX = std::max(found.MaxX, x);
        found.MinY = std::min(found.MinY, y);
        found.MaxY = std::max(found.MaxY, y);
    }
    // Only on success does extents_ change.
    if (!found.HasOutline())
        return false;
    extents_ = found;
    return true;
}

// The prefix and offsets are kept in members because MergeText reads them for every line.
bool FastInstance::Merge(TCombinedProject& project, std::string_view prefix, std::int64_t XOff,
                         std::int64_t YOff) {
    prefix_ = prefix;
    XOff_ = XOff;
    YOff_ = YOff;
    // These lists only grow during a merge, so a rollback truncates each one to its mark. Options
    // and Board are replaced instead, and MergeSection saves a copy of each before its first
    // change.
    LineList* const grown[] = {&project.Footprints, &project.Cutouts, &project.Graphics,
                               &project.Parts,      &project.nets,    &project.Texts};
    LineList::Position marks[std::size(grown)];
    for (std::size_t i = 0; i < std::size(grown); ++i)
        marks[i] = grown[i]->Mark();
    const bool hadGraphics = project.HasGraphics;
    // Reset so that a failure cannot restore lists saved by an earlier Merge.
    savedOptions_.reset();
    savedBoard_.reset();
    try {
        MergeAll(project);
        return true;
    } catch (const Error&) {
        // Appended lines are dropped first, then the replaced lists and the graphics flag are put
        // back.
        for (std::size_t i = 0; i < std::size(grown); ++i)
            grown[i]->Truncate(marks[i]);
        if (savedOptions_)
            project.Options = std::move(*savedOptions_);
        if (savedBoard_)
            project.Board = std::move(*savedBoard_);
        project.HasGraphics = hadGraphics;
        return false;
    }
}

// ProcessProject's cut into sections, on the line places.
void FastInstance::MergeAll(TCombinedProject& project) {
    const std::size_t count = bytes_.LineCount();
    // The lines after the last header reach no handler and need no turn either: with turns,
    // that header is "[end]" or a later one, where the turn has stopped.
    if (count < 2)
        return;
    std::size_t start = 0;
    for (const std::size_t next : headers_) {
        std::size_t end = next;
        while (end > start && bytes_.Line(end - 1).empty())
            --end;
        MergeSection(project, start, end);
        start = next;
    }
}

void FastInstance::MergeSection(TCombinedProject& project, std::size_t begin, std::size_t end) {
    // The range is empty when every line before the first header is empty.
    if (begin == end)
        return;
    // The section is known only when its first line equals a known header exactly.
    const SectionKind section = SectionOf(bytes_.Line(begin));
    LineList* list = nullptr;
    switch (section) {
        case SectionKind::Options:
            if (!savedOptions_)
                savedOptions_ = project.Options;
            project.Options.Clear();
            list = &project.Options;
            break;
        case SectionKind::Footprints:
            list = &project.Footprints;
            break;
        case SectionKind::Board:
            if (!savedBoard_)
                savedBoard_ = project.Board;
            // The list stays null, so board lines still pass through MergeLine. There a turned one
            // is turned, which can raise, but it is not appended.
            AddBoard(project);
            break;
        case SectionKind::Cutouts:
            list = &project.Cutouts;
            break;
        case SectionKind::Graphics:
            project.HasGraphics = true;
            list = &project.Graphics;
            break;
        case SectionKind::Parts:
            list = &project.Parts;
            break;
        case SectionKind::Nets:
            list = &project.nets;
            break;
        case SectionKind::Texts:
            list = &project.Texts;
            break;
        case SectionKind::Dropped:
            break;
    }
    // A known section's first line is its header, which no turn touches.
    for (std::size_t i = section == SectionKind::Dropped ? begin : begin + 1; i < end; ++i)
        MergeLine(section, list, i);
}

void FastInstance::MergeLine(SectionKind section, LineList* list, std::size_t line) {
    const std::string_view text = bytes_.Line(line);
    // Without turns, no kind lookup is made.
    const TurnKind turn = turns_ > 0 ? TurnKindOf(line, text) : TurnKind::None;
    if (turn == TurnKind::None) {
        if (list)
            MergeText(section, *list, text);
        return;
    }
    // Where the turn and the move rewrite the same fields, one step does both.
    const bool sameFields =
        (turn == TurnKind::OutlineCorner &&
         (section == SectionKind::Cutouts || section == SectionKind::Graphics)) ||
        (turn == TurnKind::PartPosition && section == SectionKind::Parts) ||
        (turn == TurnKind::NetPoint && section == SectionKind::Nets) ||
        ((turn == TurnKind::Text || turn == TurnKind::TextStroke) && section == SectionKind::Texts);
    // This path also needs a list, since Board and Dropped lines are never stored. A declining
    // TurnAndMove has written nothing, so the fallback below starts clean. Any line with a turn
    // kind begins with a lead, so back() has a byte to read.
    if (list && sameFields && text.back() != ' ' && TurnAndMove(*list, text, turn))
        return;
    // Everything else is turned one quarter turn at a time: it raises what the plain way raises.
    const std::string& turned = Turned(line);
    // A null list still turns the line, so the Error the plain way raises is raised here too.
    if (list)
        MergeText(section, *list, turned);
}

void FastInstance::MergeText(SectionKind section, LineList& list, std::string_view text) {
    switch (section) {
        case SectionKind::Options:
            // Options lines are copied as they are; the section itself was cleared in
            // MergeSection.
            list.Append(text);
            break;
        case SectionKind::Footprints:
            MergeFootprintLine(list, text, prefix_);
            break;
        case SectionKind::Cutouts:
        case SectionKind::Graphics:
            MergeCornerLine(list, text, XOff_, YOff_);
            break;
        case SectionKind::Parts:
            MergePartsLine(list, text, prefix_, XOff_, YOff_);
            break;
        case SectionKind::Nets:
            MergeNetsLine(list, text, prefix_, XOff_, YOff_);
            break;
        case SectionKind::Texts:
            MergeTextsLine(list, text, XOff_, YOff_);
            break;
        case SectionKind::Board:
        case SectionKind::Dropped:
            break;
    }
}

// The turns and the move of one line in one step, from the numbers: each quarter turn makes
// (x, y) into (y, -x) and an angle a into (a + 90) rem 360, and the move adds the offsets. It
// agrees with the plain way byte for byte when every field reads, no turn negates the smallest
// integer, and the line does not end in a blank (each rewrite would drop one); false otherwise,
// and nothing is written.
bool FastInstance::TurnAndMove(LineList& list, std::string_view text, TurnKind kind) {
    // wanted holds token numbers in rising order. It lists an x and y pair at entries 0 and 1,
    // then the angle or a second pair from entry 2.
    long long wanted[5] = {};
    std::size_t pairs = 1;
    bool angle = false;
    switch (kind) {
        case TurnKind::OutlineCorner:
            wanted[0] = 4;
            break;
        case TurnKind::PartPosition:
            wanted[0] = 3;
            wanted[2] = 6;
            angle = true;
            break;
        case TurnKind::NetPoint:
            wanted[0] = 6;
            break;
        // Text fields count back from the token count n: with n = 12, x is token 5, y token 6 and
        // the angle token 8.
        case TurnKind::Text: {
            const long long n = TokenCount(text);
            if (n - 7 < 1)
                return false;
            wanted[0] = n - 7;
            wanted[2] = n - 4;
            angle = true;
            break;
        }
        case TurnKind::TextStroke:
            wanted[0] = 1;
            wanted[2] = 3;
            wanted[3] = 4;
            pairs = 2;
            break;
        case TurnKind::None:
            return false;
    }
    // For part positions this gives {3, 4, 6}. For strokes it gives {1, 2, 3, 4}, two pairs.
    wanted[1] = wanted[0] + 1;
    const std::size_t fields = pairs * 2 + (angle ? 1 : 0);
    TokenSpan spans[5];
    // Fewer fields found than needed declines the line.
    if (FindTokens(text, wanted, fields, spans) < fields)
        return false;
    auto token = [&](std::size_t i) {
        return text.substr(spans[i].Begin, spans[i].End - spans[i].Begin);
    };

    std::int64_t values[5];
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        std::int32_t x0, y0;
        if (!TryReadInt(token(2 * pair), x0) || !TryReadInt(token(2 * pair + 1), y0))
            return false;
        // The first turn negates x, the second y.
        constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();
        if (x0 == Smallest || (turns_ >= 2 && y0 == Smallest))
            return false;
        std::int64_t x = x0, y = y0;
        // Each pass maps (x, y) to (y, -x): (3, 5) turned twice goes to (5, -3), then (-3, -5).
        for (std::int64_t turn = 0; turn < turns_; ++turn) {
            const std::int64_t turnedX = y;
            y = -x;
            x = turnedX;
        }
        const __int128 movedX = static_cast<__int128>(x) + XOff_;
        const __int128 movedY = static_cast<__int128>(y) + YOff_;
        if (!InInt32(movedX) || !InInt32(movedY))
            return false;
        values[2 * pair] = static_cast<std::int64_t>(movedX);
        values[2 * pair + 1] = static_cast<std::int64_t>(movedY);
    }
    if (angle) {
        std::int32_t a0;
        // An angle only comes with a single pair, so its token is at index 2.
        if (!TryReadInt(token(2), a0))
            return false;
        std::int64_t a = a0;
        // % keeps the sign, so -100 turned once gives -10, and 300 gives 30.
        for (std::int64_t turn = 0; turn < turns_; ++turn)
            a = (a + 90) % 360;
        values[2] = a;
    }

    // The room reserved is the line's length plus IntRoom bytes per rewritten field.
    char* out = list.BeginLine(text.size() + fields * IntRoom);
    std::size_t at = 0;
    // The bytes between fields are copied and each field is written anew; spans rise, so at only
    // moves forward.
    for (std::size_t i = 0; i < fields; ++i) {
        out = WriteBytes(out, text.substr(at, spans[i].Begin - at));
        out = WriteInt(out, values[i]);
        at = spans[i].End;
    }
    // Whatever follows the last field, including any blanks, is copied unchanged.
    list.EndLine(WriteBytes(out, text.substr(at)));
    return true;
}

}  // namespace zb::detail
