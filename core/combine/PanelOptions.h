#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zb {

namespace detail {
class TurnedLines;
}

// What the panel takes from the options of a copy.
struct CopyOptions {
    bool Has = false;     // the copy has an "[options]" section
    std::string Version;  // its file version as written; empty: none
    std::optional<std::int32_t> CopperLayers;
    std::int32_t RepeatX = 1;  // step and repeat at export
    std::int32_t RepeatY = 1;
};

// The options as the merge takes them: of the copy's last "[options]" section. A value that is
// no number is left out.
CopyOptions ReadCopyOptions(detail::TurnedLines& copy);

// From this version on, the layout program numbers layers differently and knows sections that
// older versions lack; nullopt for a version that is no decimal number.
std::optional<bool> IsNewerVersion(std::string_view version);

// What the panel's options say that its user should know.
struct PanelOptionsReport {
    std::int32_t FewestCopperLayers = 0;  // of the copies that give a count; 0: none
    std::int32_t MostCopperLayers = 0;
    // Of the last copy with options, which the panel takes.
    std::int32_t RepeatX = 1;
    std::int32_t RepeatY = 1;
    std::string RepeatFrom;

    bool CopperLayersDiffer() const { return FewestCopperLayers != MostCopperLayers; }
    bool Repeats() const { return RepeatX != 1 || RepeatY != 1; }
};

// The copies' options in the order they are merged.
class OptionsSurvey {
  public:
    // Raises ProjectError when the copy's file version lies on the other side of the layout
    // change from a copy before it.
    void Take(const CopyOptions& options, const std::string& path);
    const PanelOptionsReport& Report() const { return report_; }

  private:
    struct Versioned {
        std::string Path;
        std::string Version;
        bool Newer = false;
    };
    std::optional<Versioned> first_;
    PanelOptionsReport report_;
};

}  // namespace zb
