/*
 * Reads what the panel needs from a copy's option lines and gathers it over the copies in merge
 * order. ReadCopyOptions scans each options span of a turned copy and keeps only the last one.
 * OptionsSurvey::Take then checks each copy's file version against the first copy with a readable
 * version. It also widens the fewest and most copper layer range, and lets each later copy with
 * options overwrite the repeat counts and their source path.
 */
#include "combine/PanelOptions.h"

#include <algorithm>
#include <cstddef>

#include "base/Errors.h"
#include "combine/CopySpans.h"
#include "combine/TurnedLines.h"
#include "format/FileVersions.h"
#include "format/LineFields.h"
#include "format/LineKinds.h"
#include "format/TokenLine.h"

namespace zb {

namespace {

// The number of an option line of that lead.
std::optional<std::int32_t> OptionNumber(std::string_view line, std::string_view lead) {
    // A line without the lead gives nullopt, so the caller's else-if chain moves on to the next
    // kind.
    return line.starts_with(lead) ? zb::OptionNumber(line) : std::nullopt;
}

}  // namespace

std::optional<bool> IsNewerVersion(std::string_view version) {
    return ReadsBy(VersionRule::NewerLayers, version);
}

CopyOptions ReadCopyOptions(detail::TurnedLines& copy) {
    CopyOptions options;
    for (const auto& span : detail::MergedLines(copy, In(SectionKind::Options))) {
        // Each section replaces what the ones before gave, as in the merge.
        options = CopyOptions();
        // Has is set even when the section holds no lines, so an empty options section still
        // counts as options.
        options.Has = true;
        for (std::size_t i = span.Begin; i < span.End; ++i) {
            const std::string_view line = copy.Line(i);
            // The version keeps the raw text after its lead, unchecked; IsNewerVersion judges it
            // later.
            if (line.starts_with(kinds::FileVersion))
                options.Version = line.substr(kinds::FileVersion.size());
            else if (const auto layers = OptionNumber(line, kinds::CopperLayers))
                options.CopperLayers = layers;
            else if (const auto x = OptionNumber(line, kinds::RepeatX))
                options.RepeatX = *x;
            else if (const auto y = OptionNumber(line, kinds::RepeatY))
                options.RepeatY = *y;
        }
    }
    return options;
}

void OptionsSurvey::Take(const CopyOptions& options, const std::string& path) {
    // Copies without options change neither the version check nor the report, so the repeat values
    // stay those of the last copy that had them.
    if (!options.Has)
        return;
    // An unreadable version (nullopt) is skipped: it neither becomes the first nor is compared.
    if (const auto newer = IsNewerVersion(options.Version)) {
        if (!first_) {
            first_ = Versioned{path, options.Version, *newer};
        } else if (first_->Newer != *newer) {
            throw ProjectError("Projects of different file versions cannot be combined: " +
                               PrintedPath(first_->Path) + " is version " + first_->Version + ", " +
                               PrintedPath(path) + " is version " + options.Version +
                               ". Open the older one in the layout program, save it, and "
                               "combine again");
        }
    }
    if (options.CopperLayers) {
        const std::int32_t layers = *options.CopperLayers;
        // Zero stands for no count yet, so the first count sets the fewest directly; for example,
        // counts 4 then 2 give fewest 2 and most 4.
        report_.FewestCopperLayers =
            report_.FewestCopperLayers == 0 ? layers : std::min(report_.FewestCopperLayers, layers);
        report_.MostCopperLayers = std::max(report_.MostCopperLayers, layers);
    }
    // Each copy with options overwrites these, so the report ends with the last such copy's
    // values.
    report_.RepeatX = options.RepeatX;
    report_.RepeatY = options.RepeatY;
    report_.RepeatFrom = path;
}

}  // namespace zb
