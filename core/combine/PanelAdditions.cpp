/*
 * Merges a panel's own lines into a combined project, section by section. AddPanelLines checks
 * each section against the requested set and then does one of three things: it rewrites option
 * lines through SetOptionValues, replaces the board section, or appends the additions after the
 * copies' lines. Option lines are matched by the keyword that KeywordOf finds, and a fixed value
 * wins over an edit function for the same keyword.
 */
#include "combine/PanelAdditions.h"

#include <algorithm>
#include <string_view>

namespace zb {

namespace {

void AppendAll(LineList& list, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        list.Append(line);
}

// The layout program reads an option line's keyword after any blanks.
std::string_view KeywordOf(std::string_view line) {
    // On an all-blank line find_first_not_of gives npos, and min clamps it to the size so
    // remove_prefix leaves an empty view.
    const std::size_t start = std::min(line.find_first_not_of(" \t"), line.size());
    line.remove_prefix(start);
    // With no blank after the keyword, find_first_of gives npos and substr takes the rest, so the
    // whole trimmed line is the keyword.
    return line.substr(0, line.find_first_of(" \t"));
}

void SetOptionValues(LineList& options, const PanelAdditions& additions) {
    const auto& values = additions.OptionValues;
    const auto& edits = additions.OptionEdits;
    LineList edited;
    for (const std::string& line : options.Lines()) {
        const std::string_view keyword = KeywordOf(line);
        const auto named = [&](const auto& entry) { return entry.first == keyword; };
        const auto value = std::find_if(values.begin(), values.end(), named);
        const auto edit = std::find_if(edits.begin(), edits.end(), named);
        // Either way the line is rebuilt as the given keyword, one space and the new value, which
        // drops its leading blanks and anything after the value.
        if (value != values.end()) {
            edited.Append(value->first + " " + value->second);
        } else if (edit != edits.end()) {
            // The old value starts at the first non-blank after the keyword, so with keyword
            // "Layers:" the line "  Layers: 4 x" gives old "4 x" and the function receives "4".
            const std::size_t start =
                line.find_first_not_of(" \t", line.find(edit->first) + edit->first.size());
            // A line with nothing after its keyword hands the edit function an empty string.
            const std::string old = start == std::string::npos ? "" : line.substr(start);
            edited.Append(edit->first + " " +
                          edit->second(old.substr(0, old.find_first_of(" \t"))));
        } else {
            edited.Append(line);
        }
    }
    // Lines are gathered into a new list and moved in only at the end, so the loop reads the
    // original list throughout.
    options = std::move(edited);
}

}  // namespace

void AddPanelLines(TCombinedProject& project, const PanelAdditions& additions,
                   detail::SectionSet sections) {
    if ((sections & In(SectionKind::Options)) &&
        !(additions.OptionValues.empty() && additions.OptionEdits.empty()))
        SetOptionValues(project.Options, additions);
    if (sections & In(SectionKind::Footprints))
        AppendAll(project.Footprints, additions.Footprints);
    // The board section is replaced, not extended: the copies' board lines are cleared before the
    // panel's are added.
    if ((sections & In(SectionKind::Board)) && additions.Board) {
        project.Board.Clear();
        AppendAll(project.Board, *additions.Board);
    }
    if ((sections & In(SectionKind::Graphics)) && project.HasGraphics)
        AppendAll(project.Graphics, additions.Graphics);
    if (sections & In(SectionKind::Parts))
        AppendAll(project.Parts, additions.Parts);
    if (sections & In(SectionKind::Texts))
        AppendAll(project.Texts, additions.Texts);
}

}  // namespace zb
