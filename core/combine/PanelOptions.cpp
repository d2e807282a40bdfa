#include "combine/PanelOptions.h"

#include <algorithm>
#include <cstddef>

#include "base/Errors.h"
#include "combine/CopySpans.h"
#include "combine/TurnedLines.h"
#include "format/LineFields.h"
#include "format/LineKinds.h"
#include "format/TokenLine.h"

namespace zb {

namespace {

// The layout program renumbered its layers with this file version.
constexpr std::string_view LayoutChangeVersion = "2.0199";

// The number of an option line of that lead.
std::optional<std::int32_t> OptionNumber(std::string_view line, std::string_view lead) {
    return line.starts_with(lead) ? detail::OptionNumber(line) : std::nullopt;
}

// A decimal number's whole part and its fraction's digits, without trailing zeros.
struct Decimal {
    std::string_view Whole;
    std::string_view Fraction;
};

std::optional<Decimal> DecimalOf(std::string_view text) {
    const std::size_t point = text.find('.');
    Decimal d{text.substr(0, point),
              point == std::string_view::npos ? std::string_view() : text.substr(point + 1)};
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (d.Whole.empty() || !digits(d.Whole) || !digits(d.Fraction))
        return std::nullopt;
    while (d.Whole.size() > 1 && d.Whole.front() == '0')
        d.Whole.remove_prefix(1);
    while (!d.Fraction.empty() && d.Fraction.back() == '0')
        d.Fraction.remove_suffix(1);
    return d;
}

}  // namespace

std::optional<bool> IsNewerVersion(std::string_view version) {
    const auto given = DecimalOf(version);
    const auto change = DecimalOf(LayoutChangeVersion);
    if (!given)
        return std::nullopt;
    if (given->Whole.size() != change->Whole.size())
        return given->Whole.size() > change->Whole.size();
    if (given->Whole != change->Whole)
        return given->Whole > change->Whole;
    // Fractions compare digit by digit, a missing digit as 0.
    return given->Fraction >= change->Fraction;
}

CopyOptions ReadCopyOptions(detail::TurnedLines& copy) {
    CopyOptions options;
    for (const auto& span : detail::MergedLines(copy, detail::In(detail::SectionKind::Options))) {
        // Each section replaces what the ones before gave, as in the merge.
        options = CopyOptions();
        options.Has = true;
        for (std::size_t i = span.Begin; i < span.End; ++i) {
            const std::string_view line = copy.Line(i);
            if (line.starts_with(detail::kinds::FileVersion))
                options.Version = line.substr(detail::kinds::FileVersion.size());
            else if (const auto layers = OptionNumber(line, detail::kinds::CopperLayers))
                options.CopperLayers = layers;
            else if (const auto x = OptionNumber(line, detail::kinds::RepeatX))
                options.RepeatX = *x;
            else if (const auto y = OptionNumber(line, detail::kinds::RepeatY))
                options.RepeatY = *y;
        }
    }
    return options;
}

void OptionsSurvey::Take(const CopyOptions& options, const std::string& path) {
    if (!options.Has)
        return;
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
        report_.FewestCopperLayers =
            report_.FewestCopperLayers == 0 ? layers : std::min(report_.FewestCopperLayers, layers);
        report_.MostCopperLayers = std::max(report_.MostCopperLayers, layers);
    }
    report_.RepeatX = options.RepeatX;
    report_.RepeatY = options.RepeatY;
    report_.RepeatFrom = path;
}

}  // namespace zb
