#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combine/CombinedProject.h"
#include "combine/CopySpans.h"

namespace zb {

// Lines a panel adds around its copies (a frame, its holes and marks), each list after the
// copies' own lines of its section.
struct PanelAdditions {
    // Option lines whose keyword (with its colon) is given get the value instead of theirs.
    std::vector<std::pair<std::string, std::string>> OptionValues;
    std::vector<std::string> Footprints;
    std::optional<std::vector<std::string>> Board;  // replaces the board section
    std::vector<std::string> Parts;
    std::vector<std::string> Texts;

    bool Empty() const {
        return OptionValues.empty() && Footprints.empty() && !Board && Parts.empty() &&
               Texts.empty();
    }
};

// Adds the sections among `sections` to a merged project.
void AddPanelLines(TCombinedProject& project, const PanelAdditions& additions,
                   detail::SectionSet sections = detail::EverySection);

}  // namespace zb
