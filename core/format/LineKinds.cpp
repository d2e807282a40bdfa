#include "format/LineKinds.h"

#include <array>
#include <cstdint>

namespace zb {

namespace {

constexpr std::size_t SectionCount = static_cast<std::size_t>(SectionKind::Dropped) + 1;
static_assert(std::size(detail::LineKinds) <= 32);

// True when a line of the Lead row `kind` may be taken by the row `other` too.
constexpr bool MayTake(const LineKind& other, const LineKind& kind) {
    const auto prefixes = [](std::string_view a, std::string_view b) {
        return a.starts_with(b) || b.starts_with(a);
    };
    switch (other.By) {
        case Match::Lead:
            return prefixes(kind.Lead, other.Lead);
        case Match::Keyword: {
            // A line of `kind` has the blanks of its lead before its keyword.
            const std::size_t blanks = kind.Lead.find_first_not_of(' ');
            return blanks == std::string_view::npos ||
                   prefixes(kind.Lead.substr(blanks), other.Lead);
        }
        case Match::NonBlank:
            break;
    }
    return true;
}

// For each section, the rows (bits by their place in the table) that MergedAs() holds for.
constexpr std::array<std::uint32_t, SectionCount> MergedAsRows() {
    std::array<std::uint32_t, SectionCount> rows{};
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const auto section = static_cast<SectionKind>(s);
        for (std::size_t row = 0; row < std::size(detail::LineKinds); ++row) {
            const LineKind& kind = detail::LineKinds[row];
            if (!detail::MergedIn(kind, section) || kind.By != Match::Lead)
                continue;
            bool first = true;
            for (std::size_t before = 0; before < row && first; ++before)
                first = !detail::MergedIn(detail::LineKinds[before], section) ||
                        !MayTake(detail::LineKinds[before], kind);
            if (first)
                rows[s] |= 1u << row;
        }
    }
    return rows;
}

constexpr auto MergedAsTable = MergedAsRows();

}  // namespace

SectionKind SectionOf(std::string_view header) {
    for (const SectionHeader& known : SectionHeaders)
        if (header == known.Text)
            return known.Kind;
    return SectionKind::Dropped;
}

const LineKind* MeasuredKind(SectionKind section, std::string_view line) {
    for (const LineKind& kind : detail::LineKinds)
        if ((kind.MeasuredIn & In(section)) && kind.By == Match::Lead &&
            line.starts_with(kind.Lead))
            return &kind;
    return nullptr;
}

bool MergedAs(SectionKind section, const LineKind& kind) {
    return (MergedAsTable[static_cast<std::size_t>(section)] >> (&kind - detail::LineKinds)) & 1u;
}

}  // namespace zb
