#pragma once

#include <functional>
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
    // Option lines whose keyword is given get the value the function makes of theirs.
    std::vector<std::pair<std::string, std::function<std::string(const std::string&)>>> OptionEdits;
    std::vector<std::string> Footprints;
    std::optional<std::vector<std::string>> Board;  // replaces the board section
    std::vector<std::string> Graphics;  // dropped where the project has no graphics section
    std::vector<std::string> Parts;
    std::vector<std::string> Texts;

    bool Empty() const {
        return OptionValues.empty() && OptionEdits.empty() && Footprints.empty() && !Board &&
               Graphics.empty() && Parts.empty() && Texts.empty();
    }
};

// Adds the sections among `sections` to a merged project.
void AddPanelLines(TCombinedProject& project, const PanelAdditions& additions,
                   detail::SectionSet sections = detail::EverySection);

}  // namespace zb
