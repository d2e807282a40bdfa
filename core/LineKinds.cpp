#include "LineKinds.h"

#include <array>

namespace zb::detail {

namespace {

bool Matches(const LineKind& kind, std::string_view line) {
    if (kind.By == Match::Lead)
        return line.starts_with(kind.Lead);
    for (const char c : line)
        if (static_cast<unsigned char>(c) > ' ')
            return true;
    return false;
}

// The table's rows that apply in one section or range, in table order, so that a lookup tries
// only those.
struct KindList {
    std::array<const LineKind*, std::size(LineKinds)> Kinds{};
    std::size_t Count = 0;

    const LineKind* Find(std::string_view line) const {
        for (std::size_t i = 0; i < Count; ++i)
            if (Matches(*Kinds[i], line))
                return Kinds[i];
        return nullptr;
    }
};

constexpr std::size_t SectionCount = static_cast<std::size_t>(SectionKind::Dropped) + 1;

template <typename Applies>
KindList ListOf(Applies applies) {
    KindList list;
    for (const LineKind& kind : LineKinds)
        if (applies(kind))
            list.Kinds[list.Count++] = &kind;
    return list;
}

template <std::size_t Count, typename Applies>
std::array<KindList, Count> ListsOf(Applies applies) {
    std::array<KindList, Count> lists;
    for (std::size_t i = 0; i < Count; ++i)
        lists[i] = ListOf([&](const LineKind& kind) { return applies(kind, i); });
    return lists;
}

const auto Turned = ListsOf<TurnRangeCount>(
    [](const LineKind& kind, std::size_t range) { return (kind.TurnedIn & Range(range)) != 0; });
const auto Merged = ListsOf<SectionCount>([](const LineKind& kind, std::size_t section) {
    const auto bit = In(static_cast<SectionKind>(section));
    return ((kind.RewrittenIn | kind.NamedIn) & bit) != 0;
});
const auto Measured = ListsOf<SectionCount>([](const LineKind& kind, std::size_t section) {
    return (kind.MeasuredIn & In(static_cast<SectionKind>(section))) != 0;
});

}  // namespace

SectionKind SectionOf(std::string_view header) {
    for (const SectionHeader& known : SectionHeaders)
        if (header == known.Text)
            return known.Kind;
    return SectionKind::Dropped;
}

const LineKind* TurnedKind(std::size_t range, std::string_view line) {
    return range < TurnRangeCount ? Turned[range].Find(line) : nullptr;
}

const LineKind* MergedKind(SectionKind section, std::string_view line) {
    return Merged[static_cast<std::size_t>(section)].Find(line);
}

const LineKind* MeasuredKind(SectionKind section, std::string_view line) {
    return Measured[static_cast<std::size_t>(section)].Find(line);
}

}  // namespace zb::detail
