/*
 * Looks up section kinds by header and the kinds whose points give the board its extents. It also
 * computes once, per section, a bit mask of the table rows that MergedAs holds for.
 */
#include "LineKinds.h"

#include <array>
#include <cstdint>

namespace zb::detail {

namespace {

// The count assumes Dropped is the last enumerator.
constexpr std::size_t SectionCount = static_cast<std::size_t>(SectionKind::Dropped) + 1;
// Each row needs its own bit in a 32-bit mask.
static_assert(std::size(LineKinds) <= 32);

// For each section, the rows (bits by their place in the table) that MergedAs() holds for.
constexpr std::array<std::uint32_t, SectionCount> MergedAsRows() {
    std::array<std::uint32_t, SectionCount> rows{};
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const auto section = static_cast<SectionKind>(s);
        for (std::size_t row = 0; row < std::size(LineKinds); ++row) {
            const LineKind& kind = LineKinds[row];
            // Only lead-matched rows qualify. In Texts, "other text" matches by NonBlank and stays
            // clear, while "text stroke" and "text" are set.
            if (!MergedIn(kind, section) || kind.By != Match::Lead)
                continue;
            bool first = true;
            for (std::size_t before = 0; before < row && first; ++before) {
                const LineKind& other = LineKinds[before];
                // An earlier row merged in the section shuts this one out when it matches by
                // NonBlank, or when either lead is a prefix of the other.
                first = !MergedIn(other, section) ||
                        (other.By == Match::Lead && !kind.Lead.starts_with(other.Lead) &&
                         !other.Lead.starts_with(kind.Lead));
            }
            if (first)
                rows[s] |= 1u << row;
        }
    }
    return rows;
}

constexpr auto MergedAsTable = MergedAsRows();

}  // namespace

// The match must be exact: "[board]" followed by a blank is Dropped.
SectionKind SectionOf(std::string_view header) {
    for (const SectionHeader& known : SectionHeaders)
        if (header == known.Text)
            return known.Kind;
    return SectionKind::Dropped;
}

// The first lead-matched row measured in the section wins; nullptr when none matches.
const LineKind* MeasuredKind(SectionKind section, std::string_view line) {
    for (const LineKind& kind : LineKinds)
        if ((kind.MeasuredIn & In(section)) && kind.By == Match::Lead &&
            line.starts_with(kind.Lead))
            return &kind;
    return nullptr;
}

bool MergedAs(SectionKind section, const LineKind& kind) {
    // The row number is the pointer's distance into LineKinds, so the kind must be an element of
    // that table.
    return (MergedAsTable[static_cast<std::size_t>(section)] >> (&kind - LineKinds)) & 1u;
}

}  // namespace zb::detail
