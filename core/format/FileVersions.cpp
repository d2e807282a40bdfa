/*
 * Decides whether a file's version is at or after the version where a format rule begins. Both
 * versions become trimmed decimal parts. ReadsBy compares these as text, comparing whole parts by
 * length first.
 */
#include "format/FileVersions.h"

#include <algorithm>

namespace zb {

namespace {

// A decimal number's whole part and its fraction's digits, without leading or trailing zeros.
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
    // Trimming gives equal values equal text: "02.50" becomes whole 2 and fraction 5, and a lone 0
    // whole part stays.
    while (d.Whole.size() > 1 && d.Whole.front() == '0')
        d.Whole.remove_prefix(1);
    while (!d.Fraction.empty() && d.Fraction.back() == '0')
        d.Fraction.remove_suffix(1);
    return d;
}

std::string_view FromOf(VersionRule rule) {
    for (const VersionChange& change : VersionChanges)
        if (change.Rule == rule)
            return change.From;
    return {};
}

}  // namespace

std::optional<bool> ReadsBy(VersionRule rule, std::string_view version) {
    const auto given = DecimalOf(version);
    const auto change = DecimalOf(FromOf(rule));
    if (!given)
        return std::nullopt;
    if (given->Whole.size() != change->Whole.size())
        return given->Whole.size() > change->Whole.size();
    if (given->Whole != change->Whole)
        return given->Whole > change->Whole;
    // Fractions compare digit by digit, a missing digit as 0.
    return given->Fraction >= change->Fraction;
}

}  // namespace zb
