#include "CombinedProject.h"

#include <charconv>
#include <limits>

#include "Errors.h"
#include "IntegerSyntax.h"
#include "TextFile.h"
#include "TokenLine.h"

namespace zb {

using detail::Replacement;
using detail::TokenSpan;

void TCombinedProject::Clear() {
    for (LineList* list :
         {&Options, &Footprints, &Board, &Cutouts, &Graphics, &Parts, &nets, &Texts})
        list->Clear();
    HasGraphics = false;
}

namespace {

constexpr std::string_view OutlineCorner = "  corner: ";
constexpr std::string_view FootprintName = "name: \"";
constexpr std::string_view PartName = "part: ";
constexpr std::string_view ShapeName = "  shape: \"";
constexpr std::string_view PartPosition = "  pos: ";
constexpr std::string_view NetName = "net: \"";
constexpr std::string_view Pin = "  pin: ";
constexpr std::string_view Vertex = "    vtx: ";
constexpr std::string_view AreaCorner = "    corner: ";
constexpr std::string_view TextStroke = "text_line: ";

// The coordinate moved by an offset; the file format holds 32-bit coordinates only.
std::int64_t Moved(std::int32_t value, std::int64_t offset) {
    const __int128 sum = static_cast<__int128>(value) + offset;
    if (sum < std::numeric_limits<std::int32_t>::min() ||
        sum > std::numeric_limits<std::int32_t>::max())
        throw CoordinateRangeError(sum);
    return static_cast<std::int64_t>(sum);
}

// Appends the line with its (x, y) token pairs moved by the offsets. Everything is read and
// checked before the list is touched, so a failing line leaves no trace.
void AppendMoved(LineList& list, std::string_view line, const long long* tokens,
                 std::size_t pairCount, std::int64_t XOff, std::int64_t YOff) {
    TokenSpan spans[4];
    const std::size_t found = detail::FindTokens(line, tokens, pairCount * 2, spans);
    char numbers[4][24];
    Replacement replacements[4];
    for (std::size_t i = 0; i < pairCount * 2; ++i) {
        const std::int32_t value = detail::ReadIntField(line, spans, found, i, tokens[i]);
        const std::int64_t moved = Moved(value, i % 2 == 0 ? XOff : YOff);
        const char* end = std::to_chars(numbers[i], numbers[i] + 24, moved).ptr;
        replacements[i] = {
            spans[i], std::string_view(numbers[i], static_cast<std::size_t>(end - numbers[i]))};
    }
    detail::AppendReplaced(list.BeginLine(line.size() + 8), line, replacements, pairCount * 2);
    list.EndLine();
}

void AppendMovedPoint(LineList& list, std::string_view line, long long xToken, std::int64_t XOff,
                      std::int64_t YOff) {
    const long long tokens[2] = {xToken, xToken + 1};
    AppendMoved(list, line, tokens, 1, XOff, YOff);
}

void AppendPrefixed(LineList& list, std::string_view line, std::size_t at,
                    std::string_view prefix) {
    std::string& out = list.BeginLine(line.size() + prefix.size());
    out.append(line.substr(0, at));
    out.append(prefix);
    out.append(line.substr(at));
    list.EndLine();
}

bool IsBlank(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) > 32)
            return false;
    return true;
}

Section Body(Section section) {
    return section.subspan(1);
}

}  // namespace

void AddOptions(TCombinedProject& project, Section section) {
    project.Options.Clear();
    for (const std::string& line : Body(section))
        project.Options.Append(line);
}

void AddFootprints(TCombinedProject& project, Section section, std::string_view prefix) {
    for (const std::string& line : Body(section)) {
        if (line.starts_with(FootprintName))
            AppendPrefixed(project.Footprints, line, FootprintName.size(), prefix);
        else
            project.Footprints.Append(line);
    }
}

void AddBoard(TCombinedProject& project) {
    project.Board.Clear();
    project.Board.Append("");
    project.Board.Append("outline: 0");
}

namespace {

void AddOutlineCorners(LineList& list, Section section, std::int64_t XOff, std::int64_t YOff) {
    for (const std::string& line : Body(section)) {
        if (line.starts_with(OutlineCorner))
            AppendMovedPoint(list, line, 4, XOff, YOff);
        else
            list.Append(line);
    }
}

}  // namespace

void AddCutouts(TCombinedProject& project, Section section, std::int64_t XOff, std::int64_t YOff) {
    AddOutlineCorners(project.Cutouts, section, XOff, YOff);
}

void AddGraphics(TCombinedProject& project, Section section, std::int64_t XOff, std::int64_t YOff) {
    project.HasGraphics = true;
    AddOutlineCorners(project.Graphics, section, XOff, YOff);
}

void AddParts(TCombinedProject& project, Section section, std::string_view prefix,
              std::int64_t XOff, std::int64_t YOff) {
    for (const std::string& line : Body(section)) {
        if (line.starts_with(PartName))
            AppendPrefixed(project.Parts, line, PartName.size(), prefix);
        else if (line.starts_with(ShapeName))
            AppendPrefixed(project.Parts, line, ShapeName.size(), prefix);
        else if (line.starts_with(PartPosition))
            AppendMovedPoint(project.Parts, line, 3, XOff, YOff);
        else
            project.Parts.Append(line);
    }
}

void AddNets(TCombinedProject& project, Section section, std::string_view prefix, std::int64_t XOff,
             std::int64_t YOff) {
    for (const std::string& line : Body(section)) {
        if (line.starts_with(NetName)) {
            AppendPrefixed(project.nets, line, NetName.size(), prefix);
        } else if (line.starts_with(Pin)) {
            // The prefix starts token 4: right after the first blank at or behind token 3's start.
            // A pin line without token 4 has nowhere to take it and is kept as it is.
            const std::size_t blank = line.find(' ', Pin.size());
            if (blank == std::string::npos)
                project.nets.Append(line);
            else
                AppendPrefixed(project.nets, line, blank + 1, prefix);
        } else if (line.starts_with(Vertex) || line.starts_with(AreaCorner)) {
            AppendMovedPoint(project.nets, line, 6, XOff, YOff);
        } else {
            project.nets.Append(line);
        }
    }
}

void AddTexts(TCombinedProject& project, Section section, std::int64_t XOff, std::int64_t YOff) {
    for (const std::string& line : Body(section)) {
        if (IsBlank(line)) {
            project.Texts.Append(line);
        } else if (line.starts_with(TextStroke)) {
            const long long tokens[4] = {1, 2, 3, 4};
            AppendMoved(project.Texts, line, tokens, 2, XOff, YOff);
        } else {
            const long long n = detail::TokenCount(line);
            if (n - 7 < 0)
                throw ListIndexError(n - 7);
            AppendMovedPoint(project.Texts, line, n - 7, XOff, YOff);
        }
    }
}

void ProcessProject(TCombinedProject& project, const TProjectText& lines, std::string_view prefix,
                    std::int64_t XOff, std::int64_t YOff) {
    const std::vector<std::string>& text = lines.Lines();
    if (text.size() < 2)
        return;
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const std::string& next = text[i + 1];
        if (next.empty() || next.front() != '[')
            continue;
        std::size_t end = i + 1;
        while (end > start && text[end - 1].empty())
            --end;
        const Section section(text.data() + start, end - start);
        start = i + 1;
        if (section.empty())
            continue;
        const std::string& header = section.front();
        if (header == "[options]")
            AddOptions(project, section);
        else if (header == "[footprints]")
            AddFootprints(project, section, prefix);
        else if (header == "[board]")
            AddBoard(project);
        else if (header == "[solder_mask_cutouts]")
            AddCutouts(project, section, XOff, YOff);
        else if (header == "[graphics]")
            AddGraphics(project, section, XOff, YOff);
        else if (header == "[parts]")
            AddParts(project, section, prefix, XOff, YOff);
        else if (header == "[nets]")
            AddNets(project, section, prefix, XOff, YOff);
        else if (header == "[texts]")
            AddTexts(project, section, XOff, YOff);
    }
}

void WriteCombinedProject(const TCombinedProject& project,
                          const std::function<void(std::string_view)>& sink) {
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
    AtomicFile file(path);
    WriteCombinedProject(project, [&](std::string_view bytes) { file.Write(bytes); });
    file.Commit();
}

}  // namespace zb
