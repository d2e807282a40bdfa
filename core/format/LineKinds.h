#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

// The project format as the system reads it: its section headers and its line kinds, each
// stated once. Measuring, quarter turns, merging, the plan and every fast path look a line up
// here; adding a kind is a new row of the table.
namespace zb {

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
namespace detail {

constexpr std::uint8_t Range(std::size_t range) {
    return static_cast<std::uint8_t>(1u << range);
}

}  // namespace detail

// How a line is recognised.
enum class Match : std::uint8_t {
    Lead,      // it begins with the lead, byte for byte, blanks counted
    Keyword,   // it begins with the lead after any blanks
    NonBlank,  // it has a byte above the blank
};

// Where the instance prefix goes in a line of a naming kind.
enum class PrefixAt : std::uint8_t {
    None,
    AfterLead,
    AfterNextBlank,  // right after the first blank at or behind the lead's end
};

// Numbers that the merge gives a line so that they stay apart, or agree, across the panel.
enum class Renumber : std::uint8_t {
    None,
    OutlineIndex,  // token 2 (added when missing) becomes the outline's place in the panel
    CopperLayers,  // token 1 becomes the most copper layers of the copies so far
};

// Where a kind's field numbers count from. Tokens are cut at every single blank, from 0.
enum class CountFrom : std::uint8_t {
    Start,    // the token numbers of the line
    End,      // back from the token count n: X is token n - X, Angle token n - Angle
    Keyword,  // after the blanks before the keyword, which the layout program ignores
    // After the token that closes the quoted string that follows the lead (the first field when
    // it does not begin with a quote); a string left open counts back from the end as a text of
    // seven numbers (StringLeftOpenNumbers).
    String,
};
namespace detail {

inline constexpr long long StringLeftOpenNumbers = 7;

}  // namespace detail

// The fields of a kind, by number as CountFrom says.
struct Fields {
    std::int8_t X = -1;      // the first x; -1: no coordinates
    std::int8_t Pairs = 1;   // (x, y) pairs at X, X + 1, X + 2, ...
    std::int8_t Angle = -1;  // the angle; -1: none
    // A merge group by its place in "[merges]" (from 0; negative: none), shifted past the
    // earlier copies' groups where the line is merged; -1: the kind names no group.
    std::int8_t Group = -1;
    CountFrom From = CountFrom::Start;

    bool HasPoint() const { return X >= 0; }
    bool HasGroup() const { return Group >= 0; }
};

struct LineKind {
    std::string_view Name;
    Match By = Match::Lead;
    std::string_view Lead;
    Fields Coordinates;
    std::uint8_t TurnedIn = 0;      // turn ranges where a quarter turn rewrites its fields
    std::uint16_t RewrittenIn = 0;  // sections where the merge moves, shifts or renumbers it
    std::uint16_t NamedIn = 0;      // sections where the merge gives it the instance prefix
    PrefixAt Prefix = PrefixAt::None;
    std::uint16_t MeasuredIn = 0;  // sections whose points make the board's extents and outlines
    Renumber Numbers = Renumber::None;  // in the sections where it is merged
    bool CountsGroup = false;           // one merge group of the copy, counted from 0
};

namespace kinds {

inline constexpr std::string_view OutlineCorner = "  corner: ";
inline constexpr std::string_view OutlineStart = "outline:";
inline constexpr std::string_view MergeGroup = "  merge: \"";
inline constexpr std::string_view FileVersion = "file_version: ";
inline constexpr std::string_view CopperLayers = "n_copper_layers: ";
inline constexpr std::string_view RepeatX = "cam_n_x: ";
inline constexpr std::string_view RepeatY = "cam_n_y: ";

}  // namespace kinds

namespace detail {

// Every line kind. Where leads could overlap within a section, the first row that matches wins.
// A row names only what it has: every field left out keeps its default, which this compiler
// takes for a missing initialiser.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
inline constexpr LineKind LineKinds[] = {
    // The board section is merged only where the panel keeps the boards' outlines.
    {.Name = "outline corner",
     .Lead = kinds::OutlineCorner,
     .Coordinates = {.X = 4},
     .TurnedIn = Range(0) | Range(1),
     .RewrittenIn = In(SectionKind::Board) | In(SectionKind::Cutouts) | In(SectionKind::Graphics),
     .MeasuredIn = In(SectionKind::Board)},
    // Corners, index, width, hatch, merge group.
    {.Name = "outline start",
     .Lead = kinds::OutlineStart,
     .Coordinates = {.Group = 5},
     .RewrittenIn = In(SectionKind::Board),
     .MeasuredIn = In(SectionKind::Board),
     .Numbers = Renumber::OutlineIndex},
    // Corners, hatch, layer, width, merge group.
    {.Name = "mask cut-out",
     .By = Match::Keyword,
     .Lead = "sm_cutout: ",
     .Coordinates = {.Group = 5, .From = CountFrom::Keyword},
     .RewrittenIn = In(SectionKind::Cutouts)},
    {.Name = "graphic polyline",
     .By = Match::Keyword,
     .Lead = "polyline: ",
     .Coordinates = {.Group = 5, .From = CountFrom::Keyword},
     .RewrittenIn = In(SectionKind::Graphics)},
    {.Name = "graphic line",
     .By = Match::Keyword,
     .Lead = "line: ",
     .Coordinates = {.Group = 5, .From = CountFrom::Keyword},
     .RewrittenIn = In(SectionKind::Graphics)},
    {.Name = "part position",
     .Lead = "  pos: ",
     .Coordinates = {.X = 3, .Angle = 6},
     .TurnedIn = Range(2),
     .RewrittenIn = In(SectionKind::Parts)},
    {.Name = "vertex",
     .Lead = "    vtx: ",
     .Coordinates = {.X = 6},
     .TurnedIn = Range(3),
     .RewrittenIn = In(SectionKind::Nets)},
    {.Name = "area corner",
     .Lead = "    corner: ",
     .Coordinates = {.X = 6},
     .TurnedIn = Range(3),
     .RewrittenIn = In(SectionKind::Nets)},
    // Index, start pin, end pin, segments, locked, merge group.
    {.Name = "connection",
     .By = Match::Keyword,
     .Lead = "connect: ",
     .Coordinates = {.Group = 6, .From = CountFrom::Keyword},
     .RewrittenIn = In(SectionKind::Nets)},
    // Index, corners, layer, hatch, width, merge group.
    {.Name = "area",
     .By = Match::Keyword,
     .Lead = "area: ",
     .Coordinates = {.Group = 6, .From = CountFrom::Keyword},
     .RewrittenIn = In(SectionKind::Nets)},
    {.Name = "text stroke",
     .Lead = "text_line: ",
     .Coordinates = {.X = 1, .Pairs = 2},
     .TurnedIn = Range(4),
     .RewrittenIn = In(SectionKind::Texts)},
    // The four corners of the text before it.
    {.Name = "text box",
     .Lead = "selection: ",
     .Coordinates = {.X = 1, .Pairs = 4},
     .TurnedIn = Range(4),
     .RewrittenIn = In(SectionKind::Texts)},
    // After the string: x, y, layer, angle, mirror, font size, stroke width, and in later
    // versions negative, merge group and one more.
    {.Name = "text",
     .Lead = "text: ",
     .Coordinates = {.X = 1, .Angle = 4, .Group = 9, .From = CountFrom::String},
     .TurnedIn = Range(4),
     .RewrittenIn = In(SectionKind::Texts)},
    // The merge takes every other non-blank line of the texts as a text line too.
    {.Name = "other text",
     .By = Match::NonBlank,
     .Coordinates = {.X = 7, .Angle = 4, .From = CountFrom::End},
     .RewrittenIn = In(SectionKind::Texts)},
    {.Name = "footprint name",
     .Lead = "name: \"",
     .NamedIn = In(SectionKind::Footprints),
     .Prefix = PrefixAt::AfterLead},
    {.Name = "part",
     .Lead = "part: ",
     .NamedIn = In(SectionKind::Parts),
     .Prefix = PrefixAt::AfterLead},
    {.Name = "shape",
     .Lead = "  shape: \"",
     .NamedIn = In(SectionKind::Parts),
     .Prefix = PrefixAt::AfterLead},
    {.Name = "net",
     .Lead = "net: \"",
     .NamedIn = In(SectionKind::Nets),
     .Prefix = PrefixAt::AfterLead},
    {.Name = "pin",
     .Lead = "  pin: ",
     .NamedIn = In(SectionKind::Nets),
     .Prefix = PrefixAt::AfterNextBlank},
    {.Name = "merge group",
     .Lead = kinds::MergeGroup,
     .NamedIn = In(SectionKind::Merges),
     .Prefix = PrefixAt::AfterLead,
     .CountsGroup = true},
    // A part's group; the groups' own lines in "[merges]" hold a quoted name there instead.
    {.Name = "merge reference",
     .Lead = "  merge: ",
     .Coordinates = {.Group = 3},
     .RewrittenIn = In(SectionKind::Parts)},
    // The panel has the copper layers of the board that has the most.
    {.Name = "copper layers",
     .Lead = kinds::CopperLayers,
     .RewrittenIn = In(SectionKind::Options),
     .Numbers = Renumber::CopperLayers},
};
#pragma GCC diagnostic pop

}  // namespace detail

// The row of the table by its name, found when the program is compiled.
consteval const LineKind& KindNamed(std::string_view name) {
    for (const LineKind& kind : detail::LineKinds)
        if (kind.Name == name)
            return kind;
    throw "no such line kind";
}

namespace detail {

// A lead's keyword, as a line read by keyword has it: without the blanks before it and with its
// colon ("  corner: " gives "corner:").
consteval std::string_view KeywordOfLead(std::string_view lead) {
    lead.remove_prefix(lead.find_first_not_of(' '));
    return lead.substr(0, lead.find(':') + 1);
}

constexpr bool MergedIn(const LineKind& kind, SectionKind section) {
    return ((kind.RewrittenIn | kind.NamedIn) & In(section)) != 0;
}

inline bool HasNonBlank(std::string_view line) {
    for (const char c : line)
        if (static_cast<unsigned char>(c) > ' ')
            return true;
    return false;
}

}  // namespace detail

// The lookups below are made from the table at compile time: for each section and range only
// its rows are tried, in table order, each lead a constant that the compiler compares inline.
// They run for every line of every copy.
// The blanks before a line's keyword: the keyword's token number.
inline std::size_t LeadingBlanks(std::string_view line) {
    std::size_t blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ')
        ++blanks;
    return blanks;
}

inline bool MatchesKind(const LineKind& kind, std::string_view line) {
    switch (kind.By) {
        case Match::Lead:
            return line.starts_with(kind.Lead);
        case Match::Keyword:
            return line.substr(LeadingBlanks(line)).starts_with(kind.Lead);
        case Match::NonBlank:
            break;
    }
    return detail::HasNonBlank(line);
}

namespace detail {

template <std::size_t Row>
inline bool Matches(std::string_view line) {
    constexpr LineKind kind = LineKinds[Row];
    if constexpr (kind.By == Match::Lead)
        return line.starts_with(kind.Lead);
    else
        return MatchesKind(kind, line);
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

}  // namespace detail

// The kinds that a quarter turn rewrites in a range, that the merge rewrites in a section, and
// that make the board's outline; nullptr for a line of none.
inline const LineKind* TurnedKind(std::size_t range, std::string_view line) {
    switch (range) {
        case 0:
            return detail::FirstOf<detail::TurnedInRange<0>>(line);
        case 1:
            return detail::FirstOf<detail::TurnedInRange<1>>(line);
        case 2:
            return detail::FirstOf<detail::TurnedInRange<2>>(line);
        case 3:
            return detail::FirstOf<detail::TurnedInRange<3>>(line);
        case 4:
            return detail::FirstOf<detail::TurnedInRange<4>>(line);
        default:
            return nullptr;
    }
}
static_assert(TurnRangeCount == 5);

inline const LineKind* MergedKind(SectionKind section, std::string_view line) {
    switch (section) {
        case SectionKind::Options:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Options>>(line);
        case SectionKind::Footprints:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Footprints>>(line);
        case SectionKind::Board:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Board>>(line);
        case SectionKind::Cutouts:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Cutouts>>(line);
        case SectionKind::Graphics:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Graphics>>(line);
        case SectionKind::Parts:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Parts>>(line);
        case SectionKind::Nets:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Nets>>(line);
        case SectionKind::Texts:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Texts>>(line);
        case SectionKind::Merges:
            return detail::FirstOf<detail::MergedInSection<SectionKind::Merges>>(line);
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

}  // namespace zb
