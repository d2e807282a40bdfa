#include "combine/PanelAdditions.h"

#include <algorithm>
#include <string_view>

namespace zb {

namespace {

using detail::In;
using detail::SectionKind;

void AppendAll(LineList& list, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        list.Append(line);
}

// The layout program reads an option line's keyword after any blanks.
std::string_view KeywordOf(std::string_view line) {
    const std::size_t start = std::min(line.find_first_not_of(" \t"), line.size());
    line.remove_prefix(start);
    return line.substr(0, line.find_first_of(" \t"));
}

void SetOptionValues(LineList& options,
                     const std::vector<std::pair<std::string, std::string>>& values) {
    LineList edited;
    for (const std::string& line : options.Lines()) {
        const std::string_view keyword = KeywordOf(line);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&](const auto& entry) { return entry.first == keyword; });
        edited.Append(value == values.end() ? line : value->first + " " + value->second);
    }
    options = std::move(edited);
}

}  // namespace

void AddPanelLines(TCombinedProject& project, const PanelAdditions& additions,
                   detail::SectionSet sections) {
    if ((sections & In(SectionKind::Options)) && !additions.OptionValues.empty())
        SetOptionValues(project.Options, additions.OptionValues);
    if (sections & In(SectionKind::Footprints))
        AppendAll(project.Footprints, additions.Footprints);
    if ((sections & In(SectionKind::Board)) && additions.Board) {
        project.Board.Clear();
        AppendAll(project.Board, *additions.Board);
    }
    if (sections & In(SectionKind::Parts))
        AppendAll(project.Parts, additions.Parts);
    if (sections & In(SectionKind::Texts))
        AppendAll(project.Texts, additions.Texts);
}

}  // namespace zb
