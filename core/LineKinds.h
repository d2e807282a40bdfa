#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

// The project format as the system reads it: its section headers and its line kinds, each
// stated once. Measuring, quarter turns, merging, the plan and every fast path look a line up
// here; adding a kind is a new row of the table.
namespace zb::detail {

// The sections that the combined project takes, by their exact header line.
enum class SectionKind : std::uint8_t {
    Options,
    Footprints,
    Board,
    Cutouts,
    Graphics,
    Parts,
    Nets,
    Texts,
    Merges,
    End,
    Dropped,  // any other section: not merged
};

struct SectionHeader {
    std::string_view Text;
    SectionKind Kind;
};

// Every known header, in the order the combined project writes them.
inline constexpr SectionHeader SectionHeaders[] = {
    {"[options]", SectionKind::Options},   {"[footprints]", SectionKind::Footprints},
    {"[board]", SectionKind::Board},       {"[solder_mask_cutouts]", SectionKind::Cutouts},
    {"[graphics]", SectionKind::Graphics}, {"[parts]", SectionKind::Parts},
    {"[nets]", SectionKind::Nets},         {"[texts]", SectionKind::Texts},
    {"[merges]", SectionKind::Merges},     {"[end]", SectionKind::End},
};

constexpr std::string_view HeaderOf(SectionKind kind) {
    for (const SectionHeader& header : SectionHeaders)
        if (header.Kind == kind)
            return header.Text;
    return {};
}

// A line where a section begins, known or not: one that begins with "[".
constexpr bool OpensSection(std::string_view line) {
    return !line.empty() && line.front() == '[';
}

// The section a header line opens; Dropped for any line that is not exactly a known header.
SectionKind SectionOf(std::string_view header);

// A quarter turn walks from the "[board]" line through five ranges, each ending before the
// first line after it that equals its end header. Lines are turned by the range they lie in,
// whatever section they belong to.
inline constexpr std::size_t TurnRangeCount = 5;
inline constexpr std::string_view TurnStartHeader = HeaderOf(SectionKind::Board);
inline constexpr std::string_view TurnRangeEnds[TurnRangeCount] = {
    HeaderOf(SectionKind::Cutouts), HeaderOf(SectionKind::Parts), HeaderOf(SectionKind::Nets),
    HeaderOf(SectionKind::Texts),   HeaderOf(SectionKind::End),
};

// Bit sets over sections and over turn ranges.
constexpr std::uint16_t In(SectionKind kind) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(kind));
}
constexpr std::uint8_t Range(std::size_t range) {
    return static_cast<std::uint8_t>(1u << range);
}

// How a line is recognised.
enum class Match : std::uint8_t {
    Lead,      // it begins with the lead, byte for byte, blanks counted
    NonBlank,  // it has a byte above the blank
};

// Where the instance prefix goes in a line of a naming kind.
enum class PrefixAt : std::uint8_t {
    None,
    AfterLead,
    AfterNextBlank,  // right after the first blank at or behind the lead's end
};

// Numbers that the merge gives a line so that they stay apart across the panel.
enum class Renumber : std::uint8_t {
    None,
    OutlineIndex,    // token 2 (added when missing) becomes the outline's place in the panel
    GroupReference,  // token 3, a group number from 0, is shifted past the earlier copies' groups
};

// The coordinate fields of a kind, by token number (tokens cut at every single blank, from 0).
struct Fields {
    std::int8_t X = -1;      // the first x; -1: no coordinates
    std::int8_t Pairs = 1;   // (x, y) pairs at X, X + 1, X + 2, ...
    std::int8_t Angle = -1;  // the angle's token; -1: none
    bool FromEnd = false;    // X and Angle count back from the token count n: n - X, n - Angle

    bool HasPoint() const { return X >= 0; }
};

struct LineKind {
    std::string_view Name;
    Match By;
    std::string_view Lead;
    Fields Coordinates;
    std::uint8_t TurnedIn;      // turn ranges where a quarter turn rewrites its fields
    std::uint16_t RewrittenIn;  // sections where the merge moves its points or renumbers it
    std::uint16_t NamedIn;      // sections where the merge gives it the instance prefix
    PrefixAt Prefix;
    std::uint16_t MeasuredIn;  // sections whose points make the board's extents and outlines
    Renumber Numbers = Renumber::None;  // in the sections where it is merged
    bool Group = false;                 // one merge group of the copy, counted from 0
};

namespace kinds {

inline constexpr std::string_view OutlineCorner = "  corner: ";
inline constexpr std::string_view OutlineStart = "outline:";
inline constexpr std::string_view MergeGroup = "  merge: \"";

}  // namespace kinds

// Every line kind. Where leads could overlap within a section, the first row that matches wins.
inline constexpr LineKind LineKinds[] = {
    // The board section is merged only where the panel keeps the boards' outlines.
    {"outline corner",
     Match::Lead,
     kinds::OutlineCorner,
     {4, 1, -1, false},
     Range(0) | Range(1),
     In(SectionKind::Board) | In(SectionKind::Cutouts) | In(SectionKind::Graphics),
     0,
     PrefixAt::None,
     In(SectionKind::Board)},
    {"outline start",
     Match::Lead,
     kinds::OutlineStart,
     {},
     0,
     In(SectionKind::Board),
     0,
     PrefixAt::None,
     In(SectionKind::Board),
     Renumber::OutlineIndex},
    {"part position",
     Match::Lead,
     "  pos: ",
     {3, 1, 6, false},
     Range(2),
     In(SectionKind::Parts),
     0,
     PrefixAt::None,
     0},
    {"vertex",
     Match::Lead,
     "    vtx: ",
     {6, 1, -1, false},
     Range(3),
     In(SectionKind::Nets),
     0,
     PrefixAt::None,
     0},
    {"area corner",
     Match::Lead,
     "    corner: ",
     {6, 1, -1, false},
     Range(3),
     In(SectionKind::Nets),
     0,
     PrefixAt::None,
     0},
    {"text stroke",
     Match::Lead,
     "text_line: ",
     {1, 2, -1, false},
     Range(4),
     In(SectionKind::Texts),
     0,
     PrefixAt::None,
     0},
    {"text",
     Match::Lead,
     "text: ",
     {7, 1, 4, true},
     Range(4),
     In(SectionKind::Texts),
     0,
     PrefixAt::None,
     0},
    // The merge takes every other non-blank line of the texts as a text line too.
    {"other text",
     Match::NonBlank,
     "",
     {7, 1, 4, true},
     0,
     In(SectionKind::Texts),
     0,
     PrefixAt::None,
     0},
    {"footprint name",
     Match::Lead,
     "name: \"",
     {},
     0,
     0,
     In(SectionKind::Footprints),
     PrefixAt::AfterLead,
     0},
    {"part", Match::Lead, "part: ", {}, 0, 0, In(SectionKind::Parts), PrefixAt::AfterLead, 0},
    {"shape", Match::Lead, "  shape: \"", {}, 0, 0, In(SectionKind::Parts), PrefixAt::AfterLead, 0},
    {"net", Match::Lead, "net: \"", {}, 0, 0, In(SectionKind::Nets), PrefixAt::AfterLead, 0},
    {"pin", Match::Lead, "  pin: ", {}, 0, 0, In(SectionKind::Nets), PrefixAt::AfterNextBlank, 0},
    {"merge group",
     Match::Lead,
     kinds::MergeGroup,
     {},
     0,
     0,
     In(SectionKind::Merges),
     PrefixAt::AfterLead,
     0,
     Renumber::None,
     true},
    // A part's group; the groups' own lines in "[merges]" hold a quoted name there instead.
    {"merge reference",
     Match::Lead,
     "  merge: ",
     {},
     0,
     In(SectionKind::Parts),
     0,
     PrefixAt::None,
     0,
     Renumber::GroupReference},
};

constexpr bool MergedIn(const LineKind& kind, SectionKind section) {
    return ((kind.RewrittenIn | kind.NamedIn) & In(section)) != 0;
}

inline bool HasNonBlank(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) > ' ')
            return true;
    return false;
}

// The lookups below are made from the table at compile time: for each section and range only
// its rows are tried, in table order, each lead a constant that the compiler compares inline.
// They run for every line of every copy.
template <std::size_t Row>
inline bool Matches(std::string_view line) {
    constexpr LineKind kind = LineKinds[Row];
    if constexpr (kind.By == Match::Lead)
        return line.starts_with(kind.Lead);
    else
        return HasNonBlank(line);
}

template <typename Applies, std::size_t... Rows>
inline const LineKind* FirstOf(std::string_view line, std::index_sequence<Rows...>) {
    const LineKind* found = nullptr;
    (void)((Applies::template Row<Rows>() && Matches<Rows>(line) &&
            (found = &LineKinds[Rows], true)) ||
           ...);
    return found;
}

template <typename Applies>
inline const LineKind* FirstOf(std::string_view line) {
    return FirstOf<Applies>(line, std::make_index_sequence<std::size(LineKinds)>());
}

template <SectionKind Section>
struct MergedInSection {
    template <std::size_t Index>
    static constexpr bool Row() {
        return MergedIn(LineKinds[Index], Section);
    }
};
template <std::size_t TurnRange>
struct TurnedInRange {
    template <std::size_t Index>
    static constexpr bool Row() {
        return (LineKinds[Index].TurnedIn & Range(TurnRange)) != 0;
    }
};

// The kinds that a quarter turn rewrites in a range, that the merge rewrites in a section, and
// that make the board's outline; nullptr for a line of none.
inline const LineKind* TurnedKind(std::size_t range, std::string_view line) {
    switch (range) {
        case 0:
            return FirstOf<TurnedInRange<0>>(line);
        case 1:
            return FirstOf<TurnedInRange<1>>(line);
        case 2:
            return FirstOf<TurnedInRange<2>>(line);
        case 3:
            return FirstOf<TurnedInRange<3>>(line);
        case 4:
            return FirstOf<TurnedInRange<4>>(line);
        default:
            return nullptr;
    }
}
static_assert(TurnRangeCount == 5);

inline const LineKind* MergedKind(SectionKind section, std::string_view line) {
    switch (section) {
        case SectionKind::Options:
            return FirstOf<MergedInSection<SectionKind::Options>>(line);
        case SectionKind::Footprints:
            return FirstOf<MergedInSection<SectionKind::Footprints>>(line);
        case SectionKind::Board:
            return FirstOf<MergedInSection<SectionKind::Board>>(line);
        case SectionKind::Cutouts:
            return FirstOf<MergedInSection<SectionKind::Cutouts>>(line);
        case SectionKind::Graphics:
            return FirstOf<MergedInSection<SectionKind::Graphics>>(line);
        case SectionKind::Parts:
            return FirstOf<MergedInSection<SectionKind::Parts>>(line);
        case SectionKind::Nets:
            return FirstOf<MergedInSection<SectionKind::Nets>>(line);
        case SectionKind::Texts:
            return FirstOf<MergedInSection<SectionKind::Texts>>(line);
        case SectionKind::Merges:
            return FirstOf<MergedInSection<SectionKind::Merges>>(line);
        case SectionKind::End:
        case SectionKind::Dropped:
            break;
    }
    return nullptr;
}

const LineKind* MeasuredKind(SectionKind section, std::string_view line);

// True when every line of `kind` is of that kind in the merge of `section` too: no row before it
// there takes such a line first. Spares the turned lines a second lookup.
bool MergedAs(SectionKind section, const LineKind& kind);

}  // namespace zb::detail
