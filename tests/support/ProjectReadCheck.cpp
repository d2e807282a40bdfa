/*
 * Checks the text of a layout project file, line by line, and collects every reading fault with
 * its line number. The Reader constructor splits the text into lines of a keyword and parameters.
 * Faults() then walks those lines: headers go to Open, which enforces the order of the Sections
 * table, and other lines go to Read. Read checks the parameter kinds against the Keywords table
 * (Fits, FitsOne), applies its rules (Rules), and then calls the keyword's member handler.
 * Handlers take in the lines that follow them through Peek, Follow, FollowAny and Corners, which
 * all advance the shared cursor at_, so Top never sees those lines again. Faults() is
 * rvalue-qualified and runs once; it sorts the faults by line at the end.
 */
#include "ProjectReadCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace zb::test::read_check {
namespace {

// In the order the layout program reads them.
constexpr struct {
    // Matched whole against a line's first token. A header line with any further token counts as
    // an unknown section.
    std::string_view Header;
    Sec Kind;
    // Set for sections an older file may lack: Open faults them in an older file, and neither Open
    // nor Faults reports them as missing.
    bool NewerOnly;
} Sections[] = {
    {"[options]", Sec::Options, false},  {"[footprints]", Sec::Footprints, false},
    {"[board]", Sec::Board, false},      {"[solder_mask_cutouts]", Sec::Cutouts, false},
    {"[graphics]", Sec::Graphics, true}, {"[parts]", Sec::Parts, false},
    {"[nets]", Sec::Nets, false},        {"[texts]", Sec::Texts, false},
    {"[merges]", Sec::Merges, true},     {"[end]", Sec::End, false},
};

constexpr int TopCopper = 12;  // older numbering: bottom 13, the inner layers from 14 on
constexpr int NewerShift = 3;  // the newer version numbers every layer 3 higher
// Bounds integer parameters and lengths in nanometres to the signed 32-bit range [-Max32 - 1,
// Max32].
constexpr std::int64_t Max32 = 2147483647;

using R = Reader;
constexpr Sec O = Sec::Options, F = Sec::Footprints, B = Sec::Board, C = Sec::Cutouts,
              G = Sec::Graphics, P = Sec::Parts, N = Sec::Nets, T = Sec::Texts, M = Sec::Merges;

// Each row gives the section, the keyword, and the parameter patterns for older and newer files.
// In a pattern, d is a decimal, u a unit name, i an integer, n a length in the current units, q a
// quoted string and w any token; a trailing * allows more integers, and "-" means the version does
// not read the keyword. The optional entries name the handler and mark a child line, then give the
// layer and merge-group indexes, a value range for one parameter, and whether the first parameter
// must be unique.
const Keyword Keywords[] = {
    {O, "file_version:", "d", "d", &R::Version},
    {O, "units:", "u", "u"},
    {O, "n_copper_layers:", "i", "i", &R::LayerCount, false, -1, -1, {0, 1, 16}},
    {O, "grid_spacing:", "d", "d"},
    {O, "cam_n_x:", "i", "i", nullptr, false, -1, -1, {0, 1, 1}},  // no step and repeat
    {O, "cam_n_y:", "i", "i", nullptr, false, -1, -1, {0, 1, 1}},
    {O, "cam_space_x:", "i", "i"},
    {O, "cam_space_y:", "i", "i"},
    {O, "cam_layers:", "w", "w"},  // the CAM files' layers as bits, decimal or 0x hex
    {F, "name:", "q", "q", &R::Footprint, false, -1, -1, {}, true},
    {F, "units:", "u", "u", &R::FootprintUnits, true},
    {F, "sel_rect:", "nnnn", "nnnn", nullptr, true},
    {F, "outline_polygon:", "nnni", "nnni", &R::Polygon, true},
    {F, "next_corner:", "nni", "nni", nullptr, true},
    {F, "close_polygon:", "i", "i", nullptr, true},
    {F, "n_pins:", "i", "i", &R::PinCount, true},
    {F, "pin:", "qnnni", "qnnni", &R::FootprintPin, true},
    {F, "top_pad:", "innnn", "innnn", nullptr, true, -1, -1, {0, 0, 6}},
    {F, "inner_pad:", "innnn", "innnn", nullptr, true, -1, -1, {0, 0, 6}},
    {F, "bottom_pad:", "innnn", "innnn", nullptr, true, -1, -1, {0, 0, 6}},
    {F, "top_mask:", "innnn", "innnn", nullptr, true, -1, -1, {0, 0, 6}},
    {F, "top_paste:", "innnn", "innnn", nullptr, true, -1, -1, {0, 0, 6}},
    {F, "bottom_mask:", "innnn", "innnn", nullptr, true, -1, -1, {0, 0, 6}},
    {F, "bottom_paste:", "innnn", "innnn", nullptr, true, -1, -1, {0, 0, 6}},
    {B, "outline:", "ii", "iiiii", &R::Outline, false, -1, 4},
    {B, "corner:", "iiiii", "iiiii", nullptr, true},
    {C, "sm_cutout:", "iii", "iiiii", &R::Shape, false, -1, 4},
    {C, "corner:", "iiiii", "iiiii", nullptr, true},
    {G, "polyline:", "-", "iiiii*", &R::Stroke, false, -1, 4},
    {G, "line:", "-", "iiiii", &R::Stroke, false, -1, 4},
    {G, "corner:", "-", "iiiii", nullptr, true},
    {P, "part:", "w", "w", &R::Part, false, -1, -1, {}, true},
    {P, "ref_text:", "i*", "i*", nullptr, true},
    {P, "package:", "q", "q", nullptr, true},
    {P, "value:", "q*", "q*", nullptr, true},
    {P, "shape:", "q", "q", &R::PartShape, true},
    // x, y, side (top or bottom), angle.
    {P, "pos:", "iiiii", "iiiii", &R::PartPosition, true, -1, -1, {2, 0, 1}},
    {P, "merge:", "-", "i", nullptr, true, -1, 0},
    {N, "net:", "qiii*", "qiii*", &R::Net, false, -1, -1, {}, true},
    {N, "pin:", "iw", "iw", &R::NetPin, true},
    {N, "connect:", "iiiii", "iiiiii", &R::Connect, true, -1, 5},
    {N, "vtx:", "iiii*", "iiii*", nullptr, true, 3},
    {N, "seg:", "iii*", "iii*", nullptr, true, 1},
    {N, "area:", "iiii", "iiiiii", &R::Area, true, 2, 5},
    {N, "corner:", "iiiii", "iiiii", nullptr, true},
    {T, "text:", "q*", "q*", &R::Text},
    {T, "text_line:", "-", "iiii", nullptr, true},
    {T, "selection:", "-", "iiiiiiii", nullptr, true},
    {M, "merge:", "-", "qi", &R::MergeGroup, false, -1, -1, {}, true},
};

// Linear search on both section and name, since keywords such as corner:, pin: and units: appear
// in several sections. Null means the section does not know the keyword.
const Keyword* Find(Sec in, std::string_view name) {
    for (const Keyword& keyword : Keywords)
        if (keyword.In == in && keyword.Name == name)
            return &keyword;
    return nullptr;
}

// Out of range is Max32 + 1, which no check lets through.
std::optional<std::int64_t> Integer(std::string_view text) {
    std::int64_t value = 0;
    // from_chars accepts a leading '-' but not '+', and it moves the end pointer past the digits
    // even when the value overflows. That is why "99999999999999999999" reaches the out-of-range
    // branch rather than being rejected.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size() ||
        (error != std::errc() && error != std::errc::result_out_of_range))
        return std::nullopt;
    return error == std::errc() ? value : Max32 + 1;
}

}  // namespace

// Accepts an optional '-' followed by digits with at most one '.'. For example "-1.5" and "5."
// pass, while "1e3", "+1", "-" and "." give nullopt. strtod only converts text that has already
// passed these checks.
std::optional<double> Decimal(std::string_view text) {
    const std::string_view digits = text.substr(text.starts_with('-') ? 1 : 0);
    const std::size_t point = digits.find('.');
    if (digits.empty() || digits == "." || digits.find_first_not_of("0123456789.") != digits.npos ||
        (point != digits.npos && digits.find('.', point + 1) != digits.npos))
        return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}

std::int64_t NanometresPer(std::string_view units) {
    // Zero marks an unknown unit, and FitsOne treats it as false. For example, 1.5 MIL gives 1.5 *
    // 25400 = 38100 nm.
    return units == "NM" ? 1 : units == "MIL" ? 25400 : units == "MM" ? 1000000 : 0;
}

// Mirrors x for a part on the bottom, then turns by Angle. For example, pin (100, 0) at Angle 90
// with At (0, 0) gives quarter 1, c 0 and s 1, and so lands at (0, -100).
Spot Placement::Place(Spot pin) const {
    const double x = Bottom ? -pin.X : pin.X, y = pin.Y;
    // Quarter turns exactly, so that a pin's place is a whole number again.
    const long long degrees = std::llround(Angle);
    double c = 0, s = 0;
    if (double(degrees) == Angle && degrees % 90 == 0) {
        // The double modulo keeps negative angles in 0..3: -90 gives ((-1 % 4) + 4) % 4 = 3.
        const int quarter = int(((degrees / 90) % 4 + 4) % 4);
        c = quarter == 0 ? 1 : quarter == 2 ? -1 : 0;
        s = quarter == 1 ? 1 : quarter == 3 ? -1 : 0;
    } else {
        const double radians = Angle * 3.14159265358979323846 / 180;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    return {At.X + x * c + y * s, At.Y - x * s + y * c};
}

bool Reader::IsInteger(std::string_view text) {
    return Integer(text).has_value();
}

// A missing or non-integer parameter reads as 0, so callers need no guard. An out-of-range one
// reads as Max32 + 1.
std::int64_t Reader::Int(const Line& l, std::size_t k) {
    return k < l.Params.size() ? Integer(l.Text(k)).value_or(0) : 0;
}

// Lines are numbered from 1, and a trailing '\r' is dropped. Empty text gives no lines, and a
// final '\n' adds no empty line.
Reader::Reader(std::string_view text) {
    for (std::size_t start = 0, number = 1; start < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        if (raw.ends_with('\r'))
            raw.remove_suffix(1);
        Line& line = lines_.emplace_back(Line{number});
        // Tokens split on spaces and tabs. A token that starts with '"' runs to the next quote,
        // which is kept out of the token. A quote inside an unquoted token is ordinary text.
        for (std::size_t at = raw.find_first_not_of(" \t"); at != raw.npos;
             at = raw.find_first_not_of(" \t", at)) {
            const bool quoted = raw[at] == '"';
            const std::size_t from = at + quoted;
            const std::size_t to =
                std::min(quoted ? raw.find('"', from) : raw.find_first_of(" \t", at), raw.size());
            // An unclosed quote always reaches the end of the line, so it is the last token and
            // its flag is the one that remains.
            line.Broken = quoted && to == raw.size();
            // Only an unquoted first token becomes the keyword. A line that starts with a quoted
            // string has an empty keyword and keeps every token as a parameter.
            if (line.Keyword.empty() && line.Params.empty() && !quoted)
                line.Keyword = raw.substr(from, to - from);
            else
                line.Params.push_back({raw.substr(from, to - from), quoted});
            // Steps past the closing quote, so `"a"b` yields the tokens a and b.
            at = std::min(to + quoted, raw.size());
        }
    }
}

std::vector<ReadFault> Reader::Faults() && {
    // Handlers may advance at_ past the lines they take in, so the loop reads the cursor rather
    // than a fixed index.
    while (at_ < lines_.size())
        Top(lines_[at_++]);
    const Line last{lines_.empty() ? 1 : lines_.back().Number};
    Check(in_ != Sec::Options || hasVersion_, last, "the options have no file_version: line");
    // Sections the walk never reached are missing, except those marked NewerOnly.
    for (std::size_t k = sectionsSeen_; k < std::size(Sections); ++k)
        Check(Sections[k].NewerOnly, last, Cat("the file has no ", Sections[k].Header, " line"));
    // Merge references are checked only now, because [merges], which sets merges_, comes after the
    // sections that refer to it. -1 passes.
    for (const auto& [line, group] : mergeRefs_)
        Check(group >= -1 && group < merges_, Line{line},
              Cat("merge group ", group, " is not one of the ", merges_, " of [merges]"));
    // A stable sort keeps faults on the same line in the order they were found.
    std::stable_sort(faults_.begin(), faults_.end(),
                     [](const ReadFault& a, const ReadFault& b) { return a.Line < b.Line; });
    return std::move(faults_);
}

void Reader::Top(const Line& line) {
    if (line.Keyword.starts_with('['))
        return Open(line);
    // After an unknown or misplaced header, in_ is empty, so the section's body is skipped
    // silently.
    if (line.Blank() || (started_ && !ended_ && !in_))
        return;  // a section that is not read: its header is the fault
    if (ended_ || !started_)
        return Fault(line, ended_ ? "a line after [end]" : "a line before [options]");
    const Keyword* keyword = Find(*in_, line.Keyword);
    // A child line is only valid when its owner's handler takes it in. Reaching it here means it
    // has no owner.
    if (!keyword || !keyword->Child)
        return Read(line);
    Fault(line, Cat(line.Keyword, " follows no line that declares it"));
    // Peek skips blank lines too, so a run broken only by blank lines still gets one fault.
    for (const Line* next = Peek(); next && next->Keyword == line.Keyword; next = Peek())
        ++at_;  // one fault for a run of them
}

void Reader::Open(const Line& line) {
    // Leaving [options] requires a file_version: line. A reset in_ never equals Options, so this
    // fires at most once.
    Check(in_ != Sec::Options || hasVersion_, line, "the options have no file_version: line");
    std::size_t k = 0;
    while (k < std::size(Sections) && Sections[k].Header != line.Keyword)
        ++k;
    // Set even for an unknown header, so the lines after it count as an unread section rather than
    // as lines before [options].
    started_ = true;
    in_.reset();
    if (k == std::size(Sections) || !line.Params.empty())
        return Fault(line, Cat("unknown section ", line.Keyword));
    // A repeated section also lands here, because its own index is already below sectionsSeen_.
    if (k < sectionsSeen_)
        return Fault(line, Cat(line.Keyword, " comes after a section that follows it"));
    if (Sections[k].NewerOnly && !newer_)
        return Fault(line, Cat(line.Keyword, " is read only from file version 2.0199 on"));
    // Reports every required section skipped over. For example, [options] followed directly by
    // [board] faults "no [footprints] before [board]".
    for (; sectionsSeen_ < k; ++sectionsSeen_)
        Check(Sections[sectionsSeen_].NewerOnly, line,
              Cat("no ", Sections[sectionsSeen_].Header, " before ", line.Keyword));
    sectionsSeen_ = k + 1;
    in_ = Sections[k].Kind;
    ended_ = in_ == Sec::End;
}

// in_ is set on every path that reaches this method: from Top only inside a read section, and from
// the block readers while their owner's section is open.
void Reader::Read(const Line& line) {
    const Keyword* keyword = Find(*in_, line.Keyword);
    if (!keyword)
        return Fault(line, Cat("unknown keyword ", line.Keyword, " in this section"));
    const std::string_view pattern = newer_ ? keyword->Newer : keyword->Older;
    if (pattern == "-")
        return Fault(line, Cat(line.Keyword, " is read only from file version 2.0199 on"));
    if (line.Broken)
        return Fault(line, "a quoted string is not closed");
    // A line with all its parameters still declares the lines after it, even where one of them
    // is wrong, so that its fault is the only one.
    const std::optional<bool> clean = Fits(line, pattern);
    if (clean && *clean)
        Rules(*keyword, line);
    if (clean && keyword->Read)
        (this->*keyword->Read)(line);
}

// What the table says of a line whose parameters are all there and of their kinds.
void Reader::Rules(const Keyword& keyword, const Line& line) {
    // Example: a newer file with 4 copper layers accepts layers 15 to 18, while an older one
    // accepts 12 to 15.
    if (keyword.CopperAt >= 0) {
        const std::int64_t layer = Int(line, std::size_t(keyword.CopperAt));
        const int top = TopCopper + (newer_ ? NewerShift : 0), last = top + copperLayers_ - 1;
        Check(layer >= top && layer <= last, line,
              Cat(line.Keyword, " layer ", layer, " is not a copper layer of this file (", top,
                  " to ", last, ")"));
    }
    // Older files record no merge references, so Faults checks none for them.
    if (newer_ && keyword.MergeAt >= 0)
        mergeRefs_.emplace_back(line.Number, Int(line, std::size_t(keyword.MergeAt)));
    if (const auto& range = keyword.Range; range.At >= 0) {
        const std::int64_t value = Int(line, std::size_t(range.At));
        // For example, n_copper_layers: 20 gives "parameter 1 of n_copper_layers: is 20, not 1 to
        // 16". When Low equals High, only the one value is printed.
        Check(value >= range.Low && value <= range.High, line,
              Cat("parameter ", range.At + 1, " of ", line.Keyword, " is ", value, ", not ",
                  range.Low, range.Low == range.High ? "" : Cat(" to ", range.High)));
    }
    // Names are kept per keyword across the whole file, so a second footprint named "X" faults
    // once the first is recorded.
    if (keyword.Unique)
        Check(names_[keyword.Name].insert(line.Text(0)).second, line,
              Cat("a second ", keyword.Name == "name:" ? "footprint" : keyword.Name, " \"",
                  line.Text(0), "\""));
}

// Whether every parameter is of its kind; none while some are missing.
std::optional<bool> Reader::Fits(const Line& line, std::string_view pattern) {
    // The count fault is reported both for too few parameters and, without a star, for too many.
    // Only too few stops the kind checks.
    const bool more = pattern.ends_with('*');
    const std::size_t due = pattern.size() - more;
    if (line.Params.size() < due || (!more && line.Params.size() > due))
        Fault(line, Cat(line.Keyword, " has ", line.Params.size(), " parameters where ",
                        more ? "at least " : "", due, " are read"));
    if (line.Params.size() < due)
        return std::nullopt;
    for (std::size_t k = 0; k < line.Params.size(); ++k)
        if (!FitsOne(line, k, k < due ? pattern[k] : more ? 'i' : 'w'))
            return false;
    return line.Params.size() == due || more;
}

bool Reader::FitsOne(const Line& line, std::size_t k, char letter) {
    const std::string_view text = line.Text(k);
    const std::optional<std::int64_t> integer = Integer(text);
    const std::optional<double> number = Decimal(text);
    const bool length = letter == 'n' && number;
    // A length before units: is faulted once per unitsMissed_ flag, not once per parameter.
    if (length && unitNm_ == 0 && !unitsMissed_) {
        unitsMissed_ = true;
        Fault(line, Cat("footprint \"", footprint_, "\" has a value before its units: line"));
    }
    const double nanometres = length ? *number * double(unitNm_) : 0;
    std::string_view wrong;
    // w takes quoted or bare text; q must be quoted and every other letter must not be.
    if (letter != 'w' && (letter == 'q') != line.Params[k].Quoted)
        wrong = letter == 'q' ? "is not a quoted string" : "is quoted";
    else if (letter == 'u' && !NanometresPer(text))
        wrong = "is not MIL, MM or NM";
    else if (letter == 'i' && !integer)
        wrong = "is not an integer";
    else if (letter == 'i' && (*integer > Max32 || *integer < -Max32 - 1))
        wrong = "does not fit 32 bits";
    else if ((letter == 'n' || letter == 'd') && !number)
        wrong = "is not a number";
    else if (nanometres > double(Max32) || nanometres < -double(Max32) - 1)
        wrong = "does not fit 32 bits in nanometres";
    if (!wrong.empty())
        Fault(line, Cat("parameter ", k + 1, " of ", line.Keyword, " (", text, ") ", wrong));
    return wrong.empty();
}

const Line* Reader::Peek() {
    // Blank lines are consumed for good. A header or the end of the file yields null, so no block
    // ever crosses a section.
    while (at_ < lines_.size() && lines_[at_].Blank())
        ++at_;
    return at_ < lines_.size() && !lines_[at_].Keyword.starts_with('[') ? &lines_[at_] : nullptr;
}

// The `count` lines that `owner` declares, right after it: of kind `even` at even places from 0
// and `odd` at odd ones.
std::vector<const Line*> Reader::Follow(const Line& owner, std::int64_t count,
                                        std::string_view what, std::string_view even,
                                        std::string_view odd) {
    std::vector<const Line*> read;
    auto due = [&](const Line* next) {
        return next && next->Keyword == (read.size() % 2 ? odd : even);
    };
    for (const Line* next = Peek(); std::int64_t(read.size()) < count && due(next); next = Peek()) {
        read.push_back(&lines_[at_++]);
        // Each taken line gets the full Read, including its own handler.
        Read(*read.back());
    }
    // A negative count takes no lines and faults here, for example "declares -2 corners, 0
    // follow".
    Check(std::int64_t(read.size()) == count, owner,
          Cat(owner.Keyword, " declares ", count, " ", what, ", ", read.size(), " follow"));
    auto kind = [&](const Line* next) {
        return next && (next->Keyword == even || next->Keyword == odd);
    };
    if (std::int64_t(read.size()) == count && kind(Peek()))
        Fault(*Peek(),
              Cat("more ", what, " than the ", count, " that line ", owner.Number, " declares"));
    // Skips the whole surplus after the single fault, so Top does not fault each extra line as an
    // orphan. A short block leaves the lines that do not match for Top.
    while (std::int64_t(read.size()) == count && kind(Peek()))
        ++at_;
    return read;
}

// The lines of a block that declares no count. A keyword that the section does not know is
// taken in too, so that one unknown line does not leave the rest of the block without an owner.
void Reader::FollowAny(std::initializer_list<std::string_view> kinds) {
    auto inBlock = [&](const Line* next) {
        return next && (std::find(kinds.begin(), kinds.end(), next->Keyword) != kinds.end() ||
                        !Find(*in_, next->Keyword));
    };
    // Stops at a keyword the section knows but the list omits, at a header, or at the end of the
    // file.
    for (const Line* next = Peek(); inBlock(next); next = Peek())
        Read(lines_[at_++]);
}

// The corners of a shape. Before the contour numbers the last one, and only that one, ends it.
void Reader::Corners(const Line& owner, std::int64_t count, std::size_t least) {
    const std::vector<const Line*> corners = Follow(owner, count, "corners", "corner:", "corner:");
    // In numbered mode the fifth parameter is a contour number, not an end flag.
    if (contours_)
        return Contours(corners, least);
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const bool last = k + 1 == corners.size();
        // Corners without exactly 5 parameters were already faulted by Fits and are not judged
        // here. For example, three corners must read 0, 0, 1.
        Check(corners[k]->Params.size() != 5 || Int(*corners[k], 4) == (last ? 1 : 0), *corners[k],
              last ? "the last corner does not end the shape (1)"
                   : "a corner before the last ends the shape");
    }
}

// Corners that number their contours: each gives its contour's number, from 0, the same as the
// corner before or the next one, and a contour has at least `least` corners. A shape ended the
// older way reads as a contour of its last corner alone. One fault for a shape: the first number
// out of turn, else the last contour too small.
void Reader::Contours(const std::vector<const Line*>& corners, std::size_t least) {
    std::int64_t contour = 0;
    std::size_t inContour = 0;
    const Line* first = nullptr;  // of the contour
    std::optional<ReadFault> small;
    // Runs when a contour ends. It keeps only the latest contour that is too small, and an earlier
    // one is overwritten.
    const auto close = [&] {
        if (first && inContour < least)
            small = ReadFault{first->Number, Cat("contour ", contour, " has ", inContour,
                                                 " corners where ", least, " make one")};
    };
    for (const Line* corner : corners) {
        // A corner without a fifth parameter stays in the current contour.
        const std::int64_t number = corner->Params.size() == 5 ? Int(*corner, 4) : contour;
        // For example, numbers 0, 0, 2 fault at the third corner. An out-of-turn fault returns at
        // once and drops any fault about a small contour.
        if (number != contour && number != contour + 1)
            return Fault(*corner, Cat("contour ", number, " where ", contour, " or ", contour + 1,
                                      " is due"));
        // For example, 0, 0, 0, 1, 1 with least 3 faults contour 1 on the line of its first
        // corner.
        if (!first || number != contour) {
            close();
            first = corner;
            inContour = 0;
        }
        ++inContour;
        contour = number;
    }
    close();
    if (small)
        faults_.push_back(*small);
}

// A connection's end on the pin of its net that it names, as the part places it.
void Reader::OnPin(const Line& vertex, std::int64_t pin, std::string_view which) {
    // A pin index outside the net's pins, or a short vertex line, gives no check here.
    if (pin < 0 || std::size_t(pin) >= netPins_.size() || vertex.Params.size() < 3)
        return;
    const std::string_view name = netPins_[std::size_t(pin)];
    const std::size_t dot = name.find('.');
    const auto part = parts_.find(name.substr(0, dot));
    const auto placement = placements_.find(name.substr(0, dot));
    // The name must be part.pin. Any unknown part, placement, footprint or pin without a position
    // ends the check silently.
    if (dot == name.npos || part == parts_.end() || placement == placements_.end())
        return;
    const auto footprint = footprints_.find(part->second);
    if (footprint == footprints_.end())
        return;
    const auto local = footprint->second.find(name.substr(dot + 1));
    if (local == footprint->second.end() || !local->second)
        return;
    const Spot at = placement->second.Place(*local->second);
    const std::int64_t x = Int(vertex, 1), y = Int(vertex, 2);
    // The file holds whole nanometres; a pin turned by another angle than a quarter rounds.
    Check(std::abs(double(x) - at.X) <= 1 && std::abs(double(y) - at.Y) <= 1, vertex,
          Cat("the connection's ", which, " vertex (", x, ", ", y, ") is not on pin ", name,
              " at (", std::llround(at.X), ", ", std::llround(at.Y), ")"));
}

}  // namespace zb::test::read_check

namespace zb::test {

// Lets googletest print a ReadFault as "line N: what" in assertion messages.
void PrintTo(const ReadFault& fault, std::ostream* out) {
    *out << "line " << fault.Line << ": " << fault.What;
}

std::vector<ReadFault> CheckProjectRead(std::string_view text) {
    // Faults() is rvalue-only, so the Reader is used once, as this temporary.
    return read_check::Reader(text).Faults();
}

// One "line N: what" line per fault, each ending in '\n'; an empty list gives an empty string.
std::string FaultText(const std::vector<ReadFault>& faults) {
    std::string text;
    for (const ReadFault& fault : faults)
        text += read_check::Cat("line ", fault.Line, ": ", fault.What, "\n");
    return text;
}

}  // namespace zb::test
