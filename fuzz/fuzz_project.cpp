// A project file through everything a combine run does to it: reading, measuring, quarter turns
// and merging with offsets, then writing. The whole input is the file; its last bytes also pick
// the turns and offsets, so seed projects stay intact and the fuzzer can still steer them.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "combine/CombinedProject.h"
#include "combine/ProjectTurns.h"
#include "format/ZBDFunctions.h"

namespace {

// Offsets of every size: most real ones are small, the range checks live at the edges.
std::int64_t PickOffset(FuzzedDataProvider& pick) {
    switch (pick.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return pick.ConsumeIntegral<std::int16_t>();
        case 1:
            return pick.ConsumeIntegral<std::int32_t>();
        case 2:
            return std::int64_t{std::numeric_limits<std::int32_t>::max()} -
                   pick.ConsumeIntegralInRange<std::int64_t>(-2, 2);
        default:
            return pick.ConsumeIntegral<std::int64_t>();
    }
}

// The reading rules byte by byte: CR LF, LF or CR ends a line, NUL ends the text, a last line
// needs no line end.
std::vector<std::string> ReferenceLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

void CheckExtents(const zb::TProjectText& lines) {
    const zb::TBoardExtents untouched{1, 2, 3, 4};
    zb::TBoardExtents extents = untouched;
    try {
        zb::GetBoardExtents(lines, extents);
    } catch (const zb::Error&) {
        // A failed measurement leaves the caller's record as it was.
        if (!(extents == untouched))
            std::abort();
        return;
    }
    if (extents.HasOutline() && (extents.MinX > extents.MaxX || extents.MinY > extents.MaxY))
        std::abort();
}

// Turns the text `turns` times; false when a turn fails.
bool Turn(zb::TProjectText& lines, int turns) {
    try {
        for (int i = 0; i < turns; ++i)
            zb::RotateProject90(lines);
    } catch (const zb::Error&) {
        return false;
    }
    return true;
}

// The text after `turns` quarter turns, or nullopt when one fails.
std::optional<std::vector<std::string>> TurnedAtOnce(const zb::TProjectText& original,
                                                     std::int64_t turns) {
    zb::TProjectText text = original;
    try {
        zb::RotateProjectTurns(text, turns);
    } catch (const zb::Error&) {
        return std::nullopt;
    }
    return text.Lines();
}

// RotateProjectTurns skips whole periods only once the text has come back: it must give what
// single turns give, past eight turns too, and for a huge count where single turns find the cycle
// within a few dozen turns.
void CheckTurnPeriod(const zb::TProjectText& original) {
    constexpr int Searched = 40;
    std::vector<std::vector<std::string>> seen{original.Lines()};
    zb::TProjectText text = original;
    for (int turn = 1; turn <= Searched; ++turn) {
        if (!Turn(text, 1))
            return;
        if (turn == 9 || turn == 13) {
            if (TurnedAtOnce(original, turn) != text.Lines())
                std::abort();
        }
        const auto again = std::find(seen.begin(), seen.end(), text.Lines());
        if (again != seen.end()) {
            constexpr std::int64_t Huge = 23'860'929;
            const std::int64_t first = again - seen.begin();
            const std::int64_t period = turn - first;
            if (TurnedAtOnce(original, Huge) !=
                seen[static_cast<std::size_t>(first + (Huge - first) % period)])
                std::abort();
            return;
        }
        seen.push_back(text.Lines());
    }
}

void CheckMerge(const zb::TProjectText& lines, std::int64_t XOff, std::int64_t YOff) {
    const zb::TProjectText before = lines;
    zb::TCombinedProject project;
    try {
        zb::ProcessProject(project, lines, "A_", XOff, YOff);
    } catch (const zb::Error&) {
        // What was merged before the error is still written whole below.
    }
    if (lines.Lines() != before.Lines())
        std::abort();

    std::string written;
    zb::WriteCombinedProject(project, [&](std::string_view bytes) { written.append(bytes); });
    // Eight headers, a blank after each section, and the lines of each list; the graphics and
    // merges sections where the project has them.
    long long expected = 8 + 7;
    for (const zb::LineList* list :
         {&project.Options, &project.Footprints, &project.Board, &project.Cutouts,
          &project.Graphics, &project.Parts, &project.nets, &project.Texts}) {
        if (list->Lines().size() != list->Count())
            std::abort();
        expected += static_cast<long long>(list->Count());
    }
    if (project.HasGraphics)
        expected += 2;
    else if (!project.Graphics.Empty())
        std::abort();
    // The merge groups of the newer version: their header, their lines and a blank.
    if (project.HasMerges) {
        if (project.Merges.Lines().size() != project.Merges.Count())
            std::abort();
        expected += 2 + static_cast<long long>(project.Merges.Count());
    } else if (!project.Merges.Empty()) {
        std::abort();
    }
    // Every written line ends in CR LF, and no line holds a line end of its own.
    if (written.size() < 2 || !written.ends_with("\r\n") ||
        zb::ParseProjectText(written).Count() != expected)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    FuzzedDataProvider pick(data, size);
    const int turns = pick.ConsumeIntegralInRange(0, 3);
    const std::int64_t XOff = PickOffset(pick);
    const std::int64_t YOff = PickOffset(pick);

    zb::TProjectText lines = zb::ParseProjectText(bytes);
    if (lines.Lines() != ReferenceLines(bytes))
        std::abort();

    CheckExtents(lines);
    CheckTurnPeriod(lines);

    zb::TProjectText turned = lines;
    zb::TProjectText stepwise = lines;
    bool turnedOk = true;
    try {
        zb::RotateProjectTurns(turned, turns);
    } catch (const zb::Error&) {
        turnedOk = false;
    }
    if (Turn(stepwise, turns) != turnedOk || turned.Lines() != stepwise.Lines() ||
        turned.Count() != lines.Count())
        std::abort();

    CheckExtents(turned);
    CheckMerge(turned, XOff, YOff);
    return 0;
}
