/*
 * Merges the sections of one project's text into a combined project and writes the result.
 * ProcessProject cuts the lines into sections at each line starting with '[', and the Add
 * functions send each section's body to its merge function. Those functions copy lines unchanged,
 * insert the copy's prefix after a name marker, or move chosen coordinate tokens by the copy's
 * offsets. WriteCombinedProject then emits the sections in one fixed order. Options and board are
 * replaced on every merge, while the other sections accumulate over every copy merged since Clear.
 */
#include "CombinedProject.h"

#include <charconv>
#include <limits>
#include <utility>

#include "Errors.h"
#include "IntegerSyntax.h"
#include "LineKinds.h"
#include "MergeLines.h"
#include "TextFile.h"
#include "TokenLine.h"

namespace zb {

using detail::Replacement;
using detail::TokenSpan;

// Resets the project for a new run, including HasGraphics, so a [graphics] header is written only
// when a later merge brings one.
void TCombinedProject::Clear() {
    for (LineList* list :
         {&Options, &Footprints, &Board, &Cutouts, &Graphics, &Parts, &nets, &Texts})
        list->Clear();
    HasGraphics = false;
}

namespace {

using namespace detail::kinds;

// Appends the line with its (x, y) token pairs moved by the offsets. Everything is read and
// checked before the list is touched, so a failing line leaves no trace.
void AppendMoved(LineList& list, std::string_view line, const long long* tokens,
                 std::size_t pairCount, std::int64_t XOff, std::int64_t YOff) {
    // Four spans are enough because callers pass at most two (x, y) pairs.
    TokenSpan spans[4];
    const std::size_t found = detail::FindTokens(line, tokens, pairCount * 2, spans);
    std::int64_t moved[4];
    for (std::size_t i = 0; i < pairCount * 2; ++i) {
        // Each value is read and moved before BeginLine, so a bad field or an out-of-range sum
        // throws while the list is still untouched.
        const std::int32_t value = detail::ReadIntField(line, spans, found, i, tokens[i]);
        moved[i] = detail::Moved(value, i % 2 == 0 ? XOff : YOff);
    }
    // Room is the old length plus IntRoom for each rewritten token, so every moved value has room
    // however many digits it gains.
    char* out = list.BeginLine(line.size() + pairCount * 2 * detail::IntRoom);
    std::size_t at = 0;
    for (std::size_t i = 0; i < pairCount * 2; ++i) {
        out = detail::WriteBytes(out, line.substr(at, spans[i].Begin - at));
        out = detail::WriteInt(out, moved[i]);
        at = spans[i].End;
    }
    std::string_view rest = line.substr(at);
    // One trailing blank is dropped from the copied tail.
    if (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    list.EndLine(detail::WriteBytes(out, rest));
}

void AppendMovedPoint(LineList& list, std::string_view line, long long xToken, std::int64_t XOff,
                      std::int64_t YOff) {
    // A point is the x token followed directly by its y token.
    const long long tokens[2] = {xToken, xToken + 1};
    AppendMoved(list, line, tokens, 1, XOff, YOff);
}

// Inserts the prefix at byte offset `at`, so each copy's names stay distinct in the combined
// project.
void AppendPrefixed(LineList& list, std::string_view line, std::size_t at,
                    std::string_view prefix) {
    char* out = list.BeginLine(line.size() + prefix.size());
    out = detail::WriteBytes(out, line.substr(0, at));
    out = detail::WriteBytes(out, prefix);
    list.EndLine(detail::WriteBytes(out, line.substr(at)));
}

bool IsBlank(std::string_view line) {
    // Any byte at or below 32 counts as blank, so spaces and control bytes such as a stray '\r'
    // all qualify.
    for (const char c : line)
        if (static_cast<unsigned char>(c) > 32)
            return false;
    return true;
}

Section Body(Section section) {
    // The section's first line is its header, which the writer emits anew.
    return section.subspan(1);
}

}  // namespace

namespace detail {

SectionKind SectionOf(std::string_view header) {
    static constexpr std::pair<std::string_view, SectionKind> Known[] = {
        {"[options]", SectionKind::Options},   {"[footprints]", SectionKind::Footprints},
        {"[board]", SectionKind::Board},       {"[solder_mask_cutouts]", SectionKind::Cutouts},
        {"[graphics]", SectionKind::Graphics}, {"[parts]", SectionKind::Parts},
        {"[nets]", SectionKind::Nets},         {"[texts]", SectionKind::Texts},
    };
    // Header names must match exactly; any other header, or a first run whose first line is not a
    // header, yields Dropped and is skipped.
    for (const auto& [name, kind] : Known)
        if (header == name)
            return kind;
    return SectionKind::Dropped;
}

std::int64_t Moved(std::int32_t value, std::int64_t offset) {
    // The sum is taken in 128 bits so it cannot overflow before the check. For example, 2147483000
    // plus an offset of 1000 gives 2147484000, which exceeds the int32 maximum and throws.
    const __int128 sum = static_cast<__int128>(value) + offset;
    if (sum < std::numeric_limits<std::int32_t>::min() ||
        sum > std::numeric_limits<std::int32_t>::max())
        throw CoordinateRangeError(sum);
    return static_cast<std::int64_t>(sum);
}

void MergeFootprintLine(LineList& list, std::string_view line, std::string_view prefix) {
    if (line.starts_with(FootprintName))
        AppendPrefixed(list, line, FootprintName.size(), prefix);
    else
        list.Append(line);
}

void MergeCornerLine(LineList& list, std::string_view line, std::int64_t XOff, std::int64_t YOff) {
    // Only outline corner lines are moved, with tokens 4 and 5 as the point. All other lines are
    // copied as they are.
    if (line.starts_with(OutlineCorner))
        AppendMovedPoint(list, line, 4, XOff, YOff);
    else
        list.Append(line);
}

void MergePartsLine(LineList& list, std::string_view line, std::string_view prefix,
                    std::int64_t XOff, std::int64_t YOff) {
    // Part and shape names take the prefix, and the part position (tokens 3 and 4) is moved by the
    // offsets.
    if (line.starts_with(PartName))
        AppendPrefixed(list, line, PartName.size(), prefix);
    else if (line.starts_with(ShapeName))
        AppendPrefixed(list, line, ShapeName.size(), prefix);
    else if (line.starts_with(PartPosition))
        AppendMovedPoint(list, line, 3, XOff, YOff);
    else
        list.Append(line);
}

void MergeNetsLine(LineList& list, std::string_view line, std::string_view prefix,
                   std::int64_t XOff, std::int64_t YOff) {
    if (line.starts_with(NetName)) {
        AppendPrefixed(list, line, NetName.size(), prefix);
    } else if (line.starts_with(Pin)) {
        // The prefix starts token 4: right after the first blank at or behind token 3's start.
        // A pin line without token 4 has nowhere to take it and is kept as it is.
        const std::size_t blank = line.find(' ', Pin.size());
        // With no blank after the marker there is no place to insert the prefix.
        if (blank == std::string_view::npos)
            list.Append(line);
        else
            AppendPrefixed(list, line, blank + 1, prefix);
    } else if (line.starts_with(Vertex) || line.starts_with(AreaCorner)) {
        // Vertices and area corners share one layout, with the point at tokens 6 and 7.
        AppendMovedPoint(list, line, 6, XOff, YOff);
    } else {
        list.Append(line);
    }
}

void MergeTextsLine(LineList& list, std::string_view line, std::int64_t XOff, std::int64_t YOff) {
    // Blank lines are kept as they are and never counted for tokens.
    if (IsBlank(line)) {
        list.Append(line);
    } else if (line.starts_with(TextStroke)) {
        // A stroke line moves two points, tokens 1–2 and 3–4.
        const long long tokens[4] = {1, 2, 3, 4};
        AppendMoved(list, line, tokens, 2, XOff, YOff);
    } else {
        // Other text lines have their point seven tokens from the end. With ten tokens, tokens 3
        // and 4 are moved; fewer than seven tokens throws ListIndexError.
        const long long n = TokenCount(line);
        if (n - 7 < 0)
            throw ListIndexError(n - 7);
        AppendMovedPoint(list, line, n - 7, XOff, YOff);
    }
}

}  // namespace detail

void AddOptions(TCombinedProject& project, Section section) {
    // Clearing first means the options of the last project merged are the ones that are kept.
    project.Options.Clear();
    for (const std::string& line : Body(section))
        project.Options.Append(line);
}

void AddFootprints(TCombinedProject& project, Section section, std::string_view prefix) {
    for (const std::string& line : Body(section))
        detail::MergeFootprintLine(project.Footprints, line, prefix);
}

void AddBoard(TCombinedProject& project) {
    // The board section's own lines are ignored; the panel gets a blank line and "outline: 0"
    // instead.
    project.Board.Clear();
    project.Board.Append("");
    project.Board.Append("outline: 0");
}

void AddCutouts(TCombinedProject& project, Section section, std::int64_t XOff, std::int64_t YOff) {
    for (const std::string& line : Body(section))
        detail::MergeCornerLine(project.Cutouts, line, XOff, YOff);
}

void AddGraphics(TCombinedProject& project, Section section, std::int64_t XOff, std::int64_t YOff) {
    // Set even when the body is empty, so the combined file carries [graphics] as soon as any copy
    // has one.
    project.HasGraphics = true;
    for (const std::string& line : Body(section))
        detail::MergeCornerLine(project.Graphics, line, XOff, YOff);
}

void AddParts(TCombinedProject& project, Section section, std::string_view prefix,
              std::int64_t XOff, std::int64_t YOff) {
    for (const std::string& line : Body(section))
        detail::MergePartsLine(project.Parts, line, prefix, XOff, YOff);
}

void AddNets(TCombinedProject& project, Section section, std::string_view prefix, std::int64_t XOff,
             std::int64_t YOff) {
    for (const std::string& line : Body(section))
        detail::MergeNetsLine(project.nets, line, prefix, XOff, YOff);
}

void AddTexts(TCombinedProject& project, Section section, std::int64_t XOff, std::int64_t YOff) {
    for (const std::string& line : Body(section))
        detail::MergeTextsLine(project.Texts, line, XOff, YOff);
}

void ProcessProject(TCombinedProject& project, const TProjectText& lines, std::string_view prefix,
                    std::int64_t XOff, std::int64_t YOff) {
    const std::vector<std::string>& text = lines.Lines();
    // With fewer than two lines there is no pair of a line and a following header, so nothing is
    // merged.
    if (text.size() < 2)
        return;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const std::string& next = text[i + 1];
        if (next.empty() || next.front() != '[')
            continue;
        std::size_t end = i + 1;
        // Blank lines just before the next header are trimmed, but never past the section's start.
        while (end > start && text[end - 1].empty())
            --end;
        const Section section(text.data() + start, end - start);
        start = i + 1;
        // Empty only when every line before the first header is blank.
        if (section.empty())
            continue;
        switch (detail::SectionOf(section.front())) {
            case detail::SectionKind::Options:
                AddOptions(project, section);
                break;
            case detail::SectionKind::Footprints:
                AddFootprints(project, section, prefix);
                break;
            case detail::SectionKind::Board:
                AddBoard(project);
                break;
            case detail::SectionKind::Cutouts:
                AddCutouts(project, section, XOff, YOff);
                break;
            case detail::SectionKind::Graphics:
                AddGraphics(project, section, XOff, YOff);
                break;
            case detail::SectionKind::Parts:
                AddParts(project, section, prefix, XOff, YOff);
                break;
            case detail::SectionKind::Nets:
                AddNets(project, section, prefix, XOff, YOff);
                break;
            case detail::SectionKind::Texts:
                AddTexts(project, section, XOff, YOff);
                break;
            case detail::SectionKind::Dropped:
                break;
        }
    }
}

void WriteCombinedProject(const TCombinedProject& project,
                          const std::function<void(std::string_view)>& sink) {
    // Each section is its header, a CRLF, the list's chunks and a closing CRLF, in this fixed
    // order whatever order the inputs had.
    auto section = [&](std::string_view header, const LineList& list) {
        sink(header);
        sink("\r\n");
        list.ForEachChunk(sink);
        sink("\r\n");
    };
    section("[options]", project.Options);
    section("[footprints]", project.Footprints);
    section("[board]", project.Board);
    section("[solder_mask_cutouts]", project.Cutouts);
    if (project.HasGraphics)
        section("[graphics]", project.Graphics);
    section("[parts]", project.Parts);
    section("[nets]", project.nets);
    section("[texts]", project.Texts);
    sink("[end]\r\n");
}

void WriteCombinedProject(const TCombinedProject& project, const std::string& path) {
    // Commit is reached only after every section has been written; an exception from a write skips
    // it.
    AtomicFile file(path);
    WriteCombinedProject(project, [&](std::string_view bytes) { file.Write(bytes); });
    file.Commit();
}

}  // namespace zb
