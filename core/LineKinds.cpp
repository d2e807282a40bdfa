#include "LineKinds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zb::detail {

namespace {

constexpr std::size_t SectionCount = static_cast<std::size_t>(SectionKind::Dropped) + 1;
constexpr std::uint8_t None = 0xFF;
static_assert(std::size(LineKinds) < None && std::size(LineKinds) <= 32);

bool HasNonBlank(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) > ' ')
            return true;
    return false;
}

std::uint8_t IndexOf(const LineKind& kind) {
    return static_cast<std::uint8_t>(&kind - LineKinds);
}

bool MergedIn(const LineKind& kind, SectionKind section) {
    return ((kind.RewrittenIn | kind.NamedIn) & In(section)) != 0;
}

// The first 16 bytes of a text, zero-padded, as two words: a lead of at most 16 bytes is then
// compared in two steps instead of a call per row and line.
struct Head {
    std::uint64_t Words[2] = {0, 0};
    std::size_t Size = 0;

    explicit Head(std::string_view text) : Size(text.size()) {
        // Two fixed-size copies where the text is long enough, as most lines are: they compile
        // to two loads.
        if (text.size() >= sizeof Words)
            std::memcpy(Words, text.data(), sizeof Words);
        else
            std::memcpy(Words, text.data(), text.size());
    }
};

struct PackedLead {
    std::uint64_t Words[2] = {0, 0};
    std::uint64_t Masks[2] = {0, 0};
    std::size_t Size = 0;
    bool Short = false;  // fits into the head

    explicit PackedLead(std::string_view lead) : Size(lead.size()), Short(lead.size() <= 16) {
        const Head head(lead.substr(0, 16));
        Words[0] = head.Words[0];
        Words[1] = head.Words[1];
        unsigned char bytes[16] = {};
        std::memset(bytes, 0xFF, std::min<std::size_t>(lead.size(), 16));
        std::memcpy(Masks, bytes, sizeof Masks);
    }

    bool Begins(const Head& head, std::string_view line, std::string_view lead) const {
        if (head.Size < Size)
            return false;
        if (!Short)
            return line.starts_with(lead);
        return ((head.Words[0] ^ Words[0]) & Masks[0]) == 0 &&
               ((head.Words[1] ^ Words[1]) & Masks[1]) == 0;
    }
};

// The rows found by a line's indentation and the byte after it, in table order: the lookup
// runs for every line of every copy, and the leads differ there.
struct LeadIndex {
    static constexpr std::size_t Indents = 8;

    std::array<std::array<std::uint8_t, 128>, Indents> First;
    std::array<std::uint8_t, std::size(LineKinds)> Next;
    std::array<PackedLead, std::size(LineKinds)> Packed = PackedLeads();
    // The first row for any non-blank line that the merge of each section takes.
    std::array<std::uint8_t, SectionCount> NonBlank;

    static std::array<PackedLead, std::size(LineKinds)> PackedLeads() {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<PackedLead, std::size(LineKinds)>{PackedLead(LineKinds[I].Lead)...};
        }
        (std::make_index_sequence<std::size(LineKinds)>());
    }

    static std::size_t IndentOf(std::string_view text) {
        std::size_t indent = 0;
        while (indent < text.size() && indent < Indents - 1 && text[indent] == ' ')
            ++indent;
        return indent;
    }

    LeadIndex() {
        for (auto& row : First)
            row.fill(None);
        Next.fill(None);
        NonBlank.fill(None);
        for (const LineKind& kind : LineKinds) {
            if (kind.By == Match::NonBlank) {
                for (std::size_t section = 0; section < SectionCount; ++section)
                    if (NonBlank[section] == None &&
                        MergedIn(kind, static_cast<SectionKind>(section)))
                        NonBlank[section] = IndexOf(kind);
                continue;
            }
            const std::size_t indent = IndentOf(kind.Lead);
            std::uint8_t* at = &First[indent][static_cast<unsigned char>(kind.Lead[indent]) & 127];
            while (*at != None)
                at = &Next[*at];
            *at = IndexOf(kind);
        }
    }

    // Every row whose lead the line begins with, in table order, until `take` says enough.
    template <typename Take>
    void ForEachLead(std::string_view line, Take&& take) const {
        const Head head(line);
        // The blanks before the first other byte, from the first word: padding is no blank.
        const std::uint64_t others = head.Words[0] ^ 0x2020202020202020ull;
        const std::size_t indent =
            others == 0 ? Indents - 1
                        : std::min<std::size_t>(
                              static_cast<std::size_t>(std::endian::native == std::endian::little
                                                           ? std::countr_zero(others)
                                                           : std::countl_zero(others)) /
                                  8,
                              Indents - 1);
        if (indent >= line.size() || static_cast<unsigned char>(line[indent]) >= 128)
            return;
        std::uint8_t i = First[indent][static_cast<unsigned char>(line[indent])];
        if (i == None)
            return;
        for (; i != None; i = Next[i])
            if (Packed[i].Begins(head, line, LineKinds[i].Lead) && take(LineKinds[i]))
                return;
    }

    const LineKind* WithNonBlank(SectionKind section, const LineKind* found,
                                 std::string_view line) const {
        const std::uint8_t any = NonBlank[static_cast<std::size_t>(section)];
        if (any != None && (!found || any < IndexOf(*found)) && HasNonBlank(line))
            return &LineKinds[any];
        return found;
    }
};

const LeadIndex Leads;

// For each section, the rows that MergedAs() holds for.
std::array<std::uint32_t, SectionCount> MergedAsRows() {
    std::array<std::uint32_t, SectionCount> rows{};
    for (std::size_t s = 0; s < SectionCount; ++s) {
        const auto section = static_cast<SectionKind>(s);
        for (const LineKind& kind : LineKinds) {
            if (!MergedIn(kind, section) || kind.By != Match::Lead)
                continue;
            bool first = Leads.NonBlank[s] == None || Leads.NonBlank[s] > IndexOf(kind);
            for (const LineKind* other = LineKinds; other != &kind && first; ++other)
                first = !MergedIn(*other, section) ||
                        (other->By == Match::Lead && !kind.Lead.starts_with(other->Lead) &&
                         !other->Lead.starts_with(kind.Lead));
            if (first)
                rows[s] |= 1u << IndexOf(kind);
        }
    }
    return rows;
}

const auto MergedAsTable = MergedAsRows();

}  // namespace

SectionKind SectionOf(std::string_view header) {
    for (const SectionHeader& known : SectionHeaders)
        if (header == known.Text)
            return known.Kind;
    return SectionKind::Dropped;
}

const LineKind* TurnedKind(std::size_t range, std::string_view line) {
    const LineKind* found = nullptr;
    if (range < TurnRangeCount)
        Leads.ForEachLead(line, [&](const LineKind& kind) {
            if (kind.TurnedIn & Range(range))
                found = &kind;
            return found != nullptr;
        });
    return found;
}

const LineKind* MergedKind(SectionKind section, std::string_view line) {
    const LineKind* found = nullptr;
    Leads.ForEachLead(line, [&](const LineKind& kind) {
        if (MergedIn(kind, section))
            found = &kind;
        return found != nullptr;
    });
    return Leads.WithNonBlank(section, found, line);
}

const LineKind* MeasuredKind(SectionKind section, std::string_view line) {
    const LineKind* found = nullptr;
    Leads.ForEachLead(line, [&](const LineKind& kind) {
        if (kind.MeasuredIn & In(section))
            found = &kind;
        return found != nullptr;
    });
    return found;
}

LineKindsOf KindsOf(SectionKind section, std::size_t range, std::string_view line) {
    LineKindsOf kinds;
    const bool turning = range < TurnRangeCount;
    Leads.ForEachLead(line, [&](const LineKind& kind) {
        if (!kinds.Turned && turning && (kind.TurnedIn & Range(range)))
            kinds.Turned = &kind;
        if (!kinds.Merged && MergedIn(kind, section))
            kinds.Merged = &kind;
        return kinds.Merged && (kinds.Turned || !turning);
    });
    kinds.Merged = Leads.WithNonBlank(section, kinds.Merged, line);
    return kinds;
}

bool MergedAs(SectionKind section, const LineKind& kind) {
    return (MergedAsTable[static_cast<std::size_t>(section)] >> IndexOf(kind)) & 1u;
}

}  // namespace zb::detail
